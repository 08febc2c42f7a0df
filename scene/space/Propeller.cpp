/*
 * Draws a spinning propeller from flat sprites by changing each blade's width and angle as it
 * turns. The constructor loads and scales the sprites, Spin advances the shared angle and reshapes
 * both blades, and Draw paints them with the hub on top.
 */
#include "scene/space/Propeller.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "scene/SceneSprite.h"

#include <cmath>

namespace {

constexpr float kHubSize = 0.8f;
// A blade's plane is seen this far from its edge: its depth shrinks by sin(10 degrees).
constexpr float kEdgeView = 0.17365f;
constexpr float kQuarterTurn = 1.5708f;

// Keeps the picture's proportions. A sprite with no natural width gets ratio 1, which avoids a
// division by zero.
void ScaleToWidth(GameSprite* sprite, float width)
{
    const float ratio = sprite->naturalSize.x > 0.0f ? width / sprite->naturalSize.x : 1.0f;
    sprite->size.Set(width, sprite->naturalSize.y * ratio);
}

// The blade at `a` of its turn: as wide as its outline's reach, turned along it.
void PlaceBlade(GameSprite* blade, float length, float a)
{
    // The tip follows a flattened ellipse. With length 7, a = 0 gives a width of 14 at angle 0,
    // and a quarter turn gives about 2.43, standing upright. The sprite's height is left alone.
    const float x = length * std::cos(a);
    const float y = length * std::sin(a) * kEdgeView;
    blade->size.x = 2.0f * std::sqrt(x * x + y * y);
    blade->angle = std::atan2(y, x);
}

}  // namespace

Propeller::Propeller(b2Vec2 const& at, float blade, float stickLength, bool flip) : bladeLength(blade)
{
    stickSprite = MakeSceneSprite("game_images/propeller_stick");
    const float ratio = stickSprite->naturalSize.y > 0.0f ? stickLength / stickSprite->naturalSize.y : 1.0f;
    stickSprite->size.Set(stickSprite->naturalSize.x * ratio, stickLength);
    stickSprite->anchor.Set(0.0f, -0.4f);
    if (flip)
        stickSprite->flip = FLIP_HORIZONTAL;
    bladeSprite1 = MakeSceneSprite("game_images/propeller");
    bladeSprite2 = MakeSceneSprite("game_images/propeller");
    ScaleToWidth(bladeSprite1, bladeLength);
    ScaleToWidth(bladeSprite2, bladeLength);
    hubSprite = MakeSceneSprite("framework_images/circle_mask");
    hubSprite->size.Set(kHubSize, kHubSize);
    // Has to come last, as it writes to all four sprites.
    SetPosition(at);
}

Propeller::~Propeller()
{
    delete stickSprite;
    delete bladeSprite1;
    delete bladeSprite2;
    delete hubSprite;
}

void Propeller::SetPosition(b2Vec2 const& point)
{
    position = point;
    stickSprite->position = point;
    bladeSprite1->position = point;
    bladeSprite2->position = point;
    hubSprite->position = point;
}

void Propeller::Spin()
{
    // A set speed lasts for one step, so an owner who wants to keep it must set it before every
    // Spin. Values under 1e-5 count as not set.
    const float speed = std::fabs(spinSpeed) >= 1e-5f ? spinSpeed : WORLD_SPEED_RATIO;
    spinSpeed = 0.0f;
    const float ff = GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
    // At speed 1 and frame factor 1 this is 4.7 degrees, a full turn in about 77 steps. The angle
    // is never wrapped, which sine and cosine allow.
    angle -= kSpinStep * INVERT_ANGLE_RATIO * ff * speed;
    PlaceBlade(bladeSprite1, bladeLength, angle);
    PlaceBlade(bladeSprite2, bladeLength, angle + kQuarterTurn);
}

void Propeller::Draw(GameGraphic* graphic)
{
    bladeSprite1->Draw(graphic);
    bladeSprite2->Draw(graphic);
    // The hub takes over the caller's alpha so that it fades with the blades, and the pop gives
    // the caller's colour back.
    graphic->PushColor();
    GameColor black(0.0f, 0.0f, 0.0f, graphic->color.a);
    graphic->SetColor(black);
    hubSprite->Draw(graphic);
    graphic->PopColor();
}
