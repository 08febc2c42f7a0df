/*
 * Makes, times, moves and draws falling drops in vectors that the callers own, keeping no state
 * here. Drip tells a source when to ask MakeDrop for a drop; Step and Draw then work on the whole
 * vector.
 */
#include "world_plugins/dismemberment/StructBlood.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/physics/FrameClock.h"

#include <cmath>

namespace blood_drops {

StructBlood MakeDrop(b2Vec2 const& at)
{
    StructBlood drop;
    drop.life = 1.0f;
    drop.position = at;
    drop.velocity.Set(GameRandom() * 0.14f - 0.07f, 0.2f);
    drop.angle = 0.0f;
    drop.scale = GameRandom() * 0.10000001f + 0.2f;
    return drop;
}

bool Drip(float& life, float& timer)
{
    const float dt = FrameClock::FrameFactor() * WORLD_SPEED_RATIO;
    life -= dt;
    timer -= dt;
    if (timer > 0.0f)
        return false;
    // The timer is set afresh rather than added to, so even a very long frame yields one drop.
    timer = GameRandom() * 5.0f + 5.0f;
    return true;
}

void Step(std::vector<StructBlood>& drops)
{
    const float d = FrameClock::FrameFactor() * WORLD_SPEED_RATIO;
    for (size_t i = drops.size(); i-- > 0;) {
        StructBlood& drop = drops[i];
        drop.life -= d * 0.025f;
        if (drop.life <= 0.0f) {
            drops.erase(drops.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        drop.position += d * drop.velocity;
        // The added quarter turn leaves the picture unturned when the drop falls straight down:
        // -1.5708 + 1.5708 = 0.
        drop.angle = std::atan2(drop.velocity.y, drop.velocity.x) + 1.5708f;
        // At d = 1 the starting 0.2 is used up after 20 steps, so a drop rises for about half its
        // life.
        drop.velocity.y -= 0.01f * d;
    }
}

void Draw(GameGraphic* graphic, GameSprite* sprite, std::vector<StructBlood> const& drops)
{
    if (graphic == nullptr || sprite == nullptr)
        return;
    graphic->PushColor();
    for (const StructBlood& drop : drops) {
        graphic->SetColor(GameColor(1.0f, 0.0f, 0.0f, drop.life));
        sprite->position = drop.position;
        sprite->angle = drop.angle;
        sprite->size = drop.scale * sprite->naturalSize;
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}

}  // namespace blood_drops
