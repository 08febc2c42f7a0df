/*
 * Builds the scenery maps from the rows of a shared table, starts their sound, and hands updates
 * and drawing on to the SceneryMap read from the asset file. Create turns an id into a subclass,
 * whose constructor looks up its row and delegates to the constructor that loads the file into the
 * battle's physics world. Sound starts only after a successful load and comes from a second table,
 * matched by the same id. Size, ground, bot paths and the cloned world are taken from the loaded
 * map's physics layer, so the code that reads them first checks that there is one.
 */
#include "scene/maps/SceneryMaps.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/SceneryMapTable.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "scene/maps/EntityLayer.h"
#include "scene/maps/SceneAmbient.h"
#include "scene/maps/SceneryMap.h"

#include <algorithm>
#include <vector>

namespace {

// The table's header includes nothing and holds plain integers, so they can only be tied to the
// enum here, at build time. The two ends are what is compared: the first row's 4 and the id at
// kSceneryMapCount - 1.
static_assert(kSceneryMapRows[0].id == SCENE_MAP_GRASS &&
                  kSceneryMapRows[kSceneryMapCount - 1].id == kLastSceneMap,
              "the scenery table's rows are the map enum's scenery maps, Grass to the last");

// The game's rows of the shared table, built once.
const std::vector<SceneryMapDef>& SceneryMapDefs()
{
    // A local static is filled on the first call and not changed afterwards, so the pointers that
    // FindSceneryMapDef gives out into this vector stay valid while the game runs.
    static const std::vector<SceneryMapDef> defs = [] {
        std::vector<SceneryMapDef> rows;
        // The row's name is left behind, as SceneryMapDef has no field for it. The values are
        // given by position and must follow the field order of SceneryMapDef.
        for (const SceneryMapRow& row : kSceneryMapRows)
            rows.push_back({static_cast<SceneMapEnum>(row.id), row.file, {row.fixedX, row.fixedY}, row.playableMargin});
        return rows;
    }();
    return defs;
}

struct AmbientSound {
    const char* name;
    float volume;
};

// The looped tracks and the event sounds of one map, in the order they are started.
struct AmbientDef {
    SceneMapEnum id;
    std::vector<const char*> loops;
    std::vector<AmbientSound> events;
};

// Rows are matched by id, so their order here is free. Ghost is the one map with two loops, and
// the city's second and third hammers are the only events below volume 1.
const AmbientDef kAmbients[] = {
    {SCENE_MAP_GRASS,
     {"ambient/scene/wildernessday2"},
     {{"ambient/event/wind1", 1}, {"ambient/event/wind3", 1}, {"ambient/event/wind4", 1}, {"ambient/event/wind5", 1},
      {"ambient/event/town2birdie1", 1}, {"ambient/event/town2birdie2", 1}, {"ambient/event/singlecricket", 1},
      {"ambient/event/desertinsect3", 1}}},
    {SCENE_MAP_GATE,
     {"ambient/scene/town3day"},
     {{"ambient/event/birdie05", 1}, {"ambient/event/birdie06", 1}, {"ambient/event/town2birdie1", 1},
      {"ambient/event/town2birdie2", 1}, {"ambient/event/town2birdie3", 1}, {"ambient/event/town2birdie4", 1},
      {"ambient/event/town2birdie5", 1}, {"ambient/event/singlecricket", 1}}},
    {SCENE_MAP_CAVE,
     {"ambient/scene/cave"},
     {{"ambient/event/moan1", 1}, {"ambient/event/moan2", 1}, {"ambient/event/scream1", 1}, {"ambient/event/scream2", 1},
      {"ambient/event/drip2", 1}, {"ambient/event/drip3", 1}, {"ambient/event/drip5", 1}, {"ambient/event/drip6", 1},
      {"ambient/event/frog1", 1}, {"ambient/event/frog2", 1}, {"ambient/event/frog3", 1}, {"ambient/event/frog4", 1}}},
    {SCENE_MAP_DESERT,
     {"ambient/scene/desertday"},
     {{"ambient/event/desertbirdie1", 1}, {"ambient/event/desertinsect1", 1}, {"ambient/event/desertinsect2", 1},
      {"ambient/event/desertinsect3", 1}, {"ambient/event/desertinsect4", 1}, {"ambient/event/desertinsect5", 1},
      {"ambient/event/desertinsect6", 1}, {"ambient/event/desertinsect7", 1}}},
    {SCENE_MAP_GHOST,
     {"ambient/scene/town3night", "ambient/scene/rain2"},
     {{"ambient/event/thunder_norm_1", 1}, {"ambient/event/thunder_norm_2", 1}, {"ambient/event/raven1", 1},
      {"ambient/event/raven2", 1}, {"ambient/event/raven3", 1}, {"ambient/event/raven4", 1},
      {"ambient/event/raven5", 1}, {"ambient/event/wind1", 1}, {"ambient/event/wind3", 1}, {"ambient/event/wind4", 1},
      {"ambient/event/wind5", 1}}},
    {SCENE_MAP_PIRATE,
     {"ambient/scene/junglenight"},
     {{"ambient/event/birdienight1", 1}, {"ambient/event/birdienight2", 1}, {"ambient/event/birdienight3", 1},
      {"ambient/event/birdienight4", 1}, {"ambient/event/frog1", 1}, {"ambient/event/frog2", 1},
      {"ambient/event/frog3", 1}, {"ambient/event/frog4", 1}, {"ambient/event/scream1", 1},
      {"ambient/event/scream2", 1}, {"ambient/event/scream3", 1}, {"ambient/event/scream7", 1}}},
    {SCENE_MAP_FOREST,
     {"ambient/scene/jungleday"},
     {{"ambient/event/junglebeastie1", 1}, {"ambient/event/junglebeastie2", 1}, {"ambient/event/junglebirdie1", 1},
      {"ambient/event/junglebirdie2", 1}, {"ambient/event/junglebirdie3", 1}, {"ambient/event/junglebirdie4", 1},
      {"ambient/event/junglebirdie5", 1}, {"ambient/event/junglebirdie7", 1}, {"ambient/event/junglebirdie11", 1},
      {"ambient/event/junglebirdie13", 1}}},
    // The city's track is the one compressed file; the sound layer opens files by their content.
    {SCENE_MAP_CITY,
     {"ambient/scene/city.mp3"},
     {{"ambient/event/hammer1", 1}, {"ambient/event/hammer2", 0.75f}, {"ambient/event/hammer3", 0.5f},
      {"ambient/event/hammer4", 1}}},
};

}  // namespace

// Compares ids one by one rather than computing an index, so the caller need not know that the
// rows start at 4.
const SceneryMapDef* FindSceneryMapDef(SceneMapEnum id)
{
    for (const SceneryMapDef& def : SceneryMapDefs()) {
        if (def.id == id)
            return &def;
    }
    return nullptr;
}

// The world must be the one the battle runs in, as Load is given it to build into. The object is
// complete even when loading fails, so callers have to ask IsLoaded.
ScenerySceneMap::ScenerySceneMap(SceneMapEnum id, b2Vec2 fixed, const char* fileName, PhysicWorld* world,
                                 float playableMargin)
    : physicWorld(world)
{
    mapId = id;
    fixedPoint = fixed;
    sceneryMap = new SceneryMap();
    loaded = sceneryMap->Load(fileName, world);
    // Must follow Load, which provides the layer; without a layer mapSize keeps the value the base
    // class gave it.
    if (sceneryMap->physicsLayer != nullptr)
        mapSize = sceneryMap->physicsLayer->size;
    // The cave takes 26 off: a map 200 wide would leave 174, and one 20 wide would give 0 instead
    // of -6.
    playableWidth = std::max(0.0f, mapSize.x - playableMargin);
}

// The lookups are dereferenced directly, so an id without a row must not get here; Create keeps to
// that by naming each scenery map in its switch.
ScenerySceneMap::ScenerySceneMap(SceneMapEnum id, PhysicWorld* world)
    : ScenerySceneMap(id, FindSceneryMapDef(id)->fixedPoint, FindSceneryMapDef(id)->file, world,
                      FindSceneryMapDef(id)->playableMargin)
{
    // The delegated constructor has finished by now, so loaded and mapId are set, and PlayAmbient
    // needs mapId to find its row.
    if (loaded)
        PlayAmbient();
}

ScenerySceneMap::~ScenerySceneMap()
{
    // The sounds stop before the layers go, so that the next map starts on a quiet channel.
    delete ambient;
    // Removing the layers takes their bodies out of the physics world, so that world has to
    // outlive this map.
    delete sceneryMap;
}

void ScenerySceneMap::PlayAmbient()
{
    // On the first call this deletes null, which does nothing; on a later call the old sounds go
    // before the new ones start.
    delete ambient;
    ambient = new SceneAmbient(GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr);
    // Loops start before the events are handed over, in the order of the row. Loops always get
    // volume 1, while events bring their own.
    for (const AmbientDef& def : kAmbients) {
        if (def.id != mapId)
            continue;
        for (const char* loop : def.loops)
            ambient->PlayAmbient(loop, 1.0f);
        for (const AmbientSound& event : def.events)
            ambient->PlayEvent(event.name, event.volume);
    }
}

// The caller owns the returned map. A map whose file failed to load still comes back as an object,
// so null means only that the id is no scenery map.
ScenerySceneMap* ScenerySceneMap::Create(SceneMapEnum id, PhysicWorld* world)
{
    switch (id) {
    case SCENE_MAP_GRASS:
        return new MapGrass(world);
    case SCENE_MAP_GATE:
        return new MapGate(world);
    case SCENE_MAP_CAVE:
        return new MapCave(world);
    case SCENE_MAP_DESERT:
        return new MapDesert(world);
    case SCENE_MAP_GHOST:
        return new MapGhost(world);
    case SCENE_MAP_PIRATE:
        return new MapPirate(world);
    case SCENE_MAP_FOREST:
        return new MapForest(world);
    case SCENE_MAP_CITY:
        return new MapCity(world);
    default:
        return nullptr;
    }
}

// Returns a copy, so the caller may change the paths without touching the layer's own.
std::vector<AIPath> ScenerySceneMap::GetAIPaths()
{
    if (sceneryMap->physicsLayer == nullptr)
        return {};
    return sceneryMap->physicsLayer->aiPaths;
}

std::vector<b2Vec2> ScenerySceneMap::GetGroundArea()
{
    if (sceneryMap->physicsLayer == nullptr)
        return {};
    return sceneryMap->physicsLayer->groundArea;
}

// Only the layer's body is copied, not the other bodies in the battle's world. Without a physics
// layer the caller gets a new world with no ground added.
std::unique_ptr<PhysicWorld> ScenerySceneMap::CreateClonePhysicWorld()
{
    auto clone = std::make_unique<PhysicWorld>();
    if (sceneryMap->physicsLayer != nullptr)
        CorePhysicUtility::CopyBody(sceneryMap->physicsLayer->layerBody, clone->world);
    return clone;
}

void ScenerySceneMap::Update(float)
{
    for (EntityLayer* layer : sceneryMap->layers)
        layer->Update();
    // Null when the file did not load and nobody called PlayAmbient.
    if (ambient != nullptr)
        ambient->Update();
}

void ScenerySceneMap::DrawBackground(GameGraphic* graphic)
{
    sceneryMap->DrawBackground(graphic);
}

void ScenerySceneMap::DrawForceground(GameGraphic* graphic)
{
    sceneryMap->DrawForceground(graphic);
}
