/*
 * Hits put a fighter on a list with a copy of its pain timer, and Draw both counts that copy down
 * and paints the ring of stars, so the countdown advances only in the drawing pass. Update turns
 * the shared angle and removes entries whose time is spent or whose fighter is dead. The list
 * holds bare pointers that Update and Draw follow without a test, so GoodbyeRagdoll has to be
 * called before a fighter is destroyed.
 */
#include "world_plugins/hit/RDWPDizzyEffect.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/held/RDItem.h"
#include "fighters/held/RDItemTypeEnum.h"
#include "fighters/physics/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRingRadius = 2.5f;
constexpr float kAboveHead = 2.0f;
// Stars show while more than this much of their time is left.
constexpr float kLastFrames = 10.0f;
// A world this slow (a pause of the battle) neither shows nor counts the stars.
constexpr float kStillSpeed = 0.1f;

}  // namespace

RDWPDizzyEffect::RDWPDizzyEffect()
    : sprite(RDClothes::MakeSprite("game_images/rdworld/star")), spin(10.0f * INVERT_ANGLE_RATIO)
{
    if (sprite != nullptr)
        sprite->size.Set(1.5f, 1.5f);
}

RDWPDizzyEffect::~RDWPDizzyEffect() {}

void RDWPDizzyEffect::RagdollBeAttacked(Ragdoll* victim, b2Body* /*body*/, float /*damage*/,
                                        b2Vec2 const& /*direction*/, HitType type, void* source)
{
    if (victim == nullptr || victim->bone == nullptr || victim->bone->Health() <= 0.0f)
        return;
    // The source is an untyped pointer, so it is read as an RDItem only after the type says
    // HIT_ITEM; the order of these tests matters.
    const bool hammer = type == HIT_ITEM && source != nullptr && static_cast<RDItem*>(source)->itemType == ITEM_HAMMER;
    if (type != HIT_STUN && !hammer)
        return;
    const float pain = victim->bone->PainTimer();
    // A fighter has one entry at most: a further stun resets its time, since a second entry would
    // draw a second ring over the same head.
    for (DizzyItem& item : items) {
        if (item.ragdoll == victim) {
            item.starTime = pain;
            return;
        }
    }
    items.push_back(DizzyItem{victim, pain});
}

void RDWPDizzyEffect::GoodbyeRagdoll(Ragdoll* fighter)
{
    items.erase(std::remove_if(items.begin(), items.end(), [&](const DizzyItem& i) { return i.ragdoll == fighter; }),
                items.end());
}

void RDWPDizzyEffect::Update(GameContext* /*context*/)
{
    angle += FrameClock::FrameFactor() * spin;
    // Walks backwards so that an erase shifts only entries already looked at.
    for (size_t i = items.size(); i-- > 0;) {
        const DizzyItem& item = items[i];
        if (item.starTime <= 0.0f || item.ragdoll->bone == nullptr || item.ragdoll->bone->Health() <= 0.0f)
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RDWPDizzyEffect::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(0.5f, 0.5f, 0.2f, 0.6f));
    // The ring's three points: an unsquashed vector turned by 120 degrees each time, each
    // point its copy with the height squashed.
    b2Vec2 offsets[3];
    b2Vec2 turning(kRingRadius * std::cos(angle), kRingRadius * std::sin(angle));
    // Cosine and sine of 120 degrees, about. At angle 0 the three offsets come out near (2.5, 0),
    // (-1.25, 0.45) and (-1.25, -0.45). The squash goes into the copy only; squashing the turning
    // vector itself would distort the points after it.
    const float c = -0.5000042f;
    const float s = 0.866023f;
    for (b2Vec2& offset : offsets) {
        offset.Set(turning.x, squash * turning.y);
        turning.Set(c * turning.x - s * turning.y, s * turning.x + c * turning.y);
    }
    const float f = FrameClock::FrameFactor();
    for (DizzyItem& item : items) {
        RDBone* bone = item.ragdoll->bone;
        if (bone == nullptr)
            continue;
        const float speed = bone->WorldSpeed();
        // Skipping before the countdown is what holds the remaining time still while the world
        // barely moves.
        if (speed < kStillSpeed)
            continue;
        // The smaller time wins. With 60 left and a pain timer of 55 the stars drop to 55; with a
        // pain timer of 60 or more they count down by themselves, so a timer raised by some other
        // hit does not prolong them.
        if (bone->PainTimer() < item.starTime)
            item.starTime = bone->PainTimer();
        else
            item.starTime -= speed * f;
        // At 10 or less the stars are hidden, yet the entry keeps counting until Update finds it
        // at 0.
        if (item.starTime <= kLastFrames || sprite == nullptr || bone->Head() == nullptr)
            continue;
        const b2Vec2 top = bone->Head()->GetPosition() + b2Vec2(0.0f, kAboveHead);
        for (const b2Vec2& offset : offsets) {
            sprite->position = top + offset;
            sprite->Draw(graphic);
        }
    }
    graphic->PopColor();
}
