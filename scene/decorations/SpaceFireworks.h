#pragma once

#include "app/graphics/GameColor.h"
#include "app/ui/ActionItemDelegate.h"
#include "scene/decorations/RocketPicture.h"
#include "scene/decorations/SpaceBand.h"
#include "scene/decorations/SparkTrail.h"

#include <box2d/b2_math.h>

#include <vector>

class GameActionManager;
class GameGraphic;
class GameSprite;

// The rocket that rises through the sky when a win is celebrated: 600 frames from its start
// to its end at the game speed, fading over the last 60.
class CongratShip : public ActionItemDelegate {
public:
    static constexpr float kFlightTime = 600.0f;
    static constexpr float kFadeTime = 60.0f;

    CongratShip(b2Vec2 from, b2Vec2 to);
    ~CongratShip() override;
    CongratShip(CongratShip const&) = delete;
    CongratShip& operator=(CongratShip const&) = delete;

    void Draw(GameGraphic* graphic);
    // The end of the fade: the ship is gone.
    void DidFinishAction(int id) override;
    using ActionItemDelegate::ActionStateChange;

    GameActionManager* actionManager;  // owned; freezes while paused
    RocketPicture rocket;
    int fadeAction = 0;
    b2Vec2 position;  // tweened
    float angle;      // 0 points up
    GameColor color;  // alpha tweened
    bool alive = true;
};

// One of the sparkling fireworks that fly in a V beside the congratulation ship.
class SpaceFirework : public ActionItemDelegate {
public:
    static constexpr float kSize = 5.0f;

    SpaceFirework(b2Vec2 from, b2Vec2 to);
    ~SpaceFirework() override;
    SpaceFirework(SpaceFirework const&) = delete;
    SpaceFirework& operator=(SpaceFirework const&) = delete;

    // One frame of its trail of sparks.
    void UpdateParticle();
    // The trail, then the firework over it.
    void Draw(GameGraphic* graphic);
    void DidFinishAction(int id) override;
    using ActionItemDelegate::ActionStateChange;

    GameSprite* sprite;                // owned
    GameActionManager* actionManager;  // owned
    int fadeAction = 0;
    b2Vec2 position;  // tweened
    float angle = 0.0f;  // tweened
    SparkTrail trail;
    GameColor color;
    float fade = 1.0f;  // tweened
    bool alive = true;
};

// The congratulation ships and their fireworks in flight coordinates.
class SpaceFireworks {
public:
    SpaceFireworks() = default;
    ~SpaceFireworks();
    SpaceFireworks(SpaceFireworks const&) = delete;
    SpaceFireworks& operator=(SpaceFireworks const&) = delete;

    // A new band; every ship and firework of the old map goes.
    void SetSceneInfo(float width, float height, float base);
    // Once a frame: keeps the flight, drops what has faded, runs the trails.
    void Update(float flight);
    // A ship rising through the band at `x`, with three fireworks on each side lower and
    // lower outwards.
    void SpawFirework(float x);

    std::vector<CongratShip*> ships;      // owned
    std::vector<SpaceFirework*> fireworks;  // owned
    SpaceBand band;
    float flight = 0.0f;  // the flight distance last passed to Update

private:
    void Clear();
};
