// The upward flight every map keeps (it shows on the space-ship maps), its sway once the
// newest message has come into view, and the floating of the fight layer with the sway.

#include "scene/BattleScene.h"

#include "app/GameGlobals.h"
#include "app/ui/GameActionManager.h"
#include "scene/SceneMap.h"
#include "scene/SceneMessage.h"

#include <cmath>
#include <memory>

namespace {

constexpr float kSwaySpeed = 0.02f;
constexpr float kSwayTime = 100.0f;
// While settling, a speed below this climbs by kSettleStep a frame; at or above it, it drops
// back to the normal speed at once.
constexpr float kSettleCeiling = 0.1f;
constexpr float kSettleStep = 0.003f;
constexpr float kSettled = 1e-5f;

void FadeScene(std::vector<std::unique_ptr<SceneMessage>>& messages, bool onlyKeptOnes)
{
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (*it != nullptr && (!onlyKeptOnes || (*it)->IsKeepShowing()))
            (*it)->Fade(0.0f);
    }
}

}  // namespace

void BattleScene::StartSway()
{
    ActionItemDef def;
    def.startValue = flightSpeed;
    def.endValue = flightSpeed > 0.0f ? -kSwaySpeed : kSwaySpeed;
    def.duration = kSwayTime;
    def.followSpeed = true;
    swayAction = actionManager->AddAction(flightSpeed, def, this);
}

void BattleScene::UpdateFlying()
{
    if (swayAction == 0 && std::fabs(flightSpeed - normalFlightSpeed) >= kSettled) {
        if (flightSpeed >= kSettleCeiling)
            flightSpeed = normalFlightSpeed;
        else
            flightSpeed += kSettleStep;
    }
    const float flown = FrameFactor() * flightSpeed * WORLD_SPEED_RATIO;
    flightDistance += flown;
    floatingOffset += flown;
    if (flightDistance + fixedPoint.y >= floatingTrigger) {
        floatingTrigger = kNeverFloat;
        if (floatingDuration >= 1.0f)
            floatingTimer = actionManager->WorldSchedule(floatingDuration, this);
        StartSway();
    }
    if (!isFloating && swayAction != 0 && flightSpeed <= 0.0f) {
        isFloating = true;
        floatingOffset = 0.0f;
    }
}

void BattleScene::StopFloating()
{
    if (!IsSpaceMap()) {
        FadeScene(sceneMessages->items, true);
        return;
    }
    actionManager->StopAction(swayAction);
    swayAction = 0;
    actionManager->StopAction(floatingTimer);
    floatingTimer = 0;
    floatingTrigger = kNeverFloat;
    isFloating = false;
}

void BattleScene::SpeedUp(float speed, float frames)
{
    if (!IsSpaceMap()) {
        FadeScene(sceneMessages->items, false);
        return;
    }
    // Plain frame time: a burst is not slowed by slow motion.
    const float normal = normalFlightSpeed;
    ActionItemDef def;
    def.startValue = speed;
    def.endValue = normal;
    def.duration = frames;
    actionManager->AddAction(flightSpeed, def, this);
    actionManager->AddAction(normalFlightSpeed, def, this);
}
