/*
 * Keeps a held spear at its hand, turns it about that hand during a strike and lets it hit whoever
 * it touches. Update drives everything: it settles the opacity, moves the aura with the body, then
 * either follows the hand or runs UpdateAttackBodyTransform and CheckHitTarget. The list of
 * fighters hit links the strikes to the uses: it stops a second hit within one strike, and if it
 * is not empty when the strike ends or a new one begins, one use is taken. Each hit also adds a
 * smoke burst, which AdvanceExplosions steps and removes and Draw paints.
 */
#include "items/magic/RDItemFireSpear.h"

#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameUtility.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/SoundText.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "fighters/skills/MagicEffects.h"
#include "items/ItemStrike.h"
#include "items/RDExploreEffect.h"
#include "items/magic/FireSpearAura.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

RDItemFireSpear::RDItemFireSpear(PhysicWorld* physics, b2Vec2 position)
    : RDItemCommon(ITEM_FIRE_SPEAR, physics, "spear"),
      aura(std::make_unique<FireSpearAura>()),
      trail(std::make_unique<AttackEffect>())
{
    painMinimum = 180.0f;
    width = length;
    // Keeps the picture's proportions: a picture 90 by 10 gives a width of 18 * 10 / 90 = 2.
    // Without a usable picture the width equals the length.
    if (sprite != nullptr && sprite->naturalSize.x > 0.0f)
        width = length * sprite->naturalSize.y / sprite->naturalSize.x;
    if (physics == nullptr || physics->world == nullptr)
        return;
    // With a length of 18 the shaft runs from -9 to 8.5 and the point sits at (9, 0), so the
    // body's angle is the direction in which the spear points.
    const float half = length * 0.5f;
    const std::vector<b2Vec2> outline = {b2Vec2(-half, 0.5f), b2Vec2(-half, -0.5f), b2Vec2(half - 0.5f, -0.5f),
                                         b2Vec2(half, 0.0f), b2Vec2(half - 0.5f, 0.5f)};
    // Point down, within about 0.2 of straight down.
    const float angle = -1.7708f + 0.4000001f * MagicEffects::Random01();
    // Raising the centre by half the length brings the tip down to about `position`: at straight
    // down it is exactly there, and at a lean of 0.2 it is about 0.18 higher.
    SetLyingBody(CorePhysicUtility::CreatePolygonBody(physics->world, outline, position + b2Vec2(0.0f, half), angle,
                                                      physics->NextGroup()));
}

RDItemFireSpear::~RDItemFireSpear() = default;

float RDItemFireSpear::GetMeleeDistance() { return length * 0.5f - gripOffset.x; }

bool RDItemFireSpear::Respaw()
{
    // Update changes this flag only while there is an owner, so a spear tossed in mid strike would
    // otherwise go on adding to its trail.
    trailOn = false;
    Toss();
    return true;
}

bool RDItemFireSpear::QueryAABB(b2Vec2 const& centre, b2Vec2 const& halfExtents)
{
    if (body == nullptr)
        return false;
    // These are half sizes; the tested rectangle ends 1 short of the 18 long body on both sides.
    return GameUtility::ChechOverlapRectangle(body->GetPosition(), b2Vec2(8.0f, 0.5f), body->GetAngle(), centre,
                                              halfExtents, 0.0f);
}

void RDItemFireSpear::SetOwner(Ragdoll* fighter)
{
    RDItemCommon::SetOwner(fighter);
    // Update turns the picture over for the left hand and does not turn it back, so a spear that
    // moves on to the right hand needs this reset.
    if (sprite != nullptr)
        sprite->flip = FLIP_NONE;
    b2Body* hand = HandBody();
    // Stores the angle relative to the hand: a body at -1.5 with the hand at 0.5 and no offset
    // gives -2.0. FollowHand gets this value back in Update.
    if (hand != nullptr && body != nullptr)
        holdAngle = body->GetAngle() - (HandAngleOffset() + hand->GetAngle());
}

void RDItemFireSpear::Update(GameContext* context)
{
    if (!alive)
        return;
    frameFactor = MagicEffects::FrameFactor(context);
    const float ff = frameFactor;
    if (owner == nullptr) {
        UnownedUpdate(context);
        if (!alive)
            return;
    } else if (usesLeft < 1) {
        // A spent spear fades from 1 to 0 in 10 frame units. Its bursts belong to it and would
        // vanish with it, so it stays alive until they are gone.
        opacity -= 0.1f * ff;
        if (opacity <= 0.0f && explosions.empty())
            alive = false;
    } else {
        opacity = 1.0f;
    }
    if (body != nullptr) {
        const float a = body->GetAngle();
        // Reaches 7.2 to either side of the centre, so the aura's ends lie 1.8 inside the ends of
        // the spear.
        const b2Vec2 along = (0.4f * length) * b2Vec2(std::cos(a), std::sin(a));
        aura->Update(body->GetPosition() - along, body->GetPosition() + along);
    }
    if (owner != nullptr && owner->bone != nullptr && alive) {
        RDBone* holder = owner->bone;
        const BodyTypeEnum h = owner->GetRDPartHoldingItem(this);
        // The attack must come from the very hand that holds the spear; with another attack the
        // spear just follows its hand.
        trailOn = (h == BODY_LEFT_HAND_BLOCK && holder->AttackType() == ATTACK_LEFT_HAND) ||
                  (h == BODY_RIGHT_HAND_BLOCK && holder->AttackType() == ATTACK_RIGHT_HAND);
        if (sprite != nullptr && h == BODY_LEFT_HAND_BLOCK)
            sprite->flip = FLIP_VERTICAL;
        if (!trailOn) {
            // The strike is over: it costs one use if it hit somebody and nothing if it missed.
            // Clearing the list afterwards keeps the next idle update from charging again.
            if (!hitList.empty())
                usesLeft -= 1;
            hitList.clear();
            // From zero, the first positive timer of the next strike counts as a new strike.
            lastAttackTimer = 0.0f;
            FollowHand(gripOffset, holdAngle);
        } else {
            // A timer above the last one seen, say 20 after 3, means that another strike began
            // with no idle update between them, so the earlier strike is settled here.
            if (holder->StrikeTimer() > lastAttackTimer) {
                // A new strike: everybody may be hit again, and the spin direction is new.
                if (!hitList.empty())
                    usesLeft -= 1;
                hitList.clear();
                if (usesLeft > 0) {
                    spinRate = (std::rand() % 2 == 1) ? -0.3f : 0.3f;
                    if (soundManager != nullptr)
                        soundManager->PlaySound("throw_fire", 1.0f, false);
                    if (soundText != nullptr && body != nullptr)
                        soundText->AddSoundText(SOUND_TEXT_WIND, body->GetPosition());
                }
            }
            lastAttackTimer = holder->StrikeTimer();
            UpdateAttackBodyTransform();
            if (usesLeft > 0) {
                // The spear does the hitting, not the fist behind it.
                holder->BlockStrike();
                CheckHitTarget();
            }
        }
    }
    // Bursts play on whether or not the spear is still held.
    AdvanceExplosions();
}

void RDItemFireSpear::AdvanceExplosions()
{
    // Going backwards lets an erase shift only bursts that were already stepped. The index is
    // compared before it is lowered, so an empty list ends the loop at once.
    for (size_t k = explosions.size(); k-- > 0;) {
        explosions[k]->Update();
        if (!explosions[k]->active)
            explosions.erase(explosions.begin() + static_cast<long>(k));
    }
}

void RDItemFireSpear::UpdateAttackBodyTransform()
{
    b2Body* hand = HandBody();
    if (hand == nullptr || body == nullptr || owner == nullptr || owner->bone == nullptr)
        return;
    const float offset = HandAngleOffset();
    const float speed = owner->bone->Physics() != nullptr ? owner->bone->Physics()->speedFactor : 1.0f;
    // Adds to the present angle: at a frame factor and world speed of 1 this is 0.3 radians, about
    // 21 updates for a full turn. A slowed world slows the spin too.
    const float angle = body->GetAngle() + frameFactor * speed * spinRate;
    // Places the body so that its grip point, turned by the new angle, falls on the hand.
    body->SetTransform(hand->GetPosition() - b2Mul(b2Rot(angle), gripOffset), angle);
    // Keeps the hold in step with the spin, so that after the strike the spear stays at the angle
    // it reached instead of jumping back.
    holdAngle = angle - (offset + hand->GetAngle());
}

void RDItemFireSpear::CheckHitTarget()
{
    if (owner == nullptr || owner->bone == nullptr)
        return;
    RDBone* holder = owner->bone;
    for (const auto& [part, victim] : MagicEffects::TouchingFighters(body)) {
        // The list lasts for the whole strike, so a fighter who stays in contact over several
        // updates is hit once.
        if (std::find(hitList.begin(), hitList.end(), victim) != hitList.end())
            continue;
        MagicEffects::BlastPush(victim, part->GetPosition(), holder->AttackDirection(), 200.0f);
        ItemStrike::Hit(this, victim, part, power, holder->Strength(), painMinimum, holder->AttackDirection());
        hitList.push_back(victim);
        auto smoke = std::make_unique<RDExploreEffect>();
        smoke->centre = victim->Hip() != nullptr ? victim->Hip()->GetPosition() : part->GetPosition();
        smoke->active = true;
        smoke->InitParticles(1.0f);
        // Copied before the move below, which leaves `smoke` empty.
        const b2Vec2 centre = smoke->centre;
        explosions.push_back(std::move(smoke));
        if (soundManager != nullptr)
            soundManager->PlaySound("explosion", 1.0f, false);
        if (soundText != nullptr)
            soundText->AddSoundText(SOUND_TEXT_BURST, centre);
    }
}

void RDItemFireSpear::Draw(GameGraphic* graphic)
{
    if (!alive || graphic == nullptr || body == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, opacity));
    if (sprite != nullptr) {
        sprite->size.Set(length, width);
        sprite->position = body->GetPosition();
        sprite->angle = body->GetAngle();
        sprite->Draw(graphic);
        if (trailOn)
            trail->Add(sprite.get(), GameColor(0.0f, 0.0f, 0.0f, 0.5f));
    }
    trail->Draw(graphic);
    graphic->SetColor(GameColor(1.0f, 0.5f, 0.0f, opacity));
    aura->Draw(graphic);
    for (const std::unique_ptr<RDExploreEffect>& e : explosions)
        e->Draw(graphic);
    graphic->PopColor();
}
