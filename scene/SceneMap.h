#pragma once

#include "fighters/control/AIPath.h"
#include "scene/SceneMapEnum.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameGraphic;
class PhysicWorld;

// The ground a fight stands on. The battle scene holds exactly one map at a time, builds it
// when the map changes and deletes it through this interface; the map removes from the
// battle's physics world every body it made. Drawing comes in two passes: the background
// before the scene's messages and the mode's pre-layer, the foreground after them; fighters,
// items and ships are drawn after both.
class SceneMap {
public:
    SceneMapEnum mapId = SCENE_MAP_FLAT_SHIP;
    float playableWidth = 0.0f;        // centred on x = 0: where fighters are placed, ships land
    b2Vec2 fixedPoint{0.0f, 0.0f};     // reference point: player placement, fireworks
    // Full width and height, world units, centred on the origin like the camera's limits. A map
    // that could not be built (its file missing or broken) leaves a component at 0: the scene
    // then deletes it and builds map 0 in its place.
    b2Vec2 mapSize{0.0f, 0.0f};

    virtual ~SceneMap() = default;

    // Whether this is one of the space-ship maps (the scene then flies and floats).
    virtual bool IsSpaceMap() { return false; }
    // The ledges the bots walk, with their links; empty for maps without paths.
    virtual std::vector<AIPath> GetAIPaths() { return {}; }
    // The outline of the ground the bots keep inside, counter-clockwise; empty if none.
    virtual std::vector<b2Vec2> GetGroundArea() { return {}; }
    // A new physics world holding a copy of the map's ground, for slow motion's speed
    // force.
    virtual std::unique_ptr<PhysicWorld> CreateClonePhysicWorld() = 0;
    // Once per frame while the game runs; `offset` is the scene's flight offset.
    virtual void Update(float offset) = 0;
    // Everything behind the fighters that comes before the scene's messages.
    virtual void DrawBackground(GameGraphic* graphic) = 0;
    // Everything drawn after the messages and the mode's pre-layer.
    virtual void DrawForceground(GameGraphic* graphic) = 0;
};
