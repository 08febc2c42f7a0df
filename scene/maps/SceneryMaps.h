#pragma once

#include "scene/SceneMap.h"

class SceneAmbient;
class SceneryMap;

// A battle map built from a fighting-map file: the eight scenery maps share every slot and
// differ only in their row of the table (file, fixed point, playable width; app/data/SceneryMapTable.h).
class ScenerySceneMap : public SceneMap {
public:
    SceneryMap* sceneryMap = nullptr;    // owned
    PhysicWorld* physicWorld = nullptr;  // the battle's world it was built in; not owned
    SceneAmbient* ambient = nullptr;     // owned; the map's ambient sound

    // Builds the map of the asset file `fileName` into `world`: its size from the physics
    // layer, the playable width that size less `playableMargin` (never below 0).
    ScenerySceneMap(SceneMapEnum id, b2Vec2 fixed, const char* fileName, PhysicWorld* world,
                    float playableMargin = 0.0f);
    // The map of `id`'s row of the scenery table, playing its ambient sound once it loaded;
    // `id` must be one of 4 to 11.
    ScenerySceneMap(SceneMapEnum id, PhysicWorld* world);
    // Stops the ambient sound, then deletes the layers (last first), which removes every body the map made from the world.
    ~ScenerySceneMap() override;
    ScenerySceneMap(const ScenerySceneMap&) = delete;
    ScenerySceneMap& operator=(const ScenerySceneMap&) = delete;

    // Whether the file was read as a map; a map that was not has no ground, and the scene
    // should show another one.
    bool IsLoaded() const { return loaded; }

    // Starts the map's looped tracks and preloads its event sounds (replacing any started
    // before); a map without a row of sounds gets a silent ambient.
    void PlayAmbient();

    std::vector<AIPath> GetAIPaths() override;
    std::vector<b2Vec2> GetGroundArea() override;
    // A new world holding a copy of the physics layer's ground body.
    std::unique_ptr<PhysicWorld> CreateClonePhysicWorld() override;
    // Steps the decoration layers' worlds, updates every entity, then the ambient sound; the
    // offset is not used.
    void Update(float offset) override;
    void DrawBackground(GameGraphic* graphic) override;
    void DrawForceground(GameGraphic* graphic) override;

    // The scenery map for `id` (4 to 11) built into `world`, or null for another id.
    static ScenerySceneMap* Create(SceneMapEnum id, PhysicWorld* world);

private:
    bool loaded = false;
};

// One row per scenery map.
struct SceneryMapDef {
    SceneMapEnum id;
    const char* file;
    b2Vec2 fixedPoint;
    float playableMargin;  // taken off the map's width for the playable width
};

// The row of `id`, or null when it is no scenery map.
const SceneryMapDef* FindSceneryMapDef(SceneMapEnum id);

// The eight scenery maps, each built from its row of the table.
class MapGrass : public ScenerySceneMap {
public:
    explicit MapGrass(PhysicWorld* world) : ScenerySceneMap(SCENE_MAP_GRASS, world) {}
};

class MapGate : public ScenerySceneMap {
public:
    explicit MapGate(PhysicWorld* world) : ScenerySceneMap(SCENE_MAP_GATE, world) {}
};

class MapCave : public ScenerySceneMap {
public:
    explicit MapCave(PhysicWorld* world) : ScenerySceneMap(SCENE_MAP_CAVE, world) {}
};

class MapDesert : public ScenerySceneMap {
public:
    explicit MapDesert(PhysicWorld* world) : ScenerySceneMap(SCENE_MAP_DESERT, world) {}
};

class MapGhost : public ScenerySceneMap {
public:
    explicit MapGhost(PhysicWorld* world) : ScenerySceneMap(SCENE_MAP_GHOST, world) {}
};

class MapPirate : public ScenerySceneMap {
public:
    explicit MapPirate(PhysicWorld* world) : ScenerySceneMap(SCENE_MAP_PIRATE, world) {}
};

class MapForest : public ScenerySceneMap {
public:
    explicit MapForest(PhysicWorld* world) : ScenerySceneMap(SCENE_MAP_FOREST, world) {}
};

class MapCity : public ScenerySceneMap {
public:
    explicit MapCity(PhysicWorld* world) : ScenerySceneMap(SCENE_MAP_CITY, world) {}
};
