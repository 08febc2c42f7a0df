/*
 * Builds and swaps the fight's map, and runs the fades, film cover, shader effect and messages
 * laid over it. Gradual changes are actions: the method that starts one keeps its id in a field,
 * and DidFinishAction and ActionStateChange compare ids with those fields to learn which one is
 * reporting; 0 means none is running. An animated map change passes through DidFinishAction twice:
 * the end of the fade-out calls DoChangeMap, which rebuilds the map and starts the fade-in, and
 * the end of that tells the delegate. Map fades belong to actionManager, which freezes in a pause,
 * film and effect ramps to overlayActionManager, which does not.
 */
#include "scene/BattleScene.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Config.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameEffect.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "platform/ProgramState.h"
#include "scene/ArenaMap.h"
#include "scene/maps/SceneryMaps.h"
#include "scene/BattleSceneDelegate.h"
#include "scene/CameraScope.h"
#include "scene/SceneMap.h"
#include "scene/SceneMessage.h"
#include "scene/SceneSprite.h"
#include "scene/SpaceMessage.h"
#include "scene/decorations/CheerFirework.h"
#include "scene/decorations/SpaceAstronauts.h"
#include "scene/decorations/SpaceBand.h"
#include "scene/decorations/SpaceFireworks.h"
#include "scene/decorations/SpaceMeteors.h"
#include "scene/decorations/SpaceSatellites.h"
#include "scene/decorations/SpaceStars.h"
#include "scene/space/FlatShip.h"
#include "scene/space/GroundShip.h"
#include "scene/space/InfiniteShip.h"
#include "scene/space/RoomShip.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kFilmFrames = 4;
constexpr int kFilmFrameDelay = 3;
constexpr int kBackgroundCount = 8;
constexpr float kBlurOff = 1.0f;
constexpr float kBlurOn = 5.0f;
// The spawn window keeps this far inside each end of the playable width, and is this wide
// per unit of spread on each side of the chosen fighter.
constexpr float kSpawnMargin = 8.0f;
constexpr float kSpawnReach = 45.0f;
constexpr float kSpawnAbove = 10.0f;
// A space message is placed at least this far above the map's reference point.
constexpr float kMessageAboveFixedPoint = 15.0f;

// The mask keeps 15 bits, so the result runs from 0 to 1 with both ends included, even where
// RAND_MAX is larger than 32767.
float Random01() { return static_cast<float>(std::rand() & 0x7fff) / 32767.0f; }

// Curve, power and delay keep the defaults of ActionItemDef; StartEffect and StopEffect set them
// on the returned value.
ActionItemDef Linear(float from, float to, float duration)
{
    ActionItemDef def;
    def.startValue = from;
    def.endValue = to;
    def.duration = duration;
    return def;
}

}  // namespace

float BattleScene::FrameFactor() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f; }

// No map is built here, so sceneMap stays null until the first ChangeMap. Without a game camera
// renderImage stays null as well.
BattleScene::BattleScene(BattleSceneDelegate* delegate, PhysicWorld* physics, RagdollWorld* fighters)
    : sceneDelegate(delegate), ragdollWorld(fighters), physicWorld(physics)
{
    actionManager = new GameActionManager();
    shakingCtrl = new WorldShakingCtrl(this);
    zoom = 1.0f;
    camera = GAME_CONTEXT != nullptr ? GAME_CONTEXT->camera : nullptr;
    if (camera != nullptr) {
        // The off-screen image covers the screen's pixels whatever the scene's zoom.
        CameraScope view(camera);
        view.Set(b2Vec2(0.0f, 0.0f), 1.0f);
        renderImage = new GameCustomImage(camera->screenWidth, camera->screenHeight);
    }
    background = MakeSceneSprite("game_images/background1");
    TileSprite(background);
    background->opacity = 0.0f;
    backgroundCover = MakeSceneSprite("game_images/bg_cover");
    backgroundCover->size.Set(WORLD_WIDTH, WORLD_HEIGHT);
    std::vector<GameImage*> film;
    // The pictures are numbered from 1. One that is not found is left out, so the film may run
    // with fewer than four frames.
    for (int i = 1; i <= kFilmFrames; ++i) {
        GameImage* frame = FindSceneImage(("game_images/film" + std::to_string(i)).c_str());
        if (frame != nullptr)
            film.push_back(frame);
    }
    // The single-picture sprite stands in when no frame was found, because the lines below and
    // FilmLevel use filmCover without a null check.
    filmCover = film.empty() ? MakeSceneSprite("game_images/film1") : new GameSprite(film);
    filmCover->frameDelay = kFilmFrameDelay;
    filmCover->size.Set(WORLD_WIDTH, WORLD_HEIGHT);
    filmCover->opacity = 0.0f;
    filmMask = MakeSceneSprite("framework_images/rectangle_mask");
    filmMask->size.Set(WORLD_WIDTH, WORLD_HEIGHT);
    // Needs the background sprite made above. nextMap still has its default, map 0, so this picks
    // that map's picture.
    RefreshBackground();
    sceneMessages = new SceneMessages();
    spaceMessages = new SpaceMessages();
    spaceStars = new SpaceStars();
    spacePlanets = new SpacePlanets();
    spaceAstronauts = new SpaceAstronauts();
    spaceMeteors = new SpaceMeteors();
    spaceFireworks = new SpaceFireworks();
    spaceSatellites = new SpaceSatellites();
    cheerFirework = new CheerFirework();
    overlayActionManager = new GameActionManager();
    // Without this flag a film cover started during a pause would stay at its first level until
    // the game went on.
    overlayActionManager->runWhilePaused = true;
}

// The delegate, both worlds, the camera and the effect are not owned and are left alone. The
// physics world must still exist at this point, since the map was built into it. renderImage and
// sceneMap may be null, which delete accepts.
BattleScene::~BattleScene()
{
    delete actionManager;
    delete overlayActionManager;
    delete shakingCtrl;
    delete background;
    delete backgroundCover;
    delete filmCover;
    delete filmMask;
    delete sceneMessages;
    delete spaceMessages;
    delete spaceStars;
    delete spacePlanets;
    delete spaceAstronauts;
    delete spaceMeteors;
    delete spaceFireworks;
    delete spaceSatellites;
    delete cheerFirework;
    delete renderImage;
    delete sceneMap;
}

// The map fade has no field of its own: its action works on the background's opacity, where 0
// shows the map and 1 only the background picture.
float BattleScene::FadeLevel() const { return background->opacity; }

float BattleScene::FilmLevel() const { return filmCover->opacity; }

// False before the first map, so early messages go to the scene list.
bool BattleScene::IsSpaceMap() const { return sceneMap != nullptr && sceneMap->IsSpaceMap(); }

// --- maps ---

void BattleScene::ChangeMap(SceneMapEnum map, bool animated)
{
    // A number out of range is built as map 0, so it already counts as map 0 here; otherwise
    // the end of the fade-in would see a map other than the one asked for and rebuild forever.
    if (!IsSceneMap(map))
        map = SCENE_MAP_FLAT_SHIP;
    // This also calls off a fade towards another map: with map 0 standing and map 5 fading in its
    // place, asking for 0 resets nextMap and shows map 0 again without a rebuild.
    if (sceneMap != nullptr && sceneMap->mapId == map) {
        actionManager->StopAction(mapFadeAction);
        mapFadeAction = 0;
        nextMap = map;
        background->opacity = 0.0f;
        return;
    }
    nextMap = map;
    actionManager->StopAction(mapFadeAction);
    mapFadeAction = 0;
    if (animated) {
        // Starts from the present level, so a request made in the middle of a fade does not jump:
        // from 0.4 the level goes on to 1, still over the full 30 frames.
        mapFadeAction = actionManager->AddAction(background->opacity,
                                                 Linear(background->opacity, 1.0f, kMapFadeOutTime), this);
        return;
    }
    background->opacity = 0.0f;
    DoChangeMap(false);
}

// The caller owns the result. The map registers itself in physicWorld while it is being
// constructed, so an unwanted one has to be deleted, not just dropped.
SceneMap* BattleScene::CreateMap(SceneMapEnum map)
{
    switch (map) {
    case SCENE_MAP_FLAT_SHIP: return new FlatShip(physicWorld);
    case SCENE_MAP_GROUND_SHIP: return new GroundShip(physicWorld);
    case SCENE_MAP_ROOM_SHIP: return new RoomShip(physicWorld);
    case SCENE_MAP_INFINITE_SHIP: return new InfiniteShip(physicWorld);
    default: break;
    }
    // A scenery map whose fighting-map file is not shipped yet fights on the practice arena.
    ScenerySceneMap* scenery = ScenerySceneMap::Create(map, physicWorld);
    if (scenery != nullptr && scenery->IsLoaded())
        return scenery;
    // Reached with null or with a scenery map that did not load; delete covers both.
    delete scenery;
    return new ArenaMap(physicWorld, map);
}

SceneMap* BattleScene::BuildNextMap()
{
    SceneMapEnum id = nextMap;
    if (!IsSceneMap(id))
        id = SCENE_MAP_FLAT_SHIP;
    SceneMap* map = CreateMap(id);
    // A map without ground to stand on (its file missing or broken) would let every fighter
    // fall for ever: map 0 stands in for it.
    const bool usable = map != nullptr && map->mapSize.x > 0.0f && map->mapSize.y > 0.0f;
    // Map 0 is not tried a second time, as the same build would give the same result. The caller
    // can therefore still receive null or a map without size.
    if (!usable && id != SCENE_MAP_FLAT_SHIP) {
        delete map;
        map = CreateMap(SCENE_MAP_FLAT_SHIP);
    }
    return map;
}

void BattleScene::DoChangeMap(bool animated)
{
    // The old map goes before the new one is built, because both use the same physicWorld.
    delete sceneMap;
    sceneMap = BuildNextMap();
    // Takes over the id really built. If map 0 stood in for map 5 and nextMap stayed 5,
    // DidFinishAction would find a mismatch after each fade-in and rebuild without end.
    // RefreshBackground reads nextMap too, so it has to follow.
    if (sceneMap != nullptr)
        nextMap = sceneMap->mapId;
    RefreshBackground();
    if (sceneMap != nullptr) {
        // A negative width would turn the spawn window inside out.
        playableWidth = std::max(0.0f, sceneMap->playableWidth);
        fixedPoint = sceneMap->fixedPoint;
        mapSize = sceneMap->mapSize;
    } else {
        playableWidth = 0.0f;
        fixedPoint.SetZero();
        mapSize.SetZero();
    }
    // Computed from the new mapSize and fixedPoint, so it must come after they are set.
    const SpaceBand band = SpaceBand::ForMap(mapSize, fixedPoint.y);
    spaceStars->band = band;
    spacePlanets->band = band;
    spaceAstronauts->band = band;
    spaceMeteors->band = band;
    spaceSatellites->band = band;
    spaceFireworks->SetSceneInfo(band.width, band.height, band.base);
    // The zoom itself does not change; the call is made to recompute the camera limits from the
    // new mapSize and clamp the centre into them.
    SetZoom(zoom);
    // By now the map, its measures and the camera limits are in place, though an animated change
    // still hides the view. DidFinishChangeMap follows once the map is fully visible.
    if (sceneDelegate != nullptr)
        sceneDelegate->DidLoadMap();
    if (animated) {
        mapFadeAction =
            actionManager->AddAction(background->opacity, Linear(background->opacity, 0.0f, kMapFadeInTime), this);
        return;
    }
    if (sceneDelegate != nullptr)
        sceneDelegate->DidFinishChangeMap();
}

void BattleScene::RefreshBackground()
{
    int index = 0;
    if (CONFIG != nullptr) {
        // Searches from the back, so the last entry wins if a map is listed twice. The distance to
        // rend less 1 is the ordinary index: in {3, 5, 7} the 5 lies 2 steps from rend, giving 1.
        // A map not listed uses index 0.
        auto found = std::find(CONFIG->maps.rbegin(), CONFIG->maps.rend(), static_cast<int>(nextMap));
        if (found != CONFIG->maps.rend())
            index = static_cast<int>(std::distance(found, CONFIG->maps.rend())) - 1;
    }
    Setting* setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    if (setting == nullptr || index >= static_cast<int>(setting->backgrounds.size()))
        return;
    const int choice = setting->backgrounds[static_cast<size_t>(index)];
    if (choice < 0 || choice >= kBackgroundCount)
        return;
    // Settings count from 0 and files from 1, so choice 0 loads background1 and choice 7
    // background8.
    GameImage* image = FindSceneImage(("game_images/background" + std::to_string(choice + 1)).c_str());
    if (image != nullptr)
        background->SetImage(image);
}

b2Vec2 BattleScene::GetSpawLocation(float spread)
{
    if (ragdollWorld == nullptr)
        return b2Vec2(0.0f, 0.0f);
    std::vector<Ragdoll*> side;
    for (Ragdoll* fighter : ragdollWorld->GetRagdollList()) {
        if (fighter != nullptr && fighter->type == 1)
            side.push_back(fighter);
    }
    std::vector<Ragdoll*> living;
    for (Ragdoll* fighter : side) {
        if (fighter->bone != nullptr && fighter->bone->Health() > 0.0f)
            living.push_back(fighter);
    }
    // When none is alive the fallen fighters stay as candidates, so a drop still lands near the
    // side instead of at the origin.
    if (!living.empty())
        side = living;
    if (side.empty())
        return b2Vec2(0.0f, 0.0f);
    const float c = side[static_cast<size_t>(std::rand()) % side.size()]->GetPosition().x;
    // Half the width open to drops: 42 for a playable width of 100. At 16 or less it is 0 and each
    // drop comes down at x = 0.
    const float h = std::max(0.0f, 0.5f * (playableWidth - 2.0f * kSpawnMargin));
    const float s = kSpawnReach * spread;
    float left = c - s;
    float right = c + s;
    // A window that crosses an end is slid back inside with its width kept. With h = 42, spread
    // 0.2 and a fighter at 40, the window 31 to 49 becomes 24 to 42.
    if (left < -h) {
        right += -h - left;
        left = -h;
    }
    if (right > h) {
        // The max matters when the window is wider than the open width: with h = 42, spread 1 and
        // a fighter at 10, -35 to 55 would slide to -48, and is cut to -42 to 42.
        left = std::max(-h, left - (right - h));
        right = h;
    }
    const float x = left + Random01() * (right - left);
    // The map is centred on the origin, so half its height is its top edge: a map 60 high gives y
    // = 40.
    return b2Vec2(x, 0.5f * mapSize.y + kSpawnAbove);
}

// --- overlays ---

void BattleScene::StartFilmCover(bool animated) { FadeFilm(1.0f, filmStartAction, animated); }

void BattleScene::StopFilmCover(bool animated) { FadeFilm(0.0f, filmStopAction, animated); }

// `action` refers to one of the two id fields cleared here, so the new id can only be stored after
// the clearing. The fade begins at the end opposite `to`, whatever level the cover has now.
void BattleScene::FadeFilm(float to, int& action, bool animated)
{
    overlayActionManager->StopAction(filmStartAction);
    overlayActionManager->StopAction(filmStopAction);
    filmStartAction = 0;
    filmStopAction = 0;
    if (animated)
        action = overlayActionManager->AddAction(filmCover->opacity, Linear(1.0f - to, to, kFilmTime), this);
    else
        filmCover->opacity = to;
}

void BattleScene::StopEffectRamps()
{
    overlayActionManager->StopAction(effectStartAction);
    overlayActionManager->StopAction(effectStopAction);
    // A stale stop id must not survive: if it were matched later, DidFinishAction would drop an
    // effect started in the meantime.
    effectStartAction = 0;
    effectStopAction = 0;
}

void BattleScene::StartEffect(GameEffect* shader, bool animated)
{
    // Only the effect's own ramps: a film cover fading at this moment goes on, or its mask
    // would stay half drawn over the fight.
    StopEffectRamps();
    effect = shader;
    if (effect == nullptr)
        return;
    if (!animated) {
        effect->programState->SetUniformFloat("blurRadius", kBlurOn);
        return;
    }
    // Sets the starting radius at once, so the shader does not show the value of an earlier use
    // before the first step of the ramp.
    effect->programState->SetUniformFloat("blurRadius", kBlurOff);
    ActionItemDef def = Linear(kBlurOff, kBlurOn, kEffectRampTime);
    def.curve = 1;
    def.power = 1;
    // A uniform is no float the action could write to, so the values arrive through
    // ActionStateChange, which passes them to the shader.
    effectStartAction = overlayActionManager->InterpolateValue(def, this);
}

// When animated, the effect stays set during the delay and the ramp, and DidFinishAction clears it
// at the end; clearing it here would cut the blur off at once.
void BattleScene::StopEffect(float delay, bool animated)
{
    StopEffectRamps();
    if (!animated) {
        effect = nullptr;
        return;
    }
    ActionItemDef def = Linear(kBlurOn, kBlurOff, kEffectRampTime);
    def.curve = 2;
    def.power = 1;
    def.delay = delay;
    effectStopAction = overlayActionManager->InterpolateValue(def, this);
}

// --- messages ---

void BattleScene::AddMessage(char const* text, float size, GameColor color, float x, float y, float delay,
                             float duration)
{
    if (IsSpaceMap()) {
        const float viewHalf = camera != nullptr ? 0.5f * camera->viewSize.y : 0.0f;
        // With the camera centre at 0, a fixed point at 5, flight 100, a view 40 high, y = 2 and
        // size 4, this is 20 + 100 + 20 + 2 + 2 = 144.
        const float top = std::max(cameraCenter.y, fixedPoint.y + kMessageAboveFixedPoint) + flightDistance +
                          viewHalf + y + 0.5f * size;
        spaceMessages->items.push_back(std::make_unique<SpaceMessageText>(text, size, color, b2Vec2(x, top)));
        return;
    }
    sceneMessages->items.push_back(
        std::make_unique<SceneMessageText>(text, size, color, b2Vec2(x, y), delay, duration));
}

// Both lists are handled on every kind of map, as messages from before a map change may remain.
// The entries are only told to fade and stay in their lists here.
void BattleScene::ClearAllMessage(float delay)
{
    for (auto it = spaceMessages->items.rbegin(); it != spaceMessages->items.rend(); ++it) {
        if (*it != nullptr)
            (*it)->Fade(delay);
    }
    for (auto it = sceneMessages->items.rbegin(); it != sceneMessages->items.rend(); ++it) {
        if (*it != nullptr)
            (*it)->Fade(0.0f);
    }
}

// AddMessage appends, so the last entry is the newest. Its position is in the coordinates of its
// list: flight coordinates on a space map, the screen view otherwise.
b2Vec2 BattleScene::GetLastMessageBottom()
{
    if (IsSpaceMap()) {
        if (spaceMessages->items.empty() || spaceMessages->items.back() == nullptr)
            return cameraCenter;
        SpaceMessage* last = spaceMessages->items.back().get();
        return b2Vec2(last->GetPosition().x, last->GetBottom());
    }
    if (sceneMessages->items.empty() || sceneMessages->items.back() == nullptr)
        return cameraCenter;
    SceneMessage* last = sceneMessages->items.back().get();
    return b2Vec2(last->GetPosition().x, last->GetBottom());
}

// --- frame ---

void BattleScene::Update()
{
    // The map is given the height as it stood before this frame's UpdateFlying. The floating
    // offset counts only while floating, so a leftover value has no effect.
    if (sceneMap != nullptr)
        sceneMap->Update(flightDistance + (isFloating ? floatingOffset : 0.0f));
    UpdateFlying();
    // Runs after UpdateFlying because the decorations' band is raised by the flight.
    UpdateSpaceItems();
    sceneMessages->Update();
    cheerFirework->LoadAllPapersIfNeeded();
    cheerFirework->UpdatePaperFall();
}

void BattleScene::DidFinishAction(int id)
{
    // Idle id fields hold 0, so an id of 0 would otherwise match the first idle one and be taken
    // for the end of a map fade.
    if (id == 0)
        return;
    if (id == mapFadeAction) {
        // Cleared before DoChangeMap, which stores the id of the fade-in in the same field;
        // clearing afterwards would lose it and the change would never be reported as finished.
        mapFadeAction = 0;
        // One field serves both fades. A standing map that differs from nextMap means the fade-out
        // has ended; equal ids mean the fade-in has.
        if (sceneMap == nullptr || nextMap != sceneMap->mapId)
            DoChangeMap(true);
        else if (sceneDelegate != nullptr)
            sceneDelegate->DidFinishChangeMap();
    } else if (id == filmStartAction) {
        filmStartAction = 0;
    } else if (id == filmStopAction) {
        filmStopAction = 0;
    } else if (id == effectStartAction) {
        effectStartAction = 0;
    } else if (id == effectStopAction) {
        effectStopAction = 0;
        effect = nullptr;
    } else if (id == swayAction) {
        // A finished sway action starts the next one, which keeps the sway going.
        StartSway();
    } else if (id == floatingTimer) {
        floatingTimer = 0;
        StopFloating();
    }
}

void BattleScene::ActionStateChange(int id, float value)
{
    // The effect can be null while a ramp runs, since an animated StopEffect starts its ramp even
    // when no effect is set.
    if (id == 0 || effect == nullptr)
        return;
    if (id == effectStartAction || id == effectStopAction)
        effect->programState->SetUniformFloat("blurRadius", value);
}
