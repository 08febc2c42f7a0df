#pragma once

#include "app/graphics/GameColor.h"
#include "app/ui/ActionItemDelegate.h"
#include "scene/decorations/SpacePassers.h"
#include "scene/decorations/SparkTrail.h"

#include <box2d/b2_math.h>

#include <vector>

class GameActionManager;
class GameGraphic;
class GameSprite;

// A spinning rock that streaks across the band on a path bending downwards, trailing sparks.
// Once past the band it stops sparking and goes when its last spark has faded.
class SpaceMeteor : public ActionItemDelegate {
public:
    SpaceMeteor(b2Vec2 position, b2Vec2 velocity, float bandWidth);
    ~SpaceMeteor() override;
    SpaceMeteor(SpaceMeteor const&) = delete;
    SpaceMeteor& operator=(SpaceMeteor const&) = delete;

    // One frame at the game speed: the sag, the trail, the move.
    void Update();
    // The sparks: one every 2 frames while in the band, all drifting and fading.
    void UpdateParticle();
    // The trail, then the rock over it.
    void Draw(GameGraphic* graphic);
    using ActionItemDelegate::ActionStateChange;

    bool alive = true;
    bool gone = false;  // past the band
    GameSprite* sprite;                // "game_images/scene/meteor0" or "1"; owned
    GameActionManager* actionManager;  // owned; freezes while paused
    int spinAction = 0;
    b2Vec2 position;
    float size;
    float angle = 0.0f;  // tweened
    SparkTrail trail;
    // The rock is drawn, and sparks, this far below its position; the sag grows ever faster.
    float sag = 0.0f;
    float sagSpeed = 0.0f;
    GameColor color;
    float bandWidth;  // W
    b2Vec2 velocity;
};

// Now and then a meteor streaks across the band, a little higher than the other passers-by.
class SpaceMeteors : public SpacePasserList<SpaceMeteor> {
public:
    SpaceMeteors();

    void Update(float flight);
    void SpawMeteor(float flight);
};
