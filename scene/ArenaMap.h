#pragma once

#include "scene/SceneMap.h"

#include <memory>
#include <vector>

class GameSprite;
class b2Body;

// The practice arena as a battle map: ground with its top at y = 0 from wall to wall; on the
// left a low platform with a higher one above it (out of a jump's reach from the ground), on
// the right two platforms with a gap to jump and a higher one above the outer of them. The
// bots get its ledges and walkable outline as from a fighting-map file. It stands in for
// every map whose own class is not built yet, under that map's number.
class ArenaMap : public SceneMap {
public:
    static constexpr float kHalfWidth = 75.0f;  // inner faces of the walls
    static constexpr float kHeight = 60.0f;     // the bots' walkable outline reaches this high
    // The earth reaches 80 below the ground's top, so that the map's frame is centred on the
    // origin as every map's is. A fight on it keeps the view this high above the map's bottom,
    // so that at most 10 units of earth show below the ground.
    static constexpr float kDepth = 80.0f;
    static constexpr float kViewOffset = kDepth - 10.0f;

    // Builds the ground, walls and platforms into `physics` (not owned; must outlive the map).
    ArenaMap(PhysicWorld* physics, SceneMapEnum id);
    // Destroys every body it made.
    ~ArenaMap() override;
    ArenaMap(ArenaMap const&) = delete;
    ArenaMap& operator=(ArenaMap const&) = delete;

    // The ground first, then the platforms from left to right as they are built.
    std::vector<AIPath> GetAIPaths() override;
    // Counter-clockwise: the bots shrink it inward along each edge's normal.
    std::vector<b2Vec2> GetGroundArea() override;
    std::unique_ptr<PhysicWorld> CreateClonePhysicWorld() override;
    void Update(float offset) override;
    // Nothing behind the arena but the scene's background picture.
    void DrawBackground(GameGraphic* graphic) override;
    // Ground, walls and platform slabs.
    void DrawForceground(GameGraphic* graphic) override;

private:
    PhysicWorld* physics;
    std::vector<b2Body*> bodies;
    // A white pixel stretched over each piece, tinted when drawn.
    std::unique_ptr<GameSprite> plain;
};
