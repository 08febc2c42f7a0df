/*
 * Animates the puff left where something vanishes. StartEffect fills the particles and one smoke
 * puff with random values, Update moves and fades them, and Draw paints them through two sprites
 * borrowed from the owner. The active flag ties these together: StartEffect sets it, Update clears
 * it once the last particle is spent, and without it Update and Draw do nothing. The smoke has no
 * say in that flag.
 */
#include "world_plugins/dismemberment/RDDisapearEffect.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/physics/FrameClock.h"

#include <cmath>

namespace {

b2Vec2 Direction(float angle) { return b2Vec2(std::cos(angle), std::sin(angle)); }

}  // namespace

RDDisapearEffect::RDDisapearEffect(GameSprite* particle, GameSprite* smoke) : particleSprite(particle), smokeSprite(smoke)
{
}

void RDDisapearEffect::StartEffect(b2Vec2 at)
{
    active = true;
    centre = at;
    // Each particle leaves within +-60 degrees of its own sixth of the circle.
    float b = GameRandom() * 6.2832f - 3.1416f;
    for (DisapearParticle& p : particles) {
        p.life = 1.0f;
        p.fadeRate = 0.01f;
        p.position = at;
        p.scale = 0.2f + GameRandom() * 0.2f;
        const float direction = b + GameRandom() * 2.0944f - 1.0472f;
        const float speed = 0.2f + GameRandom() * 0.40000004f;
        p.velocity = speed * Direction(direction);
        p.pullTimer = 30.0f + GameRandom() * 20.0f;
        // The first pull points into the half circle from 0 to pi; later ones, set in Update, may
        // point anywhere.
        p.pull = 0.02f * Direction(GameRandom() * 3.1416f);
        b += 1.0472f;
    }
    smokeAlpha = 0.8f;
    smokePosition = at;
    smokeAngle = GameRandom() * 6.2832f - 3.1416f;
    smokeScale = 0.4f;
}

void RDDisapearEffect::Update()
{
    if (!active)
        return;
    const float f = FrameClock::FrameFactor();
    const float w = WORLD_SPEED_RATIO;
    bool alive = false;
    for (DisapearParticle& p : particles) {
        if (p.life <= 0.0f)
            continue;
        p.position += (w * f) * p.velocity;
        // The pull only bends the course, and less so as life runs out. Speed is worked out apart,
        // losing 0.03 per frame unit down to a floor of 0.05: at normal speed 0.5 becomes 0.47
        // after one unit.
        b2Vec2 heading = p.velocity + p.life * p.pull;
        const float speed = std::fmax(p.velocity.Length() - 0.03f * w * f, 0.05f);
        const float length = heading.Length();
        if (length >= 1.1920929e-7f)
            heading *= 1.0f / length;
        p.velocity = speed * heading;
        p.pullTimer -= f * w;
        if (p.pullTimer <= 0.0f) {
            p.pullTimer = 30.0f + GameRandom() * 20.0f;
            p.pull = 0.02f * Direction(GameRandom() * 6.2832f - 3.1416f);
        }
        p.life -= f * w * p.fadeRate;
        alive = alive || p.life > 0.0f;
    }
    active = alive;
    if (smokeAlpha > 0.0f) {
        // At a speed ratio of 1 this is 0.01 per frame unit: alpha 0.8 is gone after about 80
        // units, with the scale grown from 0.4 to 1.2, while a particle lasts about 100.
        const float d = f * (0.008f * w + 0.002f);
        smokeScale += d;
        smokeAlpha -= d;
    }
}

void RDDisapearEffect::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr)
        return;
    const float a = graphic->color.a;
    graphic->PushColor();
    if (particleSprite != nullptr) {
        for (const DisapearParticle& p : particles) {
            if (p.life <= 0.0f)
                continue;
            graphic->SetColor(GameColor(0.2f, 0.2f, 0.2f, a * p.life * 0.6f));
            particleSprite->size = p.scale * particleSprite->naturalSize;
            particleSprite->position = p.position;
            particleSprite->angle = 0.0f;
            particleSprite->Draw(graphic);
        }
    }
    if (smokeSprite != nullptr && smokeAlpha > 0.0f) {
        graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, a * smokeAlpha * 0.5f));
        smokeSprite->size = smokeScale * smokeSprite->naturalSize;
        smokeSprite->position = smokePosition;
        smokeSprite->angle = smokeAngle;
        smokeSprite->Draw(graphic);
    }
    graphic->PopColor();
}
