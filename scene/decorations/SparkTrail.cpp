/*
 * Keeps a pool of drifting, fading sparks that its user advances with Step and shows with Draw.
 * Faded sparks stay in the vector as free slots, so it grows only when no slot is free.
 * HasLiveSpark tells when the last one has gone out.
 */
#include "scene/decorations/SparkTrail.h"

#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "scene/decorations/SpaceBand.h"

namespace {

constexpr float kEmitInterval = 2.0f;
constexpr float kDrift = 0.1f;

}  // namespace

void SparkTrail::Step(float step, bool emitting, b2Vec2 at, float angle)
{
    emitTimer -= step;
    if (emitTimer <= 0.0f && emitting) {
        // Adding the interval keeps the overshoot: a timer of 0.5 stepped by 1 falls to -0.5 and
        // restarts at 1.5, not 2.
        emitTimer += kEmitInterval;
        SparkParticle spark{1.0f, GameRandom(0.015f, 0.02f), angle, at,
                            b2Vec2(GameRandom(-kDrift, kDrift), GameRandom(-kDrift, kDrift))};
        bool reused = false;
        for (SparkParticle& old : particles) {
            if (old.life <= 0.0f) {
                old = spark;
                reused = true;
                break;
            }
        }
        if (!reused)
            particles.push_back(spark);
    }
    for (SparkParticle& spark : particles) {
        spark.position += step * spark.velocity;
        // At 0.015 to 0.02 per unit a spark lasts 50 to 67 frame units.
        spark.life -= spark.fadeRate * step;
    }
}

bool SparkTrail::HasLiveSpark() const
{
    for (SparkParticle const& spark : particles) {
        if (spark.life > 0.0f)
            return true;
    }
    return false;
}

void SparkTrail::Draw(GameGraphic* graphic, GameSprite* sprite, GameColor const& colour, float alpha, float size) const
{
    for (SparkParticle const& spark : particles) {
        // A faded spark waits to be reused; its life is 0 or below and it would draw inside out.
        if (spark.life <= 0.0f)
            continue;
        const float side = (0.9f * spark.life + 0.1f) * 0.6f * size;
        sprite->position = spark.position;
        sprite->angle = spark.angle;
        sprite->size.Set(side, side);
        SpaceDrawTinted(graphic, sprite, colour, alpha * spark.life);
    }
}
