/*
 * Turns hits and blocks into short-lived black ring sprites. The two hit handlers only choose a
 * place and a scale and hand both to AddSmack, which appends to the sprite list. Update ages that
 * list and removes what has faded out, and Draw shows what is left.
 */
#include "world_plugins/hit/RDWPSmackEffect.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDClothes.h"
#include "fighters/held/RDItem.h"
#include "fighters/held/RDItemTypeEnum.h"
#include "fighters/physics/FrameClock.h"

#include <box2d/box2d.h>

#include <cstdlib>
#include <utility>

RDWPSmackEffect::RDWPSmackEffect() = default;
RDWPSmackEffect::~RDWPSmackEffect() = default;

void RDWPSmackEffect::AddSmack(b2Vec2 const& position, float scale)
{
    std::unique_ptr<GameSprite> sprite = RDClothes::MakeSprite("game_images/rdworld/shockwave");
    if (sprite == nullptr)
        return;
    sprite->position = position;
    // A tilt of up to 36 degrees either way, with the height below at 0.5 to 0.8 of the width.
    sprite->angle = GameRandom() * 1.25664f - 0.62832f;
    if (std::rand() % 2 == 0)
        sprite->flip = FLIP_VERTICAL;
    const float width = (GameRandom() * 10.0f + 15.0f) * scale;
    sprite->size.Set(width, width * (GameRandom() * 0.3f + 0.5f));
    sprite->opacity = 1.0f;
    sprites.push_back(std::move(sprite));
}

void RDWPSmackEffect::RagdollBeAttacked(Ragdoll* /*victim*/, b2Body* body, float /*damage*/,
                                        b2Vec2 const& /*direction*/, HitType type, void* source)
{
    if (body == nullptr)
        return;
    const b2Vec2 at = body->GetPosition();
    if (type == HIT_NORMAL)
        AddSmack(at, 1.0f);
    else if (type == HIT_STRONG)
        AddSmack(at, 1.5f);
    else if (type == HIT_ITEM && source != nullptr && static_cast<RDItem*>(source)->itemType == ITEM_GLOVE)
        AddSmack(at, 1.5f);
}

void RDWPSmackEffect::RagdollBeBlocked(Ragdoll* /*defender*/, Ragdoll* /*attacker*/, b2Vec2 const& point)
{
    AddSmack(point, 1.0f);
}

void RDWPSmackEffect::Update(GameContext* /*context*/)
{
    const float f = FrameClock::FrameFactor();
    const float w = WORLD_SPEED_RATIO;
    // Runs backwards so that an erase moves only entries already visited.
    for (size_t i = sprites.size(); i-- > 0;) {
        GameSprite* sprite = sprites[i].get();
        // At world speed 1 this takes 0.07 per frame unit, about 14 units in all; at speed 0 the
        // 0.024 still ends it in about 42.
        sprite->opacity -= f * (w * 0.046f + 0.024f);
        if (sprite->opacity > 0.0f) {
            const float grow = sprite->naturalSize.x * f * (w * 0.2f + 0.1f) * 0.2f;
            // Taken before the width changes, so the shape is kept as it grows.
            const float ratio = sprite->size.x > 0.0f ? sprite->size.y / sprite->size.x : 0.0f;
            sprite->size.x += grow;
            sprite->size.y = sprite->size.x * ratio;
            continue;
        }
        sprites.erase(sprites.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RDWPSmackEffect::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    graphic->PushColor();
    for (const std::unique_ptr<GameSprite>& sprite : sprites) {
        graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, sprite->opacity * 0.4f));
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}
