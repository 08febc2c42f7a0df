#include "modes/AutoGame.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDBoneDef.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/DemoFightTuning.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/BotPlacement.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"

#include <algorithm>

namespace {

constexpr float kLasting = 1e9f;  // health and pain that outlast the demo
constexpr float kHoverRise = 3.0f;
constexpr float kFlyHeight = 4.2f;
constexpr float kBobSpeed = 0.03f;
constexpr float kNetGravity = -30.0f;

bool IsBlock(RDBone const* body, b2Body const* part)
{
    return part == body->leftHandBlock || part == body->rightHandBlock || part == body->leftFootBlock ||
           part == body->rightFootBlock;
}

}  // namespace

RDBoneDef AutoGame::FloatingPose()
{
    RDBoneDef pose;
    const float values[18] = {0.65f,   1.2f,    0.86f,   0.76f,    1.2f,    1.1f,     0.4f,     0.3f,     1.5708f,
                              1.5708f, 3.3416f, -2.0708f, -0.2f,   -1.0708f, -2.9708f, -0.1708f, -0.1708f, -2.9708f};
    std::copy(std::begin(values), std::end(values), std::begin(pose.values));
    return pose;
}

AutoGame::~AutoGame() { delete actionManager; }

void AutoGame::InitProcess()
{
    gameSpeed = GetGameSpeed();
    actionManager = new GameActionManager();
    if (playerRagdoll == nullptr || playerRagdoll->bone == nullptr)
        return;
    UpdateCharacterRagdoll();
    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(gameSpeed);
    FloatingCharacter();
    CorrectSceneView();
}

void AutoGame::UpdateCharacterRagdoll()
{
    auto* ai = new RDControlAI(GAME_CONTEXT);
    ai->UpdateAISpeed(ai->level);
    ai->levelMax = 120;
    ai->levelMin = 80;
    TuneDemoFightBot(ai);
    if (battleScene != nullptr) {
        if (SceneMap* map = battleScene->sceneMap) {
            ai->paths = map->GetAIPaths();
            ai->SetGroundArea(map->GetGroundArea());
        }
        bots::SetBattleArea(ai, battleScene);
    }
    RDBone* body = playerRagdoll->bone;
    body->DisableAllAction();
    playerRagdoll->SetControl(ai);
    playerRagdoll->controlEnabled = true;
    playerRagdoll->SetPickupItemAbility(false, false, false);
    body->EndPain();
    body->ResetHealth(kLasting);
    body->strength = 0.0f;
}

void AutoGame::FloatingCharacter()
{
    RDBone* body = playerRagdoll->bone;
    const b2Vec2 fixed = battleScene != nullptr ? battleScene->fixedPoint : b2Vec2(0.0f, 0.0f);
    body->DisableAllAction();
    for (size_t i = body->bodies.size(); i-- > 0;) {
        b2Body* part = body->bodies[i];
        // Putting a body to sleep clears its velocities, forces and sleep time; it wakes at once.
        part->SetAwake(false);
        part->SetAwake(true);
    }
    body->SetPosition(fixed + b2Vec2(0.0f, kHoverRise));
    body->Stun(kLasting);
    body->SetRagdollPose(FloatingPose());

    bobOffset = 0.0f;
    ActionItemDef bob;
    bob.startValue = -kBobSpeed;
    bob.endValue = kBobSpeed;
    bob.duration = kBobHalfPeriod;
    bob.repeat = 0;
    bob.pingPong = true;
    bobTween = actionManager->AddAction(bobSpeed, bob, this);
}

void AutoGame::CorrectSceneView()
{
    if (battleScene == nullptr)
        return;
    RDBone* body = playerRagdoll->bone;
    const b2Vec2 before = battleScene->cameraCenter;
    float low = 1e30f;
    float high = -1e30f;
    for (b2Body* part : body->bodies) {
        if (IsBlock(body, part))
            continue;
        low = std::min(low, part->GetPosition().y);
        high = std::max(high, part->GetPosition().y);
    }
    const float middle = 0.5f * (low + high);
    const float x = battleScene->fixedPoint.x;
    // From far above first, so that the camera comes down onto the fighter at once.
    battleScene->UpdateCameraPosition(b2Vec2(x, middle + 100.0f), true);
    battleScene->cameraCenter.x = x;
    battleScene->UpdateCameraPosition(b2Vec2(x, middle), true);
    // The tiled background keeps its place on screen.
    if (battleScene->background != nullptr)
        battleScene->background->position += battleScene->cameraCenter - before;
}

void AutoGame::Update() { MakeCharacterFly(); }

void AutoGame::MakeCharacterFly()
{
    if (playerRagdoll == nullptr || playerRagdoll->bone == nullptr || (GAME_CONTEXT != nullptr && GAME_CONTEXT->paused))
        return;
    RDBone* body = playerRagdoll->bone;
    const b2Vec2 gravity = physicWorld != nullptr ? physicWorld->world->GetGravity() : b2Vec2(0.0f, 0.0f);
    for (b2Body* part : body->bodies) {
        if (part->GetType() != b2_dynamicBody)
            continue;
        part->SetAwake(true);
        part->ApplyForceToCenter(part->GetMass() * (b2Vec2(0.0f, kNetGravity) - gravity), true);
    }
    bobOffset += (GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f) * bobSpeed;
    const b2Vec2 fixed = battleScene != nullptr ? battleScene->fixedPoint : b2Vec2(0.0f, 0.0f);
    body->SetPosition(b2Vec2(fixed.x, fixed.y + kFlyHeight + bobOffset));
    for (b2Body* part : body->bodies) {
        if (part->GetType() != b2_staticBody)
            part->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
}
