#include "scene/maps/SceneryMaps.h"

#include "fighters/CorePhysicUtility.h"
#include "fighters/PhysicWorld.h"
#include "scene/maps/EntityLayer.h"
#include "scene/maps/SceneryMap.h"

#include <algorithm>

namespace {

// id, file, fixed point (on the ground: the player is placed 12 above it), playable margin
const SceneryMapDef kSceneryMaps[] = {
    {SCENE_MAP_GRASS, "GameData/Data/RDFightingMapGrass.dat", {0.0f, -34.0f}, 0.0f},
    {SCENE_MAP_GATE, "GameData/Data/RDFightingMapGate.dat", {-15.0f, -41.5f}, 0.0f},
    {SCENE_MAP_CAVE, "GameData/Data/RDFightingMapCave.dat", {25.0f, -37.0f}, 26.0f},
    {SCENE_MAP_DESERT, "GameData/Data/RDFightingMapDesert.dat", {-25.0f, -35.0f}, 0.0f},
    {SCENE_MAP_GHOST, "GameData/Data/RDFightingMapGhost.dat", {10.0f, -33.5f}, 0.0f},
    {SCENE_MAP_PIRATE, "GameData/Data/RDFightingMapPirate.dat", {0.0f, -35.0f}, 0.0f},
    {SCENE_MAP_FOREST, "GameData/Data/RDFightingMapForest.dat", {-20.0f, -35.0f}, 0.0f},
    {SCENE_MAP_CITY, "GameData/Data/RDFightingMapCity.dat", {-8.0f, -32.5f}, 0.0f},
};

}  // namespace

const SceneryMapDef* FindSceneryMapDef(SceneMapEnum id)
{
    for (const SceneryMapDef& def : kSceneryMaps) {
        if (def.id == id)
            return &def;
    }
    return nullptr;
}

ScenerySceneMap::ScenerySceneMap(SceneMapEnum id, b2Vec2 fixed, const char* fileName, PhysicWorld* world,
                                 float playableMargin)
    : physicWorld(world)
{
    mapId = id;
    fixedPoint = fixed;
    sceneryMap = new SceneryMap();
    loaded = sceneryMap->Load(fileName, world);
    if (sceneryMap->physicsLayer != nullptr)
        mapSize = sceneryMap->physicsLayer->size;
    playableWidth = std::max(0.0f, mapSize.x - playableMargin);
}

ScenerySceneMap::ScenerySceneMap(SceneMapEnum id, PhysicWorld* world)
    : ScenerySceneMap(id, FindSceneryMapDef(id)->fixedPoint, FindSceneryMapDef(id)->file, world,
                      FindSceneryMapDef(id)->playableMargin)
{
}

ScenerySceneMap::~ScenerySceneMap()
{
    delete sceneryMap;
}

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

PhysicWorld* ScenerySceneMap::CreateClonePhysicWorld()
{
    auto* clone = new PhysicWorld();
    if (sceneryMap->physicsLayer != nullptr)
        CorePhysicUtility::CopyBody(sceneryMap->physicsLayer->layerBody, clone->world);
    return clone;
}

void ScenerySceneMap::Update(float)
{
    for (EntityLayer* layer : sceneryMap->layers)
        layer->Update();
}

void ScenerySceneMap::DrawBackground(GameGraphic* graphic)
{
    sceneryMap->DrawBackground(graphic);
}

void ScenerySceneMap::DrawForceground(GameGraphic* graphic)
{
    sceneryMap->DrawForceground(graphic);
}
