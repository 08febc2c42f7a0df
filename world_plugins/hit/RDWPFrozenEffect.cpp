/*
 * A hit by an ice item creates a FrozenAura, whose chunks are placed again on the fighter's parts
 * at each Update. StopFrozen, reached by a thaw, another kind of hit or a departure, turns the
 * same chunks into free shards and clears the fighter pointer. From then on the aura lives on its
 * own until its alpha runs out, and the plug-in deletes it. The cleared pointer doubles as the
 * sign that a cover no longer belongs to anyone.
 */
#include "world_plugins/hit/RDWPFrozenEffect.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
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

namespace {

// The chunks, as pairs of parts: one on a part where both are the same.
constexpr int kChunks[17][2] = {{1, 1}, {2, 3},  {1, 6}, {3, 6},  {6, 4},  {4, 4},  {1, 7}, {3, 7}, {7, 5},
                                {5, 5}, {3, 10}, {10, 8}, {8, 8}, {3, 11}, {11, 9}, {9, 9}, {11, 10}};

b2Vec2 PositionOf(RDBone* bone, int part)
{
    const b2Body* body = body_parts::Body(bone, part);
    return body != nullptr ? body->GetPosition() : b2Vec2(0.0f, 0.0f);
}

}  // namespace

FrozenParticle::FrozenParticle(RDBone* bone, int a, int b) : partA(a), partB(b)
{
    // The distance is 0 for a chunk on a single part, and also when both parts are missing, as
    // each then counts as lying at the origin. Those chunks get a random size of their own.
    const float d = b2Distance(PositionOf(bone, a), PositionOf(bone, b));
    if (a == b || d == 0.0f) {
        width = 2.0f + 2.0f * GameRandom();
        height = 2.0f + 2.0f * GameRandom();
    } else {
        // Wider than the gap so that the chunk overlaps both ends: for parts 3 apart and a random
        // value of 0.5 the width is 3 * 1.4 = 4.2.
        width = d * (1.2f + 0.39999998f * GameRandom());
        height = 2.0f + GameRandom();
    }
    // A spanning chunk is centred halfway between its parts. In the other case the distance is 0,
    // so the offset is zero as well and the chunk stays at part a, even if the two parts separate
    // later.
    if (a != b && d != 0.0f) {
        offset.Set(1.0f, 0.0f);
        fraction = 0.5f;
    } else {
        offset.Set(d * 0.5f, 0.0f);
        fraction = 1.0f;
    }
    angleOffset = GameRandom() * 0.6f - 0.3f;
    // A quarter turn, so that the longer side of a tall chunk lies along the segment.
    if (width < height)
        angleOffset += 1.5708f;
    UpdateAttaching(bone);
}

// Rebuilds position and angle from the parts as they are now, so no error adds up. For a at (0, 0)
// and b at (0, 4), the direction is (0, 1), the turned offset (0, 1), and the centre 4 * 0.5 along
// it, at (0, 2). If either part is missing the chunk keeps its last place.
void FrozenParticle::UpdateAttaching(RDBone* bone)
{
    const b2Body* a = body_parts::Body(bone, partA);
    const b2Body* b = body_parts::Body(bone, partB);
    if (a == nullptr || b == nullptr)
        return;
    if (partA == partB) {
        position = a->GetPosition();
        angle = a->GetAngle() + angleOffset;
        return;
    }
    const b2Vec2 ab = b->GetPosition() - a->GetPosition();
    const float length = ab.Length();
    // Parts that coincide have no direction; the zero vector avoids a division by zero and puts
    // the chunk at part a.
    const b2Vec2 u = length > 0.0f ? (1.0f / length) * ab : b2Vec2(0.0f, 0.0f);
    angle = std::atan2(u.y, u.x) + angleOffset;
    const b2Vec2 turned(offset.x * u.x - offset.y * u.y, offset.x * u.y + offset.y * u.x);
    position = a->GetPosition() + (length * fraction) * turned;
}

FrozenAura::FrozenAura(Ragdoll* fighter) : ragdoll(fighter), sprite(RDClothes::MakeSprite("game_images/rdworld/ice"))
{
    DoFrozen();
}

FrozenAura::~FrozenAura() {}

// Appends without clearing, so it is meant for the single call in the constructor; another call
// would lay 17 more chunks on top.
void FrozenAura::DoFrozen()
{
    for (const auto& chunk : kChunks)
        particles.emplace_back(ragdoll->bone, chunk[0], chunk[1]);
}

void FrozenAura::StopFrozen(b2Vec2 const& push)
{
    if (broken)
        return;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound("ice_broken", 1.0f, false);
    // With the pointer cleared, CoverOf passes over this aura, so the fighter can be frozen anew
    // while the old shards still fly, and the shards may outlast the fighter.
    ragdoll = nullptr;
    broken = true;
    for (size_t i = particles.size(); i-- > 0;) {
        FrozenParticle& chunk = particles[i];
        chunk.partA = chunk.partB = 0;
        const float c = GameRandom() * 6.2832f - 3.1416f;
        // The random direction spreads the shards around the push. A push of (1, 0) with an angle
        // of 0 gives 0.7 * (2, 0) = (1.4, 0); with no push they scatter evenly at speed 0.7.
        chunk.velocity = 0.7f * (push + b2Vec2(std::cos(c), std::sin(c)));
    }
}

void FrozenAura::Update()
{
    if (!active)
        return;
    const float f = FrameClock::FrameFactor();
    const float w = WORLD_SPEED_RATIO;
    // Has to be handled, and left, before the code below, which follows the fighter pointer that
    // breaking has cleared.
    if (broken) {
        for (FrozenParticle& chunk : particles)
            chunk.position += (w * f) * chunk.velocity;
        // At world speed 1 the shards fade out in about 20 frame units; slow motion stretches both
        // the flight and the fade.
        alpha -= 0.05f * w * f;
        if (alpha <= 0.0f)
            active = false;
        return;
    }
    // Half of the fade-in follows the world speed and half does not: 0.05 per frame unit at speed
    // 1, still 0.025 at speed 0, so ice keeps forming in a stopped world.
    alpha = std::min(1.0f, alpha + f * (0.025f * w + 0.025f));
    RDBone* bone = ragdoll->bone;
    // The chunks follow the body before the thaw is tested, so shards set off from the current
    // pose.
    for (size_t i = particles.size(); i-- > 0;)
        particles[i].UpdateAttaching(bone);
    // A fighter at health 0 or below stays covered until it leaves.
    if (bone != nullptr && bone->Health() > 0.0f && bone->FreezeTimer() <= 0.0f)
        StopFrozen(b2Vec2(0.0f, 0.0f));
}

void FrozenAura::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr || sprite == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.6f * alpha));
    for (size_t i = particles.size(); i-- > 0;) {
        const FrozenParticle& chunk = particles[i];
        sprite->position = chunk.position;
        sprite->angle = chunk.angle;
        sprite->size.Set(chunk.width, chunk.height);
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}

RDWPFrozenEffect::~RDWPFrozenEffect() = default;

// A null argument would match a broken cover, whose pointer is null too. RagdollBeAttacked rules
// null out first, and StopFrozen ignores a cover already broken.
FrozenAura* RDWPFrozenEffect::CoverOf(Ragdoll* fighter) const
{
    for (size_t i = covers.size(); i-- > 0;) {
        if (covers[i]->ragdoll == fighter)
            return covers[i].get();
    }
    return nullptr;
}

void RDWPFrozenEffect::RagdollBeAttacked(Ragdoll* victim, b2Body* /*body*/, float /*damage*/,
                                         b2Vec2 const& direction, HitType type, void* source)
{
    if (victim == nullptr || victim->bone == nullptr)
        return;
    FrozenAura* cover = CoverOf(victim);
    if (type == HIT_ITEM && source != nullptr) {
        const int kind = static_cast<RDItem*>(source)->itemType;
        if (kind == ITEM_ICE || kind == ITEM_BOMB_FROZEN) {
            if (cover == nullptr)
                covers.push_back(std::make_unique<FrozenAura>(victim));
            // Leaves even when a cover exists: more ice neither breaks nor renews it. Without this
            // return the hit would go on to the breaking step below.
            return;
        }
    }
    if (cover != nullptr)
        cover->StopFrozen(direction);
}

void RDWPFrozenEffect::GoodbyeRagdoll(Ragdoll* fighter)
{
    if (FrozenAura* cover = CoverOf(fighter))
        cover->StopFrozen(b2Vec2(0.0f, 0.0f));
}

void RDWPFrozenEffect::Update(GameContext* /*context*/)
{
    for (size_t i = covers.size(); i-- > 0;) {
        covers[i]->Update();
        // A cover turns inactive only after its shards have faded, so deleting it here cuts
        // nothing short.
        if (!covers[i]->active) {
            covers.erase(covers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void RDWPFrozenEffect::Draw(GameGraphic* graphic)
{
    for (size_t i = covers.size(); i-- > 0;)
        covers[i]->Draw(graphic);
}
