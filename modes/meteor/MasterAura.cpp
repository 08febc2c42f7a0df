/*
 * Draws a cloud of particles that is drawn in towards a moving point. Update stores the point and
 * adds particles; Draw moves, ages and removes them before painting, so it must run once per frame
 * as well, after Update.
 */
#include "modes/meteor/MasterAura.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "modes/shared/ArcadeSupport.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSpawnGap = 3.0f;
constexpr float kInnerRadius = 7.5f;  // particles fade inside it and brighten outside
constexpr float kDrift = 0.25f;       // world units per frame unit

}  // namespace

MasterAura::MasterAura() : sprite(arcade::MakeSprite("game_images/rdworld/particle")) { sprite->size.Set(2.5f, 2.5f); }

MasterAura::~MasterAura() = default;

void MasterAura::Update(b2Vec2 const& point)
{
    spawnClock -= arcade::FrameFactor();
    centre = point;
    // At most one particle is born per update, however long the frame; the clock starts at 0, so
    // the first normal frame makes one.
    if (spawnClock < 0.0f) {
        spawnClock = kSpawnGap;
        const float a = GameRandom(0.0f, 6.2832f);
        const float r = 15.0f + 5.0f * GameRandom();
        particles.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0.0f});
    }
}

void MasterAura::Draw(GameGraphic* graphic)
{
    const float ff = arcade::FrameFactor();
    // Runs backwards so that an erase does not shift particles still to be visited.
    for (size_t i = particles.size(); i-- > 0;) {
        Particle& p = particles[i];
        b2Vec2 inward(centre.x - p.x, centre.y - p.y);
        const float d = inward.Length();
        // Changes by 0.1 per draw, whatever the frame length: full after ten draws, gone about ten
        // after coming within 7.5 units.
        p.life = std::min(1.0f, p.life + (d < kInnerRadius ? -0.1f : 0.1f));
        // At the centre itself there is no direction, and dividing by d would fail.
        if (d > b2_epsilon) {
            inward *= kDrift * ff / d;
            p.x += inward.x;
            p.y += inward.y;
        }
        if (p.life <= 0.0f)
            particles.erase(particles.begin() + static_cast<std::ptrdiff_t>(i));
    }
    graphic->PushColor();
    const GameColor base = graphic->color;
    for (Particle const& p : particles) {
        graphic->SetColor(GameColor(base.r, base.g, base.b, 0.4f * p.life));
        sprite->position.Set(p.x, p.y);
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}
