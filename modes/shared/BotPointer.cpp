/*
 * Turns fighters outside the camera's view into arrows on its edge. Draw reduces each living
 * fighter to a box, AimAt compares that box with the view and chooses anchor and direction, and
 * one shared sprite is moved, turned and drawn for each arrow.
 */
#include "modes/shared/BotPointer.h"

#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kCornerGap = 2.0f;  // arrows stay this far from a corner
// A slope, rise over run: 1.2 is about 50 degrees.
constexpr float kSteepest = 1.2f;

// The box round every body of the fighter but its hand and foot blocks.
bool BodyBox(RDBone const* body, b2Vec2& centre, b2Vec2& extent)
{
    // The bounds start inverted, so the first part counted replaces both.
    b2Vec2 low(1e30f, 1e30f);
    b2Vec2 high(-1e30f, -1e30f);
    bool any = false;
    for (b2Body* part : body->Bodies()) {
        if (part == nullptr || part == body->LeftHandBlock() || part == body->RightHandBlock() ||
            part == body->LeftFootBlock() || part == body->RightFootBlock())
            continue;
        // Positions count, not shapes, so a lone part gives an extent of 0.
        const b2Vec2 p = part->GetPosition();
        low.Set(std::min(low.x, p.x), std::min(low.y, p.y));
        high.Set(std::max(high.x, p.x), std::max(high.y, p.y));
        any = true;
    }
    if (!any)
        return false;
    centre = 0.5f * (low + high);
    extent = 0.5f * (high - low);
    return true;
}

}  // namespace

BotPointer::BotPointer() : sprite(WidgetSupport::MakeSprite("game_images/bot_pointer"))
{
    sprite->size.Set(3.0f, 3.0f);
}

// Defined here, where GameSprite is a complete type, as the unique_ptr needs to delete it.
BotPointer::~BotPointer() = default;

BotPointer::Aim BotPointer::AimAt(b2Vec2 c, b2Vec2 e, b2Vec2 view, b2Vec2 size)
{
    Aim aim;
    // In sight means overlapping on both axes: with a view 80 wide and an extent of 2, the x test
    // holds up to 42 from the view's centre.
    if (std::fabs(c.x - view.x) < size.x / 2.0f + e.x && std::fabs(c.y - view.y) < size.y / 2.0f + e.y)
        return aim;
    const float left = view.x - size.x / 2.0f;
    const float right = view.x + size.x / 2.0f;
    const float bottom = view.y - size.y / 2.0f;
    const float top = view.y + size.y / 2.0f;
    b2Vec2 a;
    b2Vec2 d;
    bool towardBody = false;  // d runs from the anchor to the body
    auto toward = [&](b2Vec2 anchor) {
        a = anchor;
        d = c - a;
        towardBody = true;
    };
    // A centre within the view's width already passes the x test, so the miss is vertical and c.y
    // picks the top or bottom edge.
    if (c.x > left && c.x < right) {
        if (c.y > view.y) {
            if (c.x >= left + kCornerGap) {
                a.Set(c.x, top);
                d.Set(0.0f, 1.0f);
            } else {
                toward(b2Vec2(left + kCornerGap, top));
            }
        } else if (c.x <= right - kCornerGap) {
            a.Set(c.x, bottom);
            d.Set(0.0f, -1.0f);
        } else {
            toward(b2Vec2(right - kCornerGap, bottom));
        }
    } else {
        const float edge = c.x >= right ? right : left;
        if (c.y > top - kCornerGap) {
            toward(b2Vec2(edge, top - kCornerGap));
        } else if (c.y < bottom + kCornerGap) {
            toward(b2Vec2(edge, bottom + kCornerGap));
        } else {
            a.Set(edge, c.y);
            d.Set(c.x >= right ? 1.0f : -1.0f, 0.0f);
        }
    }
    // Straight arrows are left out, as (0, 1) would count as steep and be tilted. For a view of 80
    // x 45 at the origin and a body at (50, 40), the anchor is (40, 20.5) and d is (10, 19.5); its
    // slope of 1.95 exceeds 1.2, so d becomes (1, 1.2).
    if (towardBody) {
        const bool steep = d.x == 0.0f ? d.y > 0.0f : d.y / d.x > kSteepest;
        if (steep && d.y > 0.0f)
            d.Set(1.0f, kSteepest);
        else if (steep && d.y < 0.0f)
            d.Set(-1.0f, -kSteepest);
    }
    d.Normalize();
    aim.shown = true;
    aim.anchor = a;
    aim.direction = d;
    return aim;
}

void BotPointer::Draw(GameGraphic* graphic, std::vector<Ragdoll*> ragdolls)
{
    if (graphic == nullptr || graphic->camera == nullptr)
        return;
    const GameCamera* camera = graphic->camera;
    graphic->PushColor();
    graphic->SetColor(GameColor(0.7f, 0.0f, 0.0f, 0.5f));
    for (Ragdoll* fighter : ragdolls) {
        RDBone* body = fighter != nullptr ? fighter->bone : nullptr;
        b2Vec2 centre;
        b2Vec2 extent;
        // BodyBox fills centre and extent only when it returns true, so it must pass before AimAt
        // reads them.
        if (body == nullptr || body->Health() <= 0.0f || !BodyBox(body, centre, extent))
            continue;
        const Aim aim = AimAt(centre, extent, camera->centre, camera->viewSize);
        if (!aim.shown)
            continue;
        sprite->angle = std::atan2(aim.direction.y, aim.direction.x);
        // Moves the centre back by 1.5 + 0.5 = 2: at a right edge of 40 an arrow pointing right
        // stands at 38, its tip at 39.5.
        sprite->position = aim.anchor - (sprite->size.x / 2.0f + 0.5f) * aim.direction;
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}
