/*
 * Finds the AI control behind a fighter and fills it with what the scene knows: paths, ground and
 * seek area.
 */
#include "modes/shared/BotPlacement.h"

#include "fighters/control/RDControlAI.h"
#include "fighters/body/Ragdoll.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"

namespace bots {

namespace {
constexpr float kUnbounded = 1e9f;
}  // namespace

RDControlAI* AIControlOf(Ragdoll* fighter)
{
    // The kind is tested first because the static_cast below checks nothing itself.
    if (fighter == nullptr || fighter->control == nullptr || fighter->control->controlType != CONTROL_KIND_AI)
        return nullptr;
    return static_cast<RDControlAI*>(fighter->control.get());
}

void SetBattleArea(RDControlAI* ai, BattleScene const* scene)
{
    // A little beyond each wall: a fighter pressed against one is still sought.
    const float half = scene != nullptr ? (scene->playableWidth + 4.0f) / 2.0f : kUnbounded;
    // A playable width of 60 gives a half of 32, two units past each wall.
    ai->areaMin.Set(-half, -kUnbounded);
    ai->areaMax.Set(half, kUnbounded);
}

void PlaceInScene(RDControlAI* ai, BattleScene const* scene)
{
    ai->telegraph = false;
    ai->UpdateAISpeed(ai->level);
    // Without a map the control keeps its present paths and ground.
    if (scene != nullptr && scene->sceneMap != nullptr) {
        ai->SetPaths(scene->sceneMap->GetAIPaths());
        ai->SetGroundArea(scene->sceneMap->GetGroundArea());
    }
    SetBattleArea(ai, scene);
}

}  // namespace bots
