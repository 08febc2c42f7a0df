// The meteor half of the survival mode: where rocks come from, how fast and big they are,
// and what a rock touching the master, the ring or the player's strike does.

#include "modes/meteor/MeteorGame.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/graphics/GameCamera.h"
#include "app/ui/GameRandom.h"
#include "app/ui/GameUtility.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/shared/FloatingFighter.h"
#include "modes/meteor/BreakableItem.h"
#include "modes/meteor/RingBarrier.h"
#include "scene/BattleScene.h"
#include "world_plugins/pickups/MagicBolt.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr float kBarrierClean = 25.0f;
constexpr float kBoostBreak = 25.0f;
constexpr float kBoostThrow = 50.0f;
constexpr float kBoostThrowSpeed = 30.0f;
constexpr float kStrikeAfterBreak = 2.9f;  // frame units left of a strike that broke a rock

b2Vec2 Unit(b2Vec2 v)
{
    const float length = v.Normalize();
    return length > b2_epsilon ? v : b2Vec2(0.0f, 0.0f);
}

// The first touching contact of `body` with a body `match` accepts, or null.
template <class Match>
b2Body* FirstTouching(b2Body* body, Match match)
{
    for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next) {
        if (edge->contact->IsTouching() && match(edge->other))
            return edge->other;
    }
    return nullptr;
}

}  // namespace

bool MeteorGame::IsPartOf(b2Body* body, Ragdoll* fighter)
{
    return fighter != nullptr && fighter->bone != nullptr && RDBone::FromBody(body) == fighter->bone;
}

void MeteorGame::DropSpots(BreakableItem* meteor, b2Vec2 at)
{
    if (levelScore == nullptr || levelScore->healthSpot == nullptr)
        return;
    for (int i = 0; i < levelScore->spotsPerFighter; ++i)
        levelScore->healthSpot->AddHealdSpot(at, meteor->scoreValue);
}

void MeteorGame::SpawMeteor()
{
    Ragdoll* focus = master != nullptr ? master : playerRagdoll;
    const b2Vec2 p = focus->GetPosition();
    const float theta = GameRandom(0.0f, 3.1416f);
    const b2Vec2 start = p + b2Vec2(100.0f * std::cos(theta), 100.0f * std::sin(theta) + 30.0f);

    const float a = 8.0f + 6.0f * GameRandom();
    float b;
    if (a > 11.0f) {
        b = a * (0.5f + 0.25f * GameRandom());
    } else {
        b = 6.0f + 6.0f * GameRandom();
        if (a / b > 1.5f)
            b = a * (0.75f + 0.25f * GameRandom());
    }
    const b2Vec2 size = std::rand() % 2 == 1 ? b2Vec2(b, a) : b2Vec2(a, b);

    // Just outside the view, wherever the camera is: the rock is never seen appearing.
    b2Vec2 viewSize(WORLD_WIDTH, WORLD_HEIGHT);
    b2Vec2 viewCentre(0.0f, 0.0f);
    GameCamera* camera = GAME_CONTEXT != nullptr ? GAME_CONTEXT->camera : nullptr;
    if (battleScene != nullptr) {
        viewCentre = battleScene->cameraCenter;
        viewSize = (1.0f / std::max(battleScene->zoom, 0.01f)) * viewSize;
        if (camera != nullptr) {
            camera->BackupCamera();
            camera->zoom = battleScene->zoom;
            camera->centre = battleScene->cameraCenter;
            camera->UpdateCamera();
            viewSize = camera->viewSize;
            camera->RestoreCamera();
        }
    }
    const float k = size.Length();
    const float left = viewCentre.x - (k + viewSize.x) / 2.0f;
    const float right = viewCentre.x + (k + viewSize.x) / 2.0f;
    const float top = viewCentre.y + (k + viewSize.y) / 2.0f;
    const float bottom = viewCentre.y - (k + viewSize.y) / 2.0f;
    const b2Vec2 away = start + 1000.0f * Unit(start - p);
    b2Vec2 spawn = start;
    const b2Vec2 edges[3][2] = {{{left, bottom}, {left, top}}, {{left, top}, {right, top}}, {{right, top}, {right, bottom}}};
    for (auto const& edge : edges) {
        if (GameUtility::FindIntersectPoint(start, away, edge[0], edge[1], spawn))
            break;
    }

    meteors.push_back(std::make_unique<BreakableItem>(physicWorld, true, spawn, size));
    BreakableItem* meteor = meteors.back().get();
    meteor->soundText = RD_FACTORY != nullptr ? RD_FACTORY->soundText : nullptr;
    if (meteor->body == nullptr)
        return;
    const float speed = 20.0f + 20.0f * GameRandom();
    const float offset = (std::max(size.x, size.y) * 0.5f + 3.0f) * (2.0f * GameRandom() - 1.0f);
    const b2Vec2 line = Unit(p - spawn);
    const b2Vec2 aim = p + offset * b2Vec2(-line.y, line.x);
    meteor->body->SetLinearVelocity(speed * Unit(aim - spawn));
    float spin = 5.4f * GameRandom() - 2.7f;
    spin += spin >= 0.0f ? 0.3f : -0.3f;
    meteor->body->SetAngularVelocity(spin);
    meteor->body->SetAwake(true);
}

void MeteorGame::UpdateMeteor()
{
    for (size_t i = meteors.size(); i-- > 0;) {
        BreakableItem* meteor = meteors[i].get();
        CheckMeteorCollision(meteor);
        meteor->Update();
        if (master != nullptr && meteor->body != nullptr &&
            b2Distance(meteor->body->GetPosition(), master->GetPosition()) > kCullDistance)
            meteor->alive = false;
        if (!meteor->alive)
            meteors.erase(meteors.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void MeteorGame::CheckMeteorCollision(BreakableItem* meteor)
{
    if (meteor->body == nullptr)
        return;
    if (master != nullptr && FirstTouching(meteor->body, [this](b2Body* other) { return IsPartOf(other, master); }) &&
        master->bone->Health() > 0.0f) {
        // A player awaiting a bolt cannot die, and so neither does the master.
        const bool saved = std::any_of(magicBolt->bolts.begin(), magicBolt->bolts.end(),
                                       [this](std::unique_ptr<MagicBolt> const& bolt) { return bolt->target == playerRagdoll; });
        if (saved) {
            meteor->BreakRock();
            for (b2Body* part : master->bone->Bodies()) {
                if (part->GetType() != b2_staticBody)
                    part->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            }
            master->bone->SetRagdollPose(FloatingFighter::Pose());
        } else {
            KillMaster(meteor);
        }
    }
    if (meteor->body != nullptr && ringBarrier != nullptr && ringBarrier->barrierBody != nullptr &&
        FirstTouching(meteor->body, [this](b2Body* other) { return other == ringBarrier->barrierBody; })) {
        ringBarrier->BreakBarrier();
        CleanMeteor(kBarrierClean);
    }
    if (CheckMeteorBroken(meteor)) {
        RDBone* body = playerRagdoll->bone;
        body->SetStrikeLeft(kStrikeAfterBreak);
        DropSpots(meteor, meteor->body->GetPosition());
        meteor->BreakRock();
        body->SetEnergy(body->Energy() + body->Tuning().attackCost);
        float strength = body->KiAura() ? 1.0f : 0.6f;
        if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
            GAME_CONTEXT->notification->PostNotification(NOTIFICATION_IMPACT_SHAKING, &strength);
    }
}

bool MeteorGame::CheckMeteorBroken(BreakableItem* meteor)
{
    RDBone* body = playerRagdoll->bone;
    if (meteor->body == nullptr || (body->Striker() == nullptr && !(teleportWindow > 0.0f)))
        return false;
    b2Body* striking[4] = {body->Striker(), nullptr, nullptr, nullptr};
    switch (body->AttackType()) {
    case ATTACK_LEFT_HAND: striking[1] = body->LeftHandBlock(); break;
    case ATTACK_RIGHT_HAND: striking[1] = body->RightHandBlock(); break;
    case ATTACK_LEFT_FOOT: striking[1] = body->LeftFootBlock(); break;
    case ATTACK_RIGHT_FOOT: striking[1] = body->RightFootBlock(); break;
    default: break;
    }
    for (b2ContactEdge* edge = meteor->body->GetContactList(); edge != nullptr; edge = edge->next) {
        if (!edge->contact->IsTouching() || !IsPartOf(edge->other, playerRagdoll))
            continue;
        if (teleportWindow > 0.0f)
            return true;
        const bool struck = std::find(std::begin(striking), std::end(striking), edge->other) != std::end(striking) ||
                            body->IsAttackSensor(edge->other);
        if (struck) {
            body->NoteSolidHit();
            return true;
        }
    }
    return false;
}

void MeteorGame::CleanMeteor(float radius)
{
    if (master == nullptr)
        return;
    const b2Vec2 centre = master->GetPosition();
    for (size_t i = meteors.size(); i-- > 0;) {
        BreakableItem* meteor = meteors[i].get();
        if (meteor->body == nullptr || !(b2Distance(meteor->body->GetPosition(), centre) < radius))
            continue;
        DropSpots(meteor, meteor->body->GetPosition());
        meteor->BreakRock();
    }
}

void MeteorGame::DidPowerBoost()
{
    const b2Vec2 centre = playerRagdoll->GetPosition();
    for (size_t i = meteors.size(); i-- > 0;) {
        BreakableItem* meteor = meteors[i].get();
        if (meteor->body == nullptr)
            continue;
        const b2Vec2 at = meteor->body->GetPosition();
        const float d = b2Distance(at, centre);
        if (d <= kBoostBreak) {
            DropSpots(meteor, at);
            meteor->BreakRock();
        } else if (d <= kBoostThrow) {
            meteor->body->SetLinearVelocity(kBoostThrowSpeed * Unit(at - centre));
            meteor->body->SetAwake(true);
        }
    }
}
