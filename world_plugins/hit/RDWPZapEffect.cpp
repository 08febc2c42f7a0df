/*
 * Draws jagged bolts between the body parts of stunned fighters. A lightning hit adds a shock to
 * the plug-in's list, Update drops it once the stun is over, and Draw lets each shock flicker on
 * its own timer. The shocks hold plain fighter pointers that Update follows without a check, so
 * GoodbyeRagdoll must run before a fighter is deleted.
 */
#include "world_plugins/hit/RDWPZapEffect.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/held/RDItem.h"
#include "fighters/physics/FrameClock.h"
#include "world_plugins/BodyParts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr float kReshuffleFrames = 30.0f;
constexpr float kBoltPiece = 6.0f;

// A fighter without a body counts as not stunned, which ends its shock.
bool Stunned(RDBone* bone) { return bone != nullptr && (bone->FreezeTimer() > 0.0f || bone->PainTimer() > 0.0f); }

}  // namespace

ElectricShock::ElectricShock(Ragdoll* fighter)
    : ragdoll(fighter), sprite(RDClothes::MakeSprite("game_images/rdworld/lightning_aura"))
{
    InitLightning();
}

ElectricShock::~ElectricShock() {}

void ElectricShock::InitLightning()
{
    reshuffleTimer = 0.0f;
    // Fills in each index from 0 to 6 once; Shuffle only swaps, so no part is ever lost or
    // doubled.
    for (int i = 0; i < kParts; ++i)
        order[i] = kParts - 1 - i;
    Shuffle();
}

void ElectricShock::Shuffle()
{
    // Each pass picks one of the first n entries at random and fixes it in place n - 1, then
    // leaves that place alone.
    for (int n = kParts; n >= 1; --n)
        std::swap(order[n - 1], order[std::rand() % n]);
}

void ElectricShock::Draw(GameGraphic* graphic)
{
    if (!active)
        return;
    const float f = FrameClock::FrameFactor();
    // A new count of 1 to 15 is drawn when the old one runs out, and the bolts show only while it
    // is below 7. At one unit per frame a count of 10 gives three dark frames and then seven lit
    // ones; a count of 3 is lit throughout.
    if (flickerTimer <= 0.0f)
        flickerTimer = static_cast<float>(std::rand() % 15 + 1);
    flickerTimer -= f;
    if (flickerTimer >= 7.0f || graphic == nullptr)
        return;
    graphic->PushColor();
    DrawAura(graphic);
    if (ragdoll->skin != nullptr) {
        // Shakes the figure by up to 0.3 either way on each axis.
        const float x = GameRandom() * 0.6f - 0.3f;
        const float y = GameRandom() * 0.6f - 0.3f;
        ragdoll->skin->shakeOffset.Set(x, y);
    }
    graphic->PopColor();
}

void ElectricShock::DrawAura(GameGraphic* graphic)
{
    RDBone* bone = ragdoll->bone;
    if (sprite == nullptr || bone == nullptr)
        return;
    sprite->size.y = 5.0f;
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.8f));
    // Each point is thrown off by this distance in a random direction on every call, which makes
    // the bolts tremble; at world speed 1 it is 1.5 per frame unit.
    const float jitter = FrameClock::FrameFactor() * (0.5f * WORLD_SPEED_RATIO + 1.0f);
    b2Vec2 points[6];
    // Six of the seven parts are used; the last in the order sits out until a reshuffle.
    for (int k = 0; k < 6; ++k) {
        const b2Body* body = body_parts::Body(bone, parts[order[k]]);
        const float a = GameRandom() * 6.2832f - 3.1416f;
        points[k] = (body != nullptr ? body->GetPosition() : b2Vec2(0.0f, 0.0f)) +
                    jitter * b2Vec2(std::cos(a), std::sin(a));
    }
    // Two separate bolts of three points each: 2 and 3 are not joined.
    static constexpr int kSegments[4][2] = {{0, 1}, {1, 2}, {3, 4}, {4, 5}};
    for (const auto& segment : kSegments) {
        const b2Vec2 start = points[segment[0]];
        const b2Vec2 along = points[segment[1]] - start;
        const float length = along.Length();
        // The pieces are stretched to fill the gap exactly: a length of 20 gives 3 pieces of 6.67,
        // a length of 4 a single piece of 4. The minimum of 1 keeps the division below from
        // dividing by zero.
        const int n = std::max(1, static_cast<int>(std::floor(length / kBoltPiece)));
        const float piece = length / static_cast<float>(n);
        const b2Vec2 unit = length > 0.0f ? (1.0f / length) * along : b2Vec2(1.0f, 0.0f);
        sprite->size.x = piece;
        sprite->angle = std::atan2(along.y, along.x);
        for (int i = 0; i < n; ++i) {
            // The position is a piece's middle, hence the half: 3.33, 10 and 16.67 along a length
            // of 20.
            sprite->position = start + (piece * (0.5f + static_cast<float>(i))) * unit;
            sprite->Draw(graphic);
        }
    }
}

RDWPZapEffect::~RDWPZapEffect() = default;

void RDWPZapEffect::RagdollBeAttacked(Ragdoll* victim, b2Body* /*body*/, float /*damage*/,
                                      b2Vec2 const& /*direction*/, HitType type, void* source)
{
    // Only an item hit has its source read as an item; one without a source falls through to the
    // type test and fails it.
    const bool lightning = type == HIT_ITEM && source != nullptr
                               ? static_cast<RDItem*>(source)->itemType == ITEM_LIGHTNING
                               : type == HIT_LIGHTNING;
    if (!lightning || victim == nullptr)
        return;
    for (std::unique_ptr<ElectricShock> const& shock : shocks) {
        // A fighter already shocked keeps its running shock, so the list holds at most one for
        // each and GoodbyeRagdoll can stop at the first match.
        if (shock->ragdoll == victim)
            return;
    }
    shocks.push_back(std::make_unique<ElectricShock>(victim));
}

void RDWPZapEffect::GoodbyeRagdoll(Ragdoll* fighter)
{
    for (size_t i = 0; i < shocks.size(); ++i) {
        if (shocks[i]->ragdoll == fighter) {
            shocks.erase(shocks.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void RDWPZapEffect::Update(GameContext* /*context*/)
{
    const float f = FrameClock::FrameFactor();
    for (size_t i = shocks.size(); i-- > 0;) {
        ElectricShock* shock = shocks[i].get();
        RDBone* bone = shock->ragdoll->bone;
        if (shock->active && Stunned(bone)) {
            shock->reshuffleTimer -= f;
            // The timer starts at 0, so the first Update of a stunned fighter already reshuffles.
            if (shock->reshuffleTimer <= 0.0f) {
                shock->reshuffleTimer = kReshuffleFrames;
                shock->Shuffle();
            }
        }
        if (!Stunned(bone))
            shock->active = false;
        if (!shock->active) {
            shocks.erase(shocks.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void RDWPZapEffect::Draw(GameGraphic* graphic)
{
    for (std::unique_ptr<ElectricShock> const& shock : shocks)
        shock->Draw(graphic);
}
