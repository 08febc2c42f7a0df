/*
 * Keeps a chain of puffs behind a moving point. Update ages the puffs, pulls them along the chain
 * and adds new ones at the back, so the oldest and smallest leads; Draw paints them in that order.
 */
#include "items/magic/AirItemAura.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"
#include "fighters/skills/MagicEffects.h"

#include <algorithm>
#include <cmath>

AirItemAura::AirItemAura() : sprite(RDClothes::MakeSprite("game_images/rdworld/air_particle")) {}

AirItemAura::~AirItemAura() = default;

void AirItemAura::Update(b2Vec2 const& point)
{
    const float ff = MagicEffects::FrameFactor();
    // Runs backwards so that an erase does not shift puffs still to be visited.
    for (size_t k = particles.size(); k-- > 0;) {
        AirParticle& p = particles[k];
        // A puff lives about 23 units, so its alpha reaches only about 0.35.
        p.alpha = std::min(1.0f, p.alpha + 0.015f * ff);
        p.angle -= 0.3f * ff;
        p.size -= 0.6f * ff;
        if (p.size <= 0.0f)
            particles.erase(particles.begin() + static_cast<long>(k));
    }
    if (!particles.empty()) {
        particles[0].position = point;
        // Follows the already moved puff ahead, closing 70 percent of the gap per call.
        for (size_t i = 1; i < particles.size(); ++i)
            particles[i].position += 0.7f * (particles[i - 1].position - particles[i].position);
    }
    spawnTimer += ff;
    if (spawnTimer > 1.9f) {
        spawnTimer -= 2.0f;
        // Keeps only the fraction, so a long frame adds one puff and no backlog: 5.4 becomes 3.4,
        // then 0.4.
        spawnTimer = spawnTimer < 0.0f ? 0.0f : spawnTimer - std::floor(spawnTimer);
        spin -= 0.25f;
        AirParticle p;
        p.position = point;
        p.angle = spin;
        p.size = 14.0f;
        p.alpha = 0.0f;
        particles.push_back(p);
    }
}

void AirItemAura::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr || sprite == nullptr)
        return;
    graphic->PushColor();
    // Copied once, so that one puff's alpha does not carry over into the next.
    const GameColor c = graphic->color;
    for (const AirParticle& p : particles) {
        graphic->SetColor(GameColor(c.r, c.g, c.b, c.a * p.alpha));
        sprite->size.Set(p.size, p.size);
        sprite->position = p.position;
        sprite->angle = p.angle;
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}
