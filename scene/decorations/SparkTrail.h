#pragma once

#include "app/graphics/GameColor.h"

#include <box2d/b2_math.h>

#include <vector>

class GameGraphic;
class GameSprite;

// One spark of a trail: it drifts and fades from life 1 to 0, drawn smaller as it fades.
struct SparkParticle {
    float life;
    float fadeRate;  // life lost per frame unit
    float angle;
    b2Vec2 position;
    b2Vec2 velocity;
};

using StructFireworkParticle = SparkParticle;
using StructMeteorParticle = SparkParticle;

// The sparks a firework or a meteor leaves behind: one every 2 frame units while emitting,
// each taking the place of a faded one when there is one.
class SparkTrail {
public:
    // Counts the emit timer down by `step`; when it is due and `emitting`, one spark at `at`
    // with `angle`. Then every spark drifts and fades by `step`.
    void Step(float step, bool emitting, b2Vec2 at, float angle);
    // Whether some spark still shows.
    bool HasLiveSpark() const;
    // Every spark still showing as `sprite`, square, (0.9 life + 0.1) x 0.6 x `size` wide, in
    // the colour at `alpha` x its life.
    void Draw(GameGraphic* graphic, GameSprite* sprite, GameColor const& colour, float alpha, float size) const;

    std::vector<SparkParticle> particles;
    float emitTimer = 0.0f;
};
