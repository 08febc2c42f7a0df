/*
 * Turns the player's fighter into a hovering figure that takes no part in a fight. InitProcess
 * first gives it an AI control, huge health and no strength, then settles it above the map's fixed
 * point, and last aims the camera; the camera step measures the settled body, so it has to follow
 * the pose. After that, Update only keeps the hover going, and the bobbing itself runs on the
 * action manager made at the start.
 */
#include "modes/AutoGame.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/DemoFightTuning.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/BotPlacement.h"
#include "modes/shared/FloatingFighter.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr float kLasting = 1e9f;  // health and pain that outlast the demo
constexpr float kHoverRise = 3.0f;
constexpr float kFlyHeight = 4.2f;

// Compares with the four hand and foot block bodies, so that CorrectSceneView can leave them out
// of the fighter's extent.
bool IsBlock(RDBone const* body, b2Body const* part)
{
    return part == body->LeftHandBlock() || part == body->RightHandBlock() || part == body->LeftFootBlock() ||
           part == body->RightFootBlock();
}

}  // namespace

AutoGame::~AutoGame() = default;

void AutoGame::InitProcess()
{
    gameSpeed = GetGameSpeed();
    actionManager = std::make_unique<GameActionManager>();
    // The steps below use the fighter's body without checking it again, so they must not run
    // without one.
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
    // The raw pointer is for the setup only; SetControl further down takes the ownership.
    auto driver = std::make_unique<RDControlAI>(GAME_CONTEXT);
    RDControlAI* ai = driver.get();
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
    playerRagdoll->SetControl(std::move(driver));
    playerRagdoll->controlEnabled = true;
    playerRagdoll->SetPickupItemAbility(false, false, false);
    body->EndPain();
    body->ResetHealth(kLasting);
    body->SetStrength(0.0f);
}

void AutoGame::FloatingCharacter()
{
    const b2Vec2 fixed = battleScene != nullptr ? battleScene->fixedPoint : b2Vec2(0.0f, 0.0f);
    FloatingFighter::Settle(playerRagdoll->bone, fixed + b2Vec2(0.0f, kHoverRise));
    hover.StartBob(actionManager.get(), this);
}

void AutoGame::CorrectSceneView()
{
    if (battleScene == nullptr)
        return;
    RDBone* body = playerRagdoll->bone;
    // Kept from before the camera moves, because the background is shifted at the end by the
    // distance the camera went.
    const b2Vec2 before = battleScene->cameraCenter;
    // Both start beyond any real height, so the first counted body replaces them.
    float low = 1e30f;
    float high = -1e30f;
    for (b2Body* part : body->Bodies()) {
        if (IsBlock(body, part))
            continue;
        low = std::min(low, part->GetPosition().y);
        high = std::max(high, part->GetPosition().y);
    }
    // With counted bodies from height 2 to height 6 the camera aims at 4.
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
    // A paused game gets no hover step, so the fighter is not driven while time stands still.
    if (playerRagdoll == nullptr || playerRagdoll->bone == nullptr || (GAME_CONTEXT != nullptr && GAME_CONTEXT->paused))
        return;
    const b2Vec2 fixed = battleScene != nullptr ? battleScene->fixedPoint : b2Vec2(0.0f, 0.0f);
    hover.Hover(playerRagdoll->bone, physicWorld, fixed, kFlyHeight);
}
