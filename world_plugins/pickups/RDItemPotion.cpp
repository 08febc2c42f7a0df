/*
 * A bottle that lies tilted, then turns over at the drinker's mouth and drains. The tilt chosen at
 * construction also decides which way it turns, and EatenUpdate moves the angle and the fill level
 * that DrawPotion shows. Fading and the gain text come from the base class.
 */
#include "world_plugins/pickups/RDItemPotion.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDClothes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// 0.2 to 0.4 either way: a lying bottle always leans.
float Tilt()
{
    // A draw of 0.05 becomes 0.25 and -0.05 becomes -0.25; exactly 0 goes to -0.2, so upright
    // never occurs.
    const float t = GameRandom(-0.2f, 0.2f);
    return t > 0.0f ? t + 0.2f : t - 0.2f;
}

}  // namespace

// Draws the tilt once and hands it on, so that the body's angle, the stored angle and the turning
// direction agree.
RDItemPotion::RDItemPotion(int value, float width, PhysicWorld* physics, b2Vec2 position)
    : RDItemPotion(value, width, physics, position, Tilt())
{
}

RDItemPotion::RDItemPotion(int value, float width, PhysicWorld* physics, b2Vec2 position, float tilt)
    : RDItemPickup(ITEM_POTION, "potion", value, width, physics, position, tilt),
      fill(RDClothes::MakeSprite("game_images/rdworld/potion_rate")),
      angle(tilt),
      targetAngle(tilt > 0.0f ? 3.1416f : -3.1416f)
{
    eatenSound = "potiondrink";
    // The fill is laid over the bottle at the same centre and angle, so it needs the same size.
    if (fill != nullptr && sprite != nullptr)
        fill->size = sprite->size;
}

RDItemPotion::~RDItemPotion() {}

// Turning closes a tenth of the remaining angle per update and stops within 0.3 radians of upside
// down. Draining waits for drinkDelay, then takes 1 / 0.025 = 40 frame units; the fade starts on
// the update after the level reaches 0.
void RDItemPotion::EatenUpdate(float ff)
{
    FadeWhenDone(level <= 0.0f, ff);
    // Once per update whatever the frame factor, as the bottle has always turned.
    if (std::fabs(targetAngle - angle) > 0.3f)
        angle += 0.1f * (targetAngle - angle);
    // Half the bottle's height, used to keep its neck at the mouth while it turns: at angle 0 the
    // centre hangs h below the mouth, at half a turn it stands h above.
    const float h = sprite != nullptr ? 0.5f * sprite->size.y : 0.0f;
    if (body != nullptr)
        body->SetTransform(MouthPoint() + h * b2Vec2(std::sin(angle), -std::cos(angle)), angle);
    if (drinkDelay > 0.0f)
        drinkDelay -= ff;
    else
        level = std::max(0.0f, level - 0.025f * ff);
}

void RDItemPotion::Draw(GameGraphic* graphic)
{
    if (!alive)
        return;
    DrawPotion(graphic);
    DrawScore(graphic, GameColor(0.6f, 0.6f, 0.2f, 1.0f));
}

void RDItemPotion::DrawPotion(GameGraphic* graphic)
{
    if (sprite == nullptr || body == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity));
    sprite->position = body->GetPosition();
    sprite->angle = body->GetAngle();
    sprite->Draw(graphic);
    if (fill != nullptr && fill->CurrentImage() != nullptr && level > 0.0f) {
        graphic->SetColor(GameColor(0.8f, 0.8f, 0.2f, opacity));
        // In the picture's frame, y up: what is still full lies toward the neck, which is
        // down while the bottle is upside down.
        const float w = 0.5f * fill->size.x;
        const float h = 0.5f * fill->size.y;
        // At level 0.25 the lower edge is h * (1 - 0.5) = 0.5 h, so the part from 0.5 h to h is
        // drawn: a quarter of the full height 2 h.
        const float bottom = h * (1.0f - 2.0f * level);
        const std::vector<b2Vec2> part{b2Vec2(-w, bottom), b2Vec2(-w, h), b2Vec2(w, h), b2Vec2(w, bottom)};
        graphic->drawing.DrawPolygon(fill->CurrentImage(), part, body->GetPosition(), fill->size.x, fill->size.y,
                                     body->GetAngle(), b2Vec2(0.0f, 0.0f), 0.0f);
    }
    graphic->PopColor();
}
