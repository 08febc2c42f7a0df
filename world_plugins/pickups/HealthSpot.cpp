/*
 * Flies glowing spots to a moving target and reports each arrival to the delegate. AddHealdSpot
 * launches a spot with a ribbon from the pool, Update steers it, and Draw paints it and also
 * shortens its ribbon. An arrived spot stays in the list, pinned to the target, until its life
 * runs out, and only then is it erased.
 */
#include "world_plugins/pickups/HealthSpot.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDClothes.h"
#include "world_plugins/pickups/CurveLine.h"

#include <algorithm>
#include <cmath>

namespace {

// Both steps are needed: GetCurveLine reuses a ribbon only if it is finished and has no points.
void Release(CurveLine* trail)
{
    if (trail == nullptr)
        return;
    trail->finished = true;
    trail->points.clear();
}

}  // namespace

HealthSpot::HealthSpot(HealthSpotDelegate* spotDelegate)
    : delegate(spotDelegate),
      soundManager(GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr),
      sprite(RDClothes::MakeSprite("game_images/rdworld/ki_spot"))
{
}

HealthSpot::~HealthSpot() = default;

CurveLine* HealthSpot::GetCurveLine()
{
    CurveLine* line = nullptr;
    for (size_t i = pool.size(); i-- > 0;) {
        if (pool[i]->finished && pool[i]->points.empty()) {
            line = pool[i].get();
            break;
        }
    }
    if (line == nullptr) {
        // The pool holds pointers, so growing it does not move the ribbons that spots already
        // borrow.
        pool.push_back(std::make_unique<CurveLine>(0.75f, 8.0f));
        line = pool.back().get();
    }
    // Clearing the flag takes the ribbon out of the reusable ones, and the rate is reset because
    // an arrival raises it to 0.1.
    line->finished = false;
    line->shrinkRate = 0.02f;
    line->points.clear();
    return line;
}

void HealthSpot::AddHealdSpot(b2Vec2 point, int value)
{
    // With GameRandom() from 0 to 1, b spans -90 to 90 degrees, and the 45 degree push leaves 45
    // to 135 either side of the horizontal. For example, b = 0.5 gives 1.285, about 74 degrees,
    // upward.
    const float b = GameRandom() * 3.1416001f - 1.5708001f;
    const float direction = b > 0.0f ? b + 0.7854f : b - 0.7854f;
    b2Vec2 velocity = 1.6f * b2Vec2(std::cos(direction), std::sin(direction));
    // The comparison uses the last listed spot's present velocity, which steering may have turned
    // since its launch.
    if (!spots.empty() && b2Dot(spots.back().velocity, velocity) > 0.0f)
        velocity = -velocity;
    KiSpot spot;
    spot.value = value;
    spot.position = point;
    spot.velocity = velocity;
    spot.trail = GetCurveLine();
    spots.push_back(spot);
}

void HealthSpot::Update(b2Vec2 target)
{
    const float ff = GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
    // By index: an arrival's delegate may launch new spots, which land behind this walk.
    for (size_t i = spots.size(); i-- > 0;) {
        KiSpot& spot = spots[i];
        if (spot.collected) {
            spot.position = target;
            // Not scaled by the frame factor: the fade takes about 20 calls at any speed.
            spot.life -= 0.05f;
            if (spot.life <= 0.0f) {
                Release(spot.trail);
                spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(i));
            }
            continue;
        }
        spot.position += ff * spot.velocity;
        spot.trail->AddPoint(spot.position);
        b2Vec2 toward = target - spot.position;
        const float distance = toward.Normalize();
        spot.drive -= ff * 0.012f;
        // Drive falls from 1.6 to 1 in about 50 frame units. Until then the spot is only pulled
        // toward the target and cannot arrive, even when launched right beside it.
        if (spot.drive > 1.0f) {
            spot.velocity += ff * 0.1f * toward;
            const float speed = spot.velocity.Length();
            if (speed > spot.drive)
                spot.velocity *= spot.drive / speed;
        } else {
            spot.drive = std::max(0.0f, spot.drive - ff * 0.015f);
            b2Vec2 heading = spot.velocity;
            const float speed = heading.Normalize();
            // At drive 0.7 the heading is 70 percent old direction and 30 percent target; at 0 it
            // is all target. Exactly opposite directions cancel at 0.5, hence the fallback. The
            // speed closes half its gap to 1 per call.
            b2Vec2 blended = heading + (1.0f - spot.drive) * (toward - heading);
            if (blended.Normalize() <= 0.0f)
                blended = toward;
            spot.velocity = 0.5f * (speed + 1.0f) * blended;
            if (distance < 2.0f) {
                spot.trail->finished = true;
                spot.trail->shrinkRate = 0.1f;
                spot.life = 1.0f;
                spot.collected = true;
                // The spot is finished with before the delegate runs, since a launch from there
                // can reallocate the list and leave the reference dangling.
                const int value = spot.value;
                if (delegate != nullptr)
                    delegate->DidCollectHealthSpot(target, value);
                if (soundManager != nullptr)
                    soundManager->PlaySound("absorb", 1.0f, false);
            }
        }
    }
}

void HealthSpot::Clear()
{
    for (KiSpot& spot : spots)
        Release(spot.trail);
    spots.clear();
}

void HealthSpot::Draw(GameGraphic* graphic)
{
    graphic->PushColor();
    for (KiSpot& spot : spots) {
        graphic->SetColor(GameColor(0.8f, 0.5f, 0.9f, spot.life * 0.3f));
        spot.trail->Draw(graphic);
        if (sprite == nullptr)
            continue;
        graphic->SetColor(GameColor(0.8f, 0.3f, 0.9f, spot.life));
        // The side swells from spotSize by up to 20 as life falls: 3.5 becomes 13.5 at life 0.5.
        const float side = spot.collected ? spotSize + (1.0f - spot.life) * 20.0f : spotSize;
        sprite->size.Set(side, side);
        sprite->position = spot.position;
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}
