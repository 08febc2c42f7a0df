#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "scene/SceneMap.h"

#include <initializer_list>
#include <memory>

class GameActionManager;
class GameSprite;
class b2Body;

// What the four space-ship maps share: a fight on the deck of a ship flying upward, its
// static bodies in the battle's physics world, its ship picture, and a copy of its bodies
// for slow motion. Each map builds its own bodies; this base destroys the ones it is told of.
class SpaceShipMap : public SceneMap, public ActionItemDelegate {
public:
    // `physics` (not owned) must outlive the map.
    explicit SpaceShipMap(PhysicWorld* physics);
    // Deletes the action manager and the ship sprite; each map destroys its bodies first.
    ~SpaceShipMap() override;
    SpaceShipMap(SpaceShipMap const&) = delete;
    SpaceShipMap& operator=(SpaceShipMap const&) = delete;

    bool IsSpaceMap() override { return true; }
    // Keeps the value.
    void Update(float value) override;
    void DrawBackground(GameGraphic* graphic) override;
    // The ship picture.
    void DrawForceground(GameGraphic* graphic) override;

    std::unique_ptr<GameActionManager> actionManager;  // nothing runs on it
    float updateValue = 0.0f;                    // the last value given to Update
    PhysicWorld* physicWorld = nullptr;          // the battle's; not owned
    GameSprite* shipSprite = nullptr;            // owned

protected:
    // The ship picture `name` drawn `width` wide (its own height kept), anchored at `anchor`
    // on the fixed point.
    void MakeShipSprite(char const* name, float width, b2Vec2 anchor);
    // The walls, ceiling and floor around the map's frame, in the battle's world.
    b2Body* CreateBounderBody();
    // A new world holding copies of `bodies` (nulls skipped); the caller owns it.
    static std::unique_ptr<PhysicWorld> CloneWorld(std::initializer_list<b2Body*> bodies);
    // Destroys the body in the battle's world and forgets it.
    void DestroyBody(b2Body*& body);
};
