#pragma once

#include "fighters/control/AIPath.h"
#include "fighters/physics/Geometry.h"

#include <box2d/b2_math.h>

#include <vector>

class GameGraphic;
class MapBudget;
class MaskEntity;
class MaskLayer;
class PhysicWorld;
class SceneEntity;
class b2Body;

// One built layer of a scenery map: its static ground body, its entities, its AI paths and
// the outline of its fighting space. The physics layer lives in the battle's world; every
// other layer has a world of its own.
class EntityLayer {
public:
    PhysicWorld* ownWorld = nullptr;      // owned; null for the physics layer
    b2Body* layerBody = nullptr;          // the static ground body, in the layer's world
    std::vector<SceneEntity*> entities;   // owned, in the order of their masks
    std::vector<AIPath> aiPaths;
    std::vector<b2Vec2> groundArea;
    b2Vec2 size{0.0f, 0.0f};
    bool isPhysicsLayer = false;
    // Every body this layer made: its ground body and the bodies of its masks. Joint masks
    // join only these.
    std::vector<b2Body*> mapBodies;
    // Bodies no entity holds (mask types 8, 26, 27): the layer destroys them.
    std::vector<b2Body*> ownBodies;

    // Builds the layer from the loader's record into `world` (the battle's world for the
    // physics layer). The record's masks are used, not taken. With a budget (the map's), ground
    // shapes and masks past its limits are left out, each with a message.
    EntityLayer(MaskLayer* maskLayer, PhysicWorld* world, MapBudget* budget = nullptr);
    // Deletes the entities last first, destroys the bodies it holds and its ground body,
    // then deletes its own world.
    ~EntityLayer();
    EntityLayer(const EntityLayer&) = delete;
    EntityLayer& operator=(const EntityLayer&) = delete;

    // Makes the entities of the masks in file order in `world` (the layer's); sliding joints
    // (type 15) run last.
    void BuildEntities(const std::vector<MaskEntity*>& masks, PhysicWorld* world);
    // Steps the own world, if any, then updates the entities in order.
    void Update();
    // Draws the entities in order with the camera as it is.
    void Draw(GameGraphic* graphic);

    // The outline of the fighting space: the last ground line (type 4) cut at the inner
    // faces of the outermost wall boxes, then the two ceiling corners. Empty without shapes.
    static std::vector<b2Vec2> FindGroundArea(const std::vector<Geometry>& geometries);

private:
    PhysicWorld* world = nullptr;  // the layer's world; not owned here (see ownWorld)
    MapBudget* budget = nullptr;   // not owned; null while nothing bounds the layer
    // One mask's entity; the bodies it made join mapBodies (and ownBodies when no entity holds them).
    void Generate(MaskEntity* mask, PhysicWorld* layerWorld);
};
