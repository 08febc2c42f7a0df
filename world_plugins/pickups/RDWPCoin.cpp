/*
 * Spills coins where fighters leave and hands them to fighters that walk into them. A departure
 * goes through GoodbyeRagdoll to SpawCoin, Update then ages the coins and moves their sprites, and
 * CollectCoins tests those sprites against a fighter's box and reports to the coin delegate. A
 * collected coin stays in the list while it swells, until it turns inactive and Update erases it.
 */
#include "world_plugins/pickups/RDWPCoin.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/RDWPDelegate.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/RDControl.h"
#include "world_plugins/pickups/RDCoin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

RDWPCoin::RDWPCoin(PhysicWorld* physics, RDWPCoinDelegate* delegateForCoins, int chance)
    : soundManager(GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr),
      physicWorld(physics),
      coinDelegate(delegateForCoins),
      dropChance(chance)
{
}

RDWPCoin::~RDWPCoin() = default;

void RDWPCoin::SetDelegate(RDWPDelegate* world)
{
    delegate = world;
    if (world == nullptr)
        return;
    // Enemies are type 2; a fighter of another type already present still spills coins when it
    // leaves. The search keeps a repeated call from listing one twice.
    for (Ragdoll* fighter : world->GetRagdollList()) {
        if (fighter->GetType() == 2 && std::find(skipped.begin(), skipped.end(), fighter) == skipped.end())
            skipped.push_back(fighter);
    }
}

void RDWPCoin::GoodbyeRagdoll(Ragdoll* fighter)
{
    auto known = std::find(skipped.begin(), skipped.end(), fighter);
    if (known != skipped.end()) {
        // Forgetting the pointer matters: a later fighter allocated at the same address would
        // otherwise be taken for this one and leave no coins.
        skipped.erase(known);
        return;
    }
    SpawCoin(fighter->GetPosition());
}

void RDWPCoin::SpawCoin(b2Vec2 const& position)
{
    // The roll is 0 to 99, so a chance of 100 always drops and 0 never does.
    if (std::rand() % 100 >= dropChance)
        return;
    const int a = std::rand() % 100;
    // Of 100 rolls, 60 give one coin, 30 two, 8 three, 1 four and 1 five.
    const int n = a <= 59 ? 1 : a <= 89 ? 2 : a <= 97 ? 3 : a == 98 ? 4 : 5;
    // Sideways speeds are 2 apart and centred on 0 before the jitter: three coins start from -2, 0
    // and 2.
    float x = -static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) {
        const float vx = x + (GameRandom() * 4.0f - 2.0f) * 0.2f;
        const float vy = GameRandom() * 20.0f + 20.0f;
        coins.push_back(std::make_unique<RDCoin>(physicWorld, position, b2Vec2(vx, vy), 1));
        x += 2.0f;
    }
    if (soundManager != nullptr)
        soundManager->PlaySound("gold", 1.0f, false);
}

void RDWPCoin::Update(GameContext* context)
{
    if (!enabled)
        return;
    const float ff = context != nullptr ? context->frameFactor : 1.0f;
    // Runs backwards so that erasing a coin does not shift those still to be visited.
    for (size_t i = coins.size(); i-- > 0;) {
        RDCoin* coin = coins[i].get();
        if (coin->active) {
            // A coin caught while fading goes back to full alpha and stops ageing; the end of its
            // swell removes it instead.
            if (coin->collectActionId != 0) {
                coin->alpha = 1.0f;
            } else {
                coin->lieTimer -= ff * WORLD_SPEED_RATIO;
                if (coin->lieTimer <= 0.0f) {
                    coin->alpha -= ff * 0.01f;
                    if (coin->alpha <= 0.0f)
                        coin->active = false;
                }
            }
            // After collection the body is gone and the sprite swells where it last was. This copy
            // comes before the collecting below, which reads the sprite's position.
            if (coin->body != nullptr && coin->sprite != nullptr) {
                coin->sprite->position = coin->body->GetPosition();
                coin->sprite->angle = coin->body->GetAngle();
            }
        }
        if (!coin->active) {
            coins.erase(coins.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Without a coin there is nothing to collect (and no list of fighters to make).
    if (delegate == nullptr || coins.empty())
        return;
    for (Ragdoll* fighter : delegate->GetRagdollList()) {
        RDControl* control = fighter->GetControl();
        if (control != nullptr && control->controlType != CONTROL_KIND_AI)
            CollectCoins(fighter);
    }
}

void RDWPCoin::CollectCoins(Ragdoll* fighter)
{
    RDBone* bone = fighter->GetBone();
    // With no bodies the box below would stay inside out, from 1e9 down to -1e9.
    if (bone == nullptr || bone->JointBodies().empty())
        return;
    // The box of the eleven joint bodies; the hand and foot blocks are left out.
    b2Vec2 lower(1e9f, 1e9f);
    b2Vec2 upper(-1e9f, -1e9f);
    for (b2Body* part : bone->JointBodies()) {
        const b2Vec2 p = part->GetPosition();
        lower = b2Min(lower, p);
        upper = b2Max(upper, p);
    }
    const b2Vec2 centre = 0.5f * (lower + upper);
    const b2Vec2 half = 0.5f * (upper - lower);
    for (std::unique_ptr<RDCoin> const& coin : coins) {
        if (coin->collected || coin->sprite == nullptr)
            continue;
        const b2Vec2 at = coin->sprite->position;
        const b2Vec2 coinHalf = 0.5f * coin->sprite->size;
        // Boxes that merely touch do not count: a body box 4 wide and a coin 2.2 wide overlap when
        // their centres are less than 2 + 1.1 = 3.1 apart on x, and likewise on y.
        if (std::abs(at.x - centre.x) >= half.x + coinHalf.x || std::abs(at.y - centre.y) >= half.y + coinHalf.y)
            continue;
        // A coin still too fresh refuses and stays in the list, to be tried again on a later
        // update.
        if (!coin->TakeCoin())
            continue;
        if (coinDelegate != nullptr)
            coinDelegate->TakeCoin(coin->value);
        if (soundManager != nullptr)
            soundManager->PlaySound("gold", 1.0f, false);
    }
}

void RDWPCoin::Draw(GameGraphic* graphic)
{
    for (std::unique_ptr<RDCoin> const& coin : coins)
        coin->Draw(graphic);
}
