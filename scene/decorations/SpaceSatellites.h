#pragma once

#include "app/graphics/GameColor.h"
#include "app/ui/ActionItemDelegate.h"
#include "scene/decorations/RocketPicture.h"
#include "scene/decorations/SpacePassers.h"

#include <box2d/b2_math.h>

#include <vector>

class GameActionManager;
class GameGraphic;
class GameSprite;

// A small craft crossing the band; it dies once it is out on the far side.
class SpaceSatellite : public ActionItemDelegate {
public:
    SpaceSatellite(b2Vec2 position, b2Vec2 velocity, float bandWidth);
    ~SpaceSatellite() override = default;
    SpaceSatellite(SpaceSatellite const&) = delete;
    SpaceSatellite& operator=(SpaceSatellite const&) = delete;

    // Moves one frame at the game speed.
    virtual void Update() = 0;
    virtual void Draw(GameGraphic* graphic) = 0;

    bool alive = true;
    b2Vec2 position;
    GameColor color;
    float bandWidth;  // W
    b2Vec2 velocity;  // world units per frame unit

protected:
    // Moves, and dies once out of the band with the given extent along the way.
    void Move(float extent);
};

// A spaceship picture facing its way, kept upright when it flies left.
class SpaceSatellite1 : public SpaceSatellite {
public:
    SpaceSatellite1(b2Vec2 position, b2Vec2 velocity, float bandWidth);
    ~SpaceSatellite1() override;

    void Update() override;
    void Draw(GameGraphic* graphic) override;

    GameSprite* sprite;  // one of "game_images/scene/spaceship0" to "3"; owned
};

// A rocket flying nose first with its flickering flame.
class SpaceSatellite2 : public SpaceSatellite {
public:
    SpaceSatellite2(b2Vec2 position, b2Vec2 velocity, float bandWidth);
    ~SpaceSatellite2() override;

    void Update() override;
    void Draw(GameGraphic* graphic) override;

    GameActionManager* actionManager;  // owned; runs the flame's flicker
    RocketPicture rocket;
    float angle;  // 0 points up
};

// Now and then a satellite or a rocket (one in five, twice as fast) crosses the band.
class SpaceSatellites : public SpacePasserList<SpaceSatellite> {
public:
    SpaceSatellites();

    // Once a frame with the scene's flight distance.
    void Update(float flight);
    // One more, entering now.
    void SpawShip(float flight);
};
