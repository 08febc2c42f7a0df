#pragma once

#include "app/ui/GameRandom.h"
#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameColor.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"
#include "fighters/physics/FrameClock.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

// A burst of smoke puffs: built inactive and empty in an orange tint; the owner sets
// `active` and `centre`, then seeds it with InitParticles, and ends its burst once `active`
// has turned false. Kept in this header so that items, which are built before the world
// plug-ins, can use it without linking them.
class RDExploreEffect {
public:
    struct Particle {
        float life = 1.0f;
        float rotation = 0.0f;  // radians
        b2Vec2 position{0.0f, 0.0f};
        b2Vec2 velocity{0.0f, 0.0f};  // world units per update, not per frame unit
    };

    std::unique_ptr<GameSprite> sprite;  // "smoke"
    bool active = false;
    b2Vec2 centre{0.0f, 0.0f};
    GameColor colour{1.0f, 0.5f, 0.07f, 1.0f};
    std::vector<Particle> particles;  // spent ones stay, skipped

    RDExploreEffect() : sprite(RDClothes::MakeSprite("game_images/rdworld/smoke")) {}
    ~RDExploreEffect() = default;
    RDExploreEffect(const RDExploreEffect&) = delete;
    RDExploreEffect& operator=(const RDExploreEffect&) = delete;

    // Appends round(6 x scale) puffs spread evenly round the centre, 0.5 from it, flying
    // outwards at 0.7 per update. Neither clears the list nor sets `active`.
    void InitParticles(float scale)
    {
        const int n = static_cast<int>(std::lround(6.0f * scale));
        for (int i = 0; i < n; ++i) {
            const float step = 6.2832f / static_cast<float>(n);
            const float a = step * static_cast<float>(i) + step * Random01();
            const b2Vec2 u(std::cos(a), std::sin(a));
            Particle p;
            p.position = centre + 0.5f * u;
            p.velocity = 0.7f * u;
            p.rotation = 6.2832f * Random01() - 3.1416f;
            p.life = 1.0f;
            particles.push_back(p);
        }
    }

    // Moves, slows and fades the live puffs; inactive once none lives. The travel is per
    // call, so a burst spreads as far at any frame rate and speed; the fading follows both.
    // Returns the burst itself.
    RDExploreEffect* Update()
    {
        if (!active)
            return this;
        const float ff = FrameClock::FrameFactor();
        bool visible = false;
        for (Particle& p : particles) {
            if (p.life <= 0.0f)
                continue;
            p.position += p.velocity;
            p.velocity *= 0.9f;
            p.life -= ff * (0.025f * WORLD_SPEED_RATIO + 0.02f) * (p.life > 0.2f ? 0.7f : 0.3f);
            visible = visible || p.life > 0.0f;
        }
        active = visible;
        return this;
    }

    // The visible puffs, growing as they fade; nothing while inactive.
    void Draw(GameGraphic* graphic)
    {
        if (!active || graphic == nullptr || sprite == nullptr)
            return;
        graphic->PushColor();
        for (const Particle& p : particles) {
            if (p.life <= 0.0f)
                continue;
            const float k = std::min(1.5f * p.life, 1.0f);
            graphic->SetColor(GameColor(colour.r * k, colour.g * k, colour.b * k, 0.5f * k));
            const float side = 30.0f - 25.0f * p.life;
            sprite->size.Set(side, side);
            sprite->position = p.position;
            sprite->angle = p.rotation;
            sprite->Draw(graphic);
        }
        graphic->PopColor();
    }

private:
    static float Random01() { return GameRandom(); }
};
