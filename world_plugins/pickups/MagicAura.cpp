/*
 * Animates particles that are born on a ring, drift to a moving centre and fade there. Start
 * resets the run, Update emits, moves and removes particles, and Draw paints them. Update clears
 * `active` when the last particle is gone or the level reaches 0, which tells the owner that the
 * gathering is over.
 */
#include "world_plugins/pickups/MagicAura.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDClothes.h"

#include <cmath>

MagicAura::MagicAura() : sprite(RDClothes::MakeSprite("game_images/rdworld/particle"))
{
    if (sprite != nullptr)
        sprite->size.Set(2.5f, 2.5f);
}

MagicAura::~MagicAura() {}

void MagicAura::Start(b2Vec2 at)
{
    particles.clear();
    level = 1.0f;
    toEmit = 45;
    active = true;
    centre = at;
}

void MagicAura::Update(b2Vec2 at)
{
    if (!active)
        return;
    const float ff = GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
    emitTimer -= ff;
    // At most one particle is born per call; factor 0.5 gives roughly one every second call.
    if (emitTimer <= 0.0f && toEmit > 0) {
        emitTimer += 1.0f;
        --toEmit;
        const float phi = GameRandom(0.0f, 6.2832f);
        const float r = GameRandom(15.0f, 20.0f);
        Particle p;
        p.position = at + r * b2Vec2(std::cos(phi), std::sin(phi));
        particles.push_back(p);
    }
    const b2Vec2 moved = at - centre;
    for (size_t i = particles.size(); i-- > 0;) {
        Particle& p = particles[i];
        b2Vec2 inward = at - p.position;
        const float d = inward.Length();
        // Beyond 7.5 units a particle brightens, inside it dims. At 0.75 units per frame unit the
        // last 7.5 take ten, just the time alpha needs to fall from 1 to 0, so it vanishes near
        // the centre.
        p.alpha += (d >= 7.5f ? 0.1f : -0.1f) * ff;
        if (d >= b2_epsilon)
            inward *= 1.0f / d;
        p.position += moved + 0.75f * ff * inward;
        if (p.alpha > 1.0f)
            p.alpha = 1.0f;
        if (p.alpha <= 0.0f)
            particles.erase(particles.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Stored after the particles have moved, because `moved` needs the previous centre.
    centre = at;
    level -= 0.01f * ff;
    if (level <= 0.0f || (toEmit == 0 && particles.empty()))
        active = false;
}

void MagicAura::Draw(GameGraphic* graphic)
{
    if (sprite == nullptr)
        return;
    const GameColor colour = graphic->color;
    for (size_t i = particles.size(); i-- > 0;) {
        graphic->PushColor();
        graphic->SetColor(GameColor(colour.r, colour.g, colour.b, particles[i].alpha * level));
        sprite->position = particles[i].position;
        sprite->Draw(graphic);
        graphic->PopColor();
    }
}
