#pragma once

#include <initializer_list>
#include <memory>

class BattleScene;
class GameGraphic;
class GameProcessDelegate;
class LostView;
class NetItemManager;
class NetRagdoll;
class Ragdoll;
class RagdollWorld;
class RDControl;
class RDWorldPlugin;
class Setting;
class ShipController;
class SimpleInfoDisplayer;

// The steps every LAN mode, host or joiner, versus or co-op, takes the same way.
namespace lan {

// The context's frame factor, 1 without a context.
float FrameFactor();
// The saved settings, null without a context.
Setting const* Saved();

// Hands fighter to control: the body first drops what it was doing, so no half-made move of
// the old control carries over.
void InstallControl(Ragdoll* fighter, std::unique_ptr<RDControl> control);
// Takes each plug-in that is set out of world (when there is one) and frees it, in the order
// given: the order a mode's teardown keeps.
void RemovePlugins(RagdollWorld* world, std::initializer_list<RDWorldPlugin*> plugins);

// Health 0, its actions cancelled, dying at once: the world removes the fighter at its next
// update, and everyone hears GoodbyeRagdoll then.
void LetWorldRemove(NetRagdoll* fighter);

// Who a closing room takes off the field with it.
enum class Leaving { Everyone, OwnOnly };
// The room's registry is about to go: every fighter of world on registry forgets it, and those
// that leave (every one, or only own) are switched off without health and let the world
// remove them. The others stay in the world until the main screen clears it.
void ReleaseFighters(RagdollWorld* world, NetItemManager const* registry, Leaving who, NetRagdoll const* own);

// Once a frame: the lobby fighter's body is put on the own fighter's, so the camera, which
// follows the lobby fighter, follows the own one.
void FollowOwnFighter(Ragdoll* lobby, NetRagdoll const* own);
// The room closes: the lobby fighter takes the own fighter's place and is switched on again.
void RestoreLobbyFighter(Ragdoll* lobby, NetRagdoll const* own);

// Whether a hit is felt at all: damage not vanishingly small, on a fighter with a body. A felt
// hit on the own fighter makes the scene's frame flash red.
bool FeltHit(BattleScene* scene, Ragdoll const* victim, float damage, Ragdoll const* own);

// Every networked fighter of world is marked riding exactly when a ship of ships (may be
// null: none) carries it; its record tells the joiners to fly their copy of the ship.
void MarkShipRiders(RagdollWorld* world, ShipController const* ships);

// The info cards, the players' column first.
void DrawCards(GameGraphic* graphic, SimpleInfoDisplayer const* cards);
// While the loss view shows, the film cover darkens the field as the view fades in or the
// action bar fades out, whichever is further.
void CoverFilmWhileLost(BattleScene* scene, LostView const* lost, GameProcessDelegate* screen);
// The loss view in white at the action bar's opacity; nothing without a graphic or a view.
void DrawLostView(GameGraphic* graphic, LostView* lost, GameProcessDelegate* screen);
// The own fighter fell: the gem button is off and the main screen hears GameLost.
void LostViewShown(GameProcessDelegate* screen);
// The loss view went away: the gem button is on again.
void LostViewHidden(GameProcessDelegate* screen);

}  // namespace lan
