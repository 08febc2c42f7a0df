/*
 * Small steps that the LAN modes share for handing over, marking, releasing and drawing fighters.
 * They keep no state of their own and work on the world, scene and fighters passed in. When a room
 * closes, ReleaseFighters cuts its fighters from the registry and sends the leaving ones through
 * LetWorldRemove, while RestoreLobbyFighter brings the lobby fighter back. Removal is left to the
 * world, so a leaving fighter still exists when these calls return.
 */
#include "net/modes/LanModeSupport.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/RDWorldPlugin.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDControl.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/ActionBarSupport.h"
#include "modes/shared/BotInfo.h"
#include "modes/shared/LostView.h"
#include "modes/shared/SimpleInfoDisplayer.h"
#include "net/objects/NetRagdoll.h"
#include "scene/BattleScene.h"
#include "scene/space/ShipController.h"
#include "scene/space/SpaceShip.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace lan {

float FrameFactor() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f; }

Setting const* Saved() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

void InstallControl(Ragdoll* fighter, std::unique_ptr<RDControl> control)
{
    if (fighter->bone != nullptr)
        fighter->bone->DisableAllAction();
    fighter->SetControl(std::move(control));
    fighter->controlEnabled = true;
}

void RemovePlugins(RagdollWorld* world, std::initializer_list<RDWorldPlugin*> plugins)
{
    for (RDWorldPlugin* plugin : plugins) {
        if (plugin != nullptr && world != nullptr)
            world->RemovePlugin(plugin);
    }
}

void LetWorldRemove(NetRagdoll* fighter)
{
    if (fighter->bone != nullptr) {
        fighter->bone->SetHealth(0.0f);
        fighter->bone->DisableAllAction();
    }
    // No time is left on the countdown, so the fighter does not linger as a fallen one would.
    fighter->dyingTime = 0.0f;
    fighter->dyingCountdown = true;
}

void ReleaseFighters(RagdollWorld* world, NetItemManager const* registry, Leaving who, NetRagdoll const* own)
{
    if (world == nullptr)
        return;
    for (Ragdoll* fighter : world->Ragdolls()) {
        auto* networked = dynamic_cast<NetRagdoll*>(fighter);
        // Fighters without network state, and those that belong to another registry, are left
        // alone.
        if (networked == nullptr || networked->itemRegistry != registry)
            continue;
        // Cleared before the OwnOnly test on purpose: the fighters that stay in the world must not
        // keep a pointer to a registry that is about to go either.
        networked->itemRegistry = nullptr;
        if (who == Leaving::OwnOnly && networked != own)
            continue;
        networked->active = false;
        if (networked->bone != nullptr)
            networked->bone->ResetHealth(0.0f);
        LetWorldRemove(networked);
    }
}

void FollowOwnFighter(Ragdoll* lobby, NetRagdoll const* own)
{
    if (lobby != nullptr && own != nullptr && lobby->bone != nullptr && own->bone != nullptr)
        lobby->bone->CopyLocation(own->bone);
}

void RestoreLobbyFighter(Ragdoll* lobby, NetRagdoll const* own)
{
    // The body is moved while the own fighter still has one, and before switching on, so the lobby
    // fighter appears where the own one stood.
    FollowOwnFighter(lobby, own);
    if (lobby != nullptr)
        lobby->SetActive(true);
}

bool FeltHit(BattleScene* scene, Ragdoll const* victim, float damage, Ragdoll const* own)
{
    // The size of the damage counts and not its sign, so a negative amount beyond the threshold is
    // felt too.
    if (std::fabs(damage) < 1e-5f || victim == nullptr || victim->bone == nullptr)
        return false;
    // The flash is added to, so hits close together build up. Without a scene the hit still counts
    // as felt, there is just nothing to flash.
    if (victim == own && scene != nullptr)
        scene->hurtFlash += 0.4f;
    return true;
}

void MarkShipRiders(RagdollWorld* world, ShipController const* ships)
{
    for (Ragdoll* fighter : world->Ragdolls()) {
        auto* networked = dynamic_cast<NetRagdoll*>(fighter);
        if (networked == nullptr)
            continue;
        // Worked out afresh on each call, so a fighter that has left its ship loses the mark
        // without anyone having to clear it.
        bool riding = false;
        if (ships != nullptr) {
            for (SpaceShip* ship : ships->ships)
                riding = riding || (ship != nullptr && ship->ragdoll == fighter);
        }
        networked->onShip = riding;
    }
}

void DrawCards(GameGraphic* graphic, SimpleInfoDisplayer const* cards)
{
    for (const std::unique_ptr<BotInfo>& card : cards->playerCards)
        card->Draw(graphic);
    for (const std::unique_ptr<BotInfo>& card : cards->otherCards)
        card->Draw(graphic);
}

void CoverFilmWhileLost(BattleScene* scene, LostView const* lost, GameProcessDelegate* screen)
{
    // With the view faded in to 0.3 and the bar at opacity 0.4, the cover gets max(0.3, 0.6) =
    // 0.6.
    if (lost->isShown && scene != nullptr && scene->filmCover != nullptr)
        scene->filmCover->opacity = std::max(lost->fadeValue, 1.0f - hud::ActionBarOpacity(screen));
}

void DrawLostView(GameGraphic* graphic, LostView* lost, GameProcessDelegate* screen)
{
    if (graphic == nullptr || lost == nullptr)
        return;
    // The colour is pushed and popped around the view, so the bar's opacity does not carry over to
    // what is drawn next.
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, hud::ActionBarOpacity(screen)));
    lost->Draw(graphic);
    graphic->PopColor();
}

void LostViewShown(GameProcessDelegate* screen)
{
    hud::SetGemButtonEnabled(screen, false);
    if (screen != nullptr)
        screen->GameLost();
}

void LostViewHidden(GameProcessDelegate* screen) { hud::SetGemButtonEnabled(screen, true); }

}  // namespace lan
