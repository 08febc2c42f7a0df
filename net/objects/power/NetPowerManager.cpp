/*
 * Decides the requests for powers and drives the items that carry them out, one per fighter.
 * SetScene has to run before AddPlayer, because each new item gets its own copy of the body area,
 * the costs and the refill rate. Accepted requests set timers on the item, which Update then
 * counts down frame by frame. A boost and a shield are paid for at the request, a teleport when it
 * arrives.
 */
#include "net/objects/power/NetPowerManager.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/ui/GameUtility.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDTeleportEffect.h"
#include "net/objects/NetFeedback.h"
#include "net/objects/NetRagdoll.h"
#include "net/objects/NetRecordFields.h"
#include "net/objects/power/NetPowerItem.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kShortestHop = 20.0f;
constexpr float kHopSpeed = 120.0f;
constexpr float kFieldInset = 5.0f;
constexpr float kBodyInset = 1.0f;

using NetFeedback::FrameFactor;
using NetFeedback::kEpsilon;

}  // namespace

// The items' destructors reach into their fighters, so a fighter must outlive the manager or be
// dropped through GoodbyeRagdoll first.
NetPowerManager::~NetPowerManager()
{
    for (size_t i = items.size(); i-- > 0;)
        delete items[i];
}

void NetPowerManager::SetScene(BattleScene* scene)
{
    if (scene == nullptr || scene->sceneMap == nullptr)
        return;
    std::vector<b2Vec2> const area = scene->sceneMap->GetGroundArea();
    if (!area.empty()) {
        // Landing points keep 5 from the edge and body parts only 1, so the limbs of a fighter
        // landing at the limit have some 4 units of room before they are moved.
        teleportArea = GameUtility::ShrinkPoints(area, -kFieldInset);
        bodyArea = GameUtility::ShrinkPoints(area, -kBodyInset);
        return;
    }
    b2Vec2 const half = 0.5f * scene->sceneMap->mapSize;
    // The rectangle is centred on the origin: a map of 200 by 100 gives x from -95 to 95 and y
    // from -45 to 45. A side of 10 or less would turn it inside out, so the bounds then stay as
    // they were.
    if (half.x > kFieldInset && half.y > kFieldInset) {
        fieldMin.Set(-half.x + kFieldInset, -half.y + kFieldInset);
        fieldMax.Set(half.x - kFieldInset, half.y - kFieldInset);
    }
}

NetPowerItem* NetPowerManager::AddPlayer(NetRagdoll* fighter)
{
    if (fighter == nullptr)
        return nullptr;
    if (NetPowerItem* held = FindItem(fighter))
        return held;
    auto* item = new NetPowerItem(fighter);
    item->bodyArea = bodyArea;
    item->manaRefillRate = manaRefillRate;
    item->powerUpCost = powerUpCost;
    item->defendCost = defendCost;
    item->teleportCost = teleportCost;
    items.push_back(item);
    return item;
}

void NetPowerManager::GoodbyeRagdoll(Ragdoll* fighter)
{
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i]->fighter == fighter) {
            delete items[i];
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

NetPowerItem* NetPowerManager::FindItem(Ragdoll const* fighter) const
{
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i]->fighter == fighter)
            return items[i];
    }
    return nullptr;
}

bool NetPowerManager::PowerUp(NetRagdoll* fighter)
{
    // AddPlayer lets no null fighter in, so a null fighter finds no item, and the item test below
    // also guards the access to bone.
    NetPowerItem* item = FindItem(fighter);
    if (item == nullptr || fighter->bone == nullptr)
        return false;
    // A boost timer below zero, left by a strike that outlasts its boost, does not refuse: a new
    // boost can be bought then.
    RDBone* body = fighter->bone;
    // A dead fighter's HUD offers no power-up; a peer that asks anyway is refused.
    if (item->boostTimer > 0.0f || body->Mana() < powerUpCost || !item->IsAlive())
        return false;
    body->SetMana(body->Mana() - powerUpCost);
    item->DoPowerBoost();
    item->DoBlast();
    return true;
}

bool NetPowerManager::Defend(NetRagdoll* fighter)
{
    NetPowerItem* item = FindItem(fighter);
    if (item == nullptr || fighter->bone == nullptr)
        return false;
    RDBone* body = fighter->bone;
    if (item->defendTimer > 0.0f || body->Mana() < defendCost)
        return false;
    body->SetDefending(true);
    // A pain timer of exactly 30 still passes; above that the shield is lowered again before
    // anything is paid.
    if (!item->IsAlive() || body->FreezeTimer() > 0.0f || body->PainTimer() > 30.0f) {
        body->SetDefending(false);
        return false;
    }
    // The attack is stopped because the item's host update lowers a shield as soon as it finds a
    // striker.
    body->ForceStopAttack();
    body->SetMana(body->Mana() - defendCost);
    item->defendTimer = NetPowerItem::kDefendTime;
    return true;
}

bool NetPowerManager::ToggleTeleport(NetRagdoll* fighter)
{
    if (FindItem(fighter) == nullptr)
        return false;
    // Both 1 and 2 go back to 0, so from 2 it takes two calls to arm again.
    fighter->teleportFlag = fighter->teleportFlag == 0 ? 1 : 0;
    return true;
}

b2Vec2 NetPowerManager::KeepOnField(b2Vec2 point) const
{
    float const far = NetRecordFields::kMaxCoordinate;
    point.Set(std::clamp(point.x, -far, far), std::clamp(point.y, -far, far));
    if (!teleportArea.empty()) {
        GameUtility::LimitPoint(point, teleportArea);
    } else if (fieldMin.x <= fieldMax.x) {
        // The default rectangle has its minimum above its maximum and must not get here, as
        // std::clamp is undefined for such bounds.
        point.Set(std::clamp(point.x, fieldMin.x, fieldMax.x), std::clamp(point.y, fieldMin.y, fieldMax.y));
    }
    return point;
}

bool NetPowerManager::Teleport(NetRagdoll* fighter, b2Vec2 const& target)
{
    NetPowerItem* item = FindItem(fighter);
    // NaN or infinity would reach the physics world through the jump and the arrival.
    if (item == nullptr || !std::isfinite(target.x) || !std::isfinite(target.y))
        return false;
    b2Vec2 const start = KeepOnField(fighter->GetPosition());
    b2Vec2 const offset = target - start;
    float const length = offset.Length();
    b2Vec2 const direction = NetFeedback::DirectionOf(offset);
    // A target 8 away becomes a hop of 20 in the same direction, one 50 away stays at 50.
    // KeepOnField can shorten the hop again, so near an edge it may end below 20.
    float const hop = length >= kEpsilon ? std::max(length, kShortestHop) : kShortestHop;
    b2Vec2 const destination = KeepOnField(start + hop * direction);
    item->hopTimer = NetPowerItem::kHopTime;
    item->teleportTarget = destination;
    if (item->IsAlive()) {
        RDBone* body = fighter->bone;
        body->ForceStopMoving();
        // Measured from the real position rather than the limited start, so the jump heads for the
        // destination even from outside the field. Normalize leaves a near-zero vector alone, so a
        // fighter already there gets almost no speed.
        b2Vec2 velocity = destination - fighter->GetPosition();
        velocity.Normalize();
        body->DoJump(JUMP_DIRECTED, kHopSpeed * velocity);
    }
    return true;
}

void NetPowerManager::Update()
{
    for (NetPowerItem* item : items) {
        item->PowerPotionUpdate();
        if (item->blastTimer > 0.0f) {
            // With a frame factor and a speed ratio of 1 the timer drops by 0.09, so a blast lasts
            // 12 updates; the 0.04 lets it end even at a speed ratio of 0. The push also runs in
            // the update that reaches 0.
            item->blastTimer =
                std::max(0.0f, item->blastTimer - FrameFactor() * (WORLD_SPEED_RATIO * 0.05f + 0.04f));
            item->PushAwayEnemies();
        }
        item->TeleportUpdate();
    }
}

void NetPowerManager::Draw(GameGraphic* graphic)
{
    for (NetPowerItem* item : items) {
        item->DrawBlast(graphic);
        for (std::unique_ptr<RDTeleportEffect> const& effect : item->teleportEffects)
            effect->Draw(graphic);
    }
}
