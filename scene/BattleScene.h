#pragma once

#include "app/graphics/GameColor.h"
#include "app/ui/ActionItemDelegate.h"
#include "scene/SceneMapEnum.h"
#include "scene/WorldShakingCtrl.h"
#include "world_plugins/pickups/DropSceneDelegate.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

#include <vector>

class BattleSceneDelegate;
class CheerFirework;
class GameActionManager;
class GameCamera;
class GameCustomImage;
class GameEffect;
class GameGraphic;
class GameSprite;
class PhysicWorld;
class RagdollWorld;
class SceneMap;
class SceneMessages;
class SpaceAstronauts;
class SpaceFireworks;
class SpaceMessages;
class SpaceMeteors;
class SpacePlanets;
class SpaceSatellites;
class SpaceStars;

// The stage of every fight: the current map, the tiled background picture behind it, the
// frame decoration and the film cover over it, an optional shader effect the whole scene is
// drawn through, the scene camera (follow, shake, zoom), the upward flight of the space-ship
// maps with its floating, the scene and space messages, and the sky's decorations: stars,
// planets, passers-by, the fireworks of a win and its confetti. The main screen builds one for
// the whole run. Times are frame units; positions world units. Rendering thread only.
//
// Members are public: the main screen and the modes read and write several of them directly
// (hurt flash, dead zone, camera centre, floating trigger, the message lists, ...).
class BattleScene : public ActionItemDelegate, public WorldShakingCtrlDelegate, public DropSceneDelegate {
public:
    static constexpr float kMapFadeOutTime = 30.0f;
    static constexpr float kMapFadeInTime = 45.0f;
    static constexpr float kFilmTime = 30.0f;
    static constexpr float kEffectRampTime = 60.0f;
    static constexpr float kNeverFloat = 1e9f;

    // No map until the first ChangeMap. Both worlds are not owned and must outlive the scene.
    BattleScene(BattleSceneDelegate* delegate, PhysicWorld* physicWorld, RagdollWorld* ragdollWorld);
    // Deletes the map, the messages, the decorations, the sprites, the render image, the
    // shaking controller (off the notification centre first) and both action managers.
    ~BattleScene() override;
    BattleScene(BattleScene const&) = delete;
    BattleScene& operator=(BattleScene const&) = delete;

    // --- maps ---

    // Asks for `map`. The map already built only cancels a running fade (level 0, no delegate
    // call). Animated: the view fades to the background picture over 30 frames, the map is
    // rebuilt and fades back in over 45; otherwise the map is rebuilt at once.
    void ChangeMap(SceneMapEnum map, bool animated);
    // Deletes the current map and builds `nextMap`; then DidLoadMap, and either a fade-in
    // (animated) or DidFinishChangeMap.
    void DoChangeMap(bool animated);
    // Chooses the background picture for `nextMap` from the player's background settings;
    // a setting outside 0..7 keeps the current picture.
    void RefreshBackground();
    // A drop point above the map near a living fighter of the player's side, within the
    // playable width less 8 on each side; (0, 0) without such fighters.
    b2Vec2 GetSpawLocation(float spread) override;
    // The ragdoll world and the physics the scene was made with, for the drop plug-ins.
    RagdollWorld* DropRagdollWorld() override { return ragdollWorld; }
    PhysicWorld* DropPhysicWorld() override { return physicWorld; }
    // Celebrates a win: with `inSpace` the congratulation ship and its fireworks rise through
    // the sky (at the camera's x on a map wider than 150, else at the fixed point's); in
    // every case the confetti starts again, and its "win" sound plays 60 frames later.
    void SpawFirework(bool inSpace);

    // --- overlays ---

    // The film cover (a darkened, flickering frame used around pauses and menus), faded over
    // 30 frames when animated. Its tweens run while the game is paused.
    void StartFilmCover(bool animated);
    void StopFilmCover(bool animated);
    // Draws the whole scene through `effect` (not owned), its "blurRadius" ramped 1 to 5 over
    // 60 frames (ease-out) when animated, else 5 at once.
    void StartEffect(GameEffect* effect, bool animated);
    // Ramps "blurRadius" back to 1 over 60 frames after `delay` and then drops the effect;
    // not animated, drops it at once.
    void StopEffect(float delay, bool animated);

    // --- messages ---

    // A text message: on a space map placed just above the view in flight coordinates (the
    // delay and duration are not used), otherwise a scene message at (x, y) of the screen view.
    void AddMessage(char const* text, float size, GameColor color, float x, float y, float delay, float duration);
    // Fades every space message after `delay` and every scene message at once.
    void ClearAllMessage(float delay);
    // The newest message's x and bottom y; the camera centre without one.
    b2Vec2 GetLastMessageBottom();

    // --- flight (every map; it shows on the space maps) ---

    // A burst of flight speed easing back over `frames`; on a scenery map it fades the scene
    // messages instead.
    void SpeedUp(float speed, float frames);
    // Ends the sway and the floating on a space map; on a scenery map fades the messages that
    // keep showing.
    void StopFloating();
    // Once per frame from Update: settles the speed, flies, starts the sway at the trigger.
    void UpdateFlying();

    // --- camera ---

    // Sets the zoom, recomputes the limits from the map size and clamps the centre into them.
    void SetZoom(float zoom);
    // Keeps the view `offset` higher above the map's bottom; 0 or below is ignored.
    void SetOffset(float offset);
    // Moves the centre towards `target` through the dead zone, snapping when `immediate`; then
    // eases the view off that centre as far as it takes to keep `keepClear` out from under the
    // HUD (see hudShift).
    void UpdateCameraPosition(b2Vec2 const& target, bool immediate);
    // Copies zoom and centre into the game camera (and its outermost saved view).
    void UpdateCurrentCamera();
    // Shakes or pushes honoured only while isShakingEnabled.
    void DidImpactShaking(float strength) override;
    void DidImpactPushing(float strength, b2Vec2 const& direction) override;
    // One step of a running shake: the offset of the view from cameraCenter for this frame.
    b2Vec2 ShakeStep(float frameFactor);

    // --- frame ---

    // While the game runs: the map, the flight, the messages.
    void Update();
    // The battle in its full order; through the effect when one is set.
    void Draw(GameGraphic* graphic);

    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    // Levels kept in the sprites' opacity fields, which drawing does not use.
    float FadeLevel() const;
    float FilmLevel() const;
    bool IsSpaceMap() const;

    BattleSceneDelegate* sceneDelegate = nullptr;  // not owned
    // Freezes while paused: map fade, sway, floating timer, speed bursts.
    GameActionManager* actionManager = nullptr;
    WorldShakingCtrl* shakingCtrl = nullptr;
    RagdollWorld* ragdollWorld = nullptr;  // not owned
    PhysicWorld* physicWorld = nullptr;    // not owned; every map builds into it
    GameCamera* camera = nullptr;          // the game context's; not owned
    GameSprite* background = nullptr;      // opacity = map fade level
    GameSprite* backgroundCover = nullptr;  // the frame decoration
    float hurtFlash = 0.0f;                // red tint of the frame; modes add 0.4 per hurt
    // How far a menu overlay stands over the battle (0 none, 1 fully), set by the screen: the
    // scene's messages fade out under it, so that a title never crosses the menu's buttons.
    float menuOverlay = 0.0f;
    b2Vec2 cameraCenter{0.0f, 0.0f};
    float zoom = 1.0f;
    float cameraMinX = 0.0f;
    float cameraMaxX = 0.0f;
    float cameraMaxY = 0.0f;
    float cameraMinY = 0.0f;
    float bottomOffset = 0.0f;
    b2Vec2 deadZone{3.0f, 3.0f};  // half-size of the follow dead zone
    // World boxes of the fighters that must not stand under the HUD's buttons and gauges (the
    // game camera's hudAreas of the last drawn frame): the focus fighter and those it fights,
    // set by the screen before each follow. Empty: the follow's target point alone.
    std::vector<b2AABB> keepClear;
    // How far the view stands off cameraCenter to keep them clear: the follow stops at the
    // map's end as ever, and the view then goes on sideways or lifts the fighters above the
    // HUD, past the map's side or bottom by at most hudReach (units of the view at zoom 1).
    // Applied with the camera, like a shake; cameraCenter stays the follow's own.
    b2Vec2 hudShift{0.0f, 0.0f};
    b2Vec2 hudReach{12.0f, 12.0f};
    b2Vec2 hudGoal{0.0f, 0.0f};  // the shift hudShift is easing towards
    bool isChasing = false;
    int swayAction = 0;
    SceneMessages* sceneMessages = nullptr;
    SpaceMessages* spaceMessages = nullptr;
    // The sky's decorations, in flight coordinates; all owned, built with the scene.
    SpaceStars* spaceStars = nullptr;
    SpacePlanets* spacePlanets = nullptr;
    SpaceAstronauts* spaceAstronauts = nullptr;
    SpaceMeteors* spaceMeteors = nullptr;
    SpaceFireworks* spaceFireworks = nullptr;
    SpaceSatellites* spaceSatellites = nullptr;
    CheerFirework* cheerFirework = nullptr;  // the confetti over the view; owned
    float normalFlightSpeed = 0.02f;
    GameSprite* filmCover = nullptr;  // opacity = film cover level
    GameSprite* filmMask = nullptr;
    int filmStartAction = 0;
    int filmStopAction = 0;
    SceneMap* sceneMap = nullptr;  // owned; null until the first map change
    float playableWidth = 0.0f;    // never below 0
    b2Vec2 fixedPoint{0.0f, 0.0f};
    b2Vec2 mapSize{0.0f, 0.0f};
    float flightDistance = 0.0f;
    float floatingOffset = 0.0f;
    float flightSpeed = 0.02f;
    float floatingTrigger = kNeverFloat;  // flight height at which the sway begins
    float floatingDuration = 0.0f;       // below 1: until StopFloating
    int floatingTimer = 0;
    bool isFloating = false;
    bool isShakingEnabled = false;
    // Shake state: the remaining swing bounds (largest last) and the swing.
    std::vector<float> shakeSamples;
    float shakeScale = 0.0f;
    float shakePosition = 0.0f;
    float shakeGain = 0.0f;
    float shakeSign = 1.0f;
    float shakeAngle = 0.0f;
    float shakeSpin = 0.0f;
    float shakeSpeed = 0.0f;
    // Runs while paused: film cover and effect ramps.
    GameActionManager* overlayActionManager = nullptr;
    GameCustomImage* renderImage = nullptr;  // the screen's pixel size; owned
    GameEffect* effect = nullptr;            // not owned
    int effectStartAction = 0;
    int effectStopAction = 0;
    SceneMapEnum nextMap = SCENE_MAP_FLAT_SHIP;
    int mapFadeAction = 0;

protected:
    // The map for `map` (already in 0..11), built into physicWorld; null when it cannot be
    // built. The four space ships for 0 to 3; the scenery maps, whose classes are not built
    // yet, stand on the practice arena.
    virtual SceneMap* CreateMap(SceneMapEnum map);

private:
    // The frame units of this frame (1 without a game context).
    static float FrameFactor();
    // The map for nextMap, falling back to map 0 for a number out of range or a map that
    // could not be built or has no size.
    SceneMap* BuildNextMap();
    void RecomputeLimits();
    void ClampCenter();
    // The shift of the view off cameraCenter that leaves the fewest of `boxes` under the HUD,
    // the smallest such one, within hudReach past the limits.
    b2Vec2 ShiftClearOfHud(std::vector<b2AABB> const& boxes) const;
    // Eases hudShift towards the shift that keeps `target` or keepClear clear (at once when
    // `immediate`). True when it changed.
    bool KeepClearOfHud(b2Vec2 const& target, bool immediate);
    // The background's placement rule: the centre of the tiles' view.
    b2Vec2 BackgroundViewCentre(bool raisedWhileFloating) const;
    void DrawScene(GameGraphic* graphic);
    void DrawBackground(GameGraphic* graphic);
    void DrawSpaceItems(GameGraphic* graphic);
    // Every decoration's step, in the band raised by the flight.
    void UpdateSpaceItems();
    void DrawSceneMessage(GameGraphic* graphic);
    // Every scene message in its screen view; with `darkening` above 0, drawn once more over
    // the pause darkening of that level.
    void DrawSceneMessages(GameGraphic* graphic, float darkening);
    void DrawFadeScene(GameGraphic* graphic, float alpha);
    void DrawFadeBackgroundIfNeeded(GameGraphic* graphic);
    // The film cover: the mask that darkens the scene, then the title over it and the film.
    void DrawFilmMask(GameGraphic* graphic);
    void DrawFilmPictures(GameGraphic* graphic);
    void DrawFrameDeco(GameGraphic* graphic);
    // The background picture tiled over the view, its view centred on `viewCentre`.
    void DrawTiledBackground(GameGraphic* graphic, b2Vec2 viewCentre);
    void StartSway();
    void StopEffectRamps();
    // Both film tweens stopped, then the cover from the other end to `to`, id in `action`.
    void FadeFilm(float to, int& action, bool animated);
};
