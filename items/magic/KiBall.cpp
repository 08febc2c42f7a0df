/*
 * Shows one ball sprite in three phases: flickering by noise, charging by tween and bursting.
 * Update chooses the size and opacity from the fired and exploding flags, and Draw multiplies in
 * alpha. Charge sets fired itself, while exploding is set from outside; the fade it starts ends in
 * alive turning false, after which both Update and Draw do nothing.
 */
#include "items/magic/KiBall.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "fighters/body/RDClothes.h"
#include "fighters/skills/MagicEffects.h"

#include <algorithm>
#include <memory>

KiBall::KiBall(b2Vec2 position, float ballSize)
    : actions(std::make_unique<GameActionManager>()),
      sprite(RDClothes::MakeSprite("game_images/rdworld/ki_ball")),
      size(ballSize)
{
    if (sprite != nullptr) {
        sprite->position = position;
        sprite->size.Set(size, size);
    }
}

KiBall::~KiBall() = default;

void KiBall::Charge()
{
    fired = true;
    ActionItemDef def;
    def.curve = 1;
    def.power = 2;
    def.duration = 8.0f;
    def.repeat = 1;
    def.startValue = size;
    def.endValue = 8.0f;
    // This tween drives the size that Update copies to the sprite once fired is set.
    actions->AddAction(size, def, this);
    if (sprite != nullptr) {
        // The sprite's opacity is rewritten by every update; this tween only marks the charge.
        def.startValue = sprite->opacity;
        def.endValue = 0.6f;
        chargeAction = actions->AddAction(sprite->opacity, def, this);
    }
}

void KiBall::Update(b2Vec2 const& point)
{
    if (!alive || sprite == nullptr)
        return;
    sprite->position = point;
    if (fired) {
        sprite->size.Set(size, size);
        sprite->opacity = alpha;
    } else {
        const float t = noiseTime;
        noiseTime += MagicEffects::FrameFactor() * WORLD_SPEED_RATIO;
        const float e = MagicEffects::ValueNoise(t);
        sprite->size.Set(size + e, size + e);
        // The same noise value widens and dims the ball: at 0.5 it is 0.5 wider and 0.15 fainter.
        sprite->opacity = alpha - 0.3f * e;
    }
    // Must come after the branch above, since the burst replaces the size set there.
    if (exploding) {
        if (alpha > 0.0f) {
            // Part of the fade ignores the world speed, so a burst still ends in slow motion. With
            // both factors at 1, alpha falls by 0.09, from 0.6 to 0.51, and the side becomes 39.2.
            alpha = std::max(0.0f, alpha - MagicEffects::FrameFactor() * (0.05f * WORLD_SPEED_RATIO + 0.04f));
            const float side = (1.0f - alpha) * 80.0f;
            sprite->size.Set(side, side);
        }
        if (alpha <= 0.0f)
            alive = false;
    }
}

void KiBall::Draw(GameGraphic* graphic)
{
    if (!alive || graphic == nullptr || sprite == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, graphic->color.a * alpha));
    sprite->Draw(graphic);
    graphic->PopColor();
}

void KiBall::DidFinishAction(int actionId)
{
    // The size tween reports here too; its id differs and is ignored.
    if (actionId == chargeAction)
        chargeAction = 0;
}

void KiBall::ActionStateChange(int actionId, float value)
{
    (void)actionId;
    (void)value;
}
