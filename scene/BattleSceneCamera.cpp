// The scene camera: limits from the map size, the follow through the dead zone with its
// easing chase, and the shakes and pushes of impacts.

#include "scene/BattleScene.h"

#include "app/graphics/GameCamera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kShakeSamples = 20;
// Sum of the samples 0..19 over 30: each swing bound is passed at this speed.
constexpr float kShakeSpeed = 190.0f / 30.0f;
constexpr float kShakeUp = 1.5708f;
constexpr float kShakeTurn = 0.2f;
constexpr float kPushScale = 0.5f;
// A chase step: n (1 - ((90 - 2t) / 90)^2), at least 0.1 t.
constexpr float kChaseFrames = 90.0f;
constexpr float kMinChaseStep = 0.1f;
// A target further than this many units per frame outside the dead zone is chased.
constexpr float kChaseStart = 3.0f;
constexpr float kTinyLength = 1.1920929e-7f;  // 2^-23

// How far v lies outside [low, high]: 0 inside.
float Outside(float v, float low, float high)
{
    if (v < low)
        return v - low;
    if (v > high)
        return v - high;
    return 0.0f;
}

}  // namespace

void BattleScene::UpdateCurrentCamera()
{
    if (camera == nullptr)
        return;
    camera->zoom = zoom;
    camera->centre = cameraCenter;
    camera->UpdateCamera();
    // A saved view of an overlay must come back to the scene's view, not the one it saved.
    camera->UpdateOutermostBackup();
}

void BattleScene::RecomputeLimits()
{
    const b2Vec2 view = camera != nullptr ? camera->viewSize : b2Vec2(0.0f, 0.0f);
    const float halfX = std::max(0.0f, 0.5f * (mapSize.x - view.x));
    const float halfY = std::max(0.0f, 0.5f * (mapSize.y - view.y));
    cameraMinX = -halfX;
    cameraMaxX = halfX;
    cameraMaxY = halfY;
    cameraMinY = std::min(halfY, bottomOffset - halfY);
}

void BattleScene::ClampCenter()
{
    cameraCenter.x = std::min(std::max(cameraCenter.x, cameraMinX), cameraMaxX);
    if (cameraCenter.y > cameraMaxY)
        cameraCenter.y = cameraMaxY;
    else if (cameraCenter.y < cameraMinY)
        cameraCenter.y = cameraMinY;
}

void BattleScene::SetZoom(float value)
{
    zoom = value;
    UpdateCurrentCamera();
    RecomputeLimits();
    ClampCenter();
    UpdateCurrentCamera();
}

void BattleScene::SetOffset(float offset)
{
    if (offset <= 0.0f)
        return;
    bottomOffset = offset;
    RecomputeLimits();
    ClampCenter();
    UpdateCurrentCamera();
}

void BattleScene::UpdateCameraPosition(b2Vec2 const& goal, bool immediate)
{
    b2Vec2 target = goal;
    target.x = std::max(std::min(target.x, cameraMaxX + deadZone.x), cameraMinX - deadZone.x);
    if (target.y > cameraMaxY + deadZone.y)
        target.y = cameraMaxY + deadZone.y;
    else if (target.y < cameraMinY - deadZone.y)
        target.y = cameraMinY - deadZone.y;
    const b2Vec2 d(Outside(target.x, cameraCenter.x - deadZone.x, cameraCenter.x + deadZone.x),
                   Outside(target.y, cameraCenter.y - deadZone.y, cameraCenter.y + deadZone.y));
    if (d.x == 0.0f && d.y == 0.0f) {
        isChasing = false;
        if (KeepClearOfCorners(goal, immediate))
            UpdateCurrentCamera();
        return;
    }
    if (immediate) {
        cameraCenter += d;
    } else {
        const float t = FrameFactor();
        float n = d.Length();
        if (n < kTinyLength)
            n = 0.0f;
        if (n > kChaseStart * t)
            isChasing = true;
        if (!isChasing) {
            cameraCenter += d;
        } else if (n > 0.0f) {
            const float keep = (kChaseFrames - 2.0f * t) / kChaseFrames;
            const float step = std::max(n * (1.0f - keep * keep), kMinChaseStep * t);
            cameraCenter += (step / n) * d;
        }
    }
    KeepClearOfCorners(goal, immediate);
    UpdateCurrentCamera();
}

bool BattleScene::KeepClearOfCorners(b2Vec2 const& goal, bool immediate)
{
    if (camera == nullptr || zoom <= 0.0f || hudCorners.x <= 0.0f || hudCorners.y <= 0.0f)
        return false;
    const b2Vec2 half = 0.5f * camera->viewSize;
    const b2Vec2 corner = (1.0f / zoom) * hudCorners;
    const float clearX = half.x - corner.x;
    if (clearX <= 0.0f)
        return false;
    // The fighter never stands beyond the map, whatever the mode hands in.
    const b2Vec2 halfMap = 0.5f * mapSize;
    const b2Vec2 target(std::max(-halfMap.x, std::min(goal.x, halfMap.x)),
                        std::max(-halfMap.y, std::min(goal.y, halfMap.y)));
    // Sideways only: lifting or lowering the view would show beyond the map's ground. Low or
    // high in the view the centre must stay within clearX of the fighter, and never goes
    // further past the map's side than the corner is wide.
    const bool inBand = std::fabs(target.y - cameraCenter.y) > half.y - corner.y;
    const float widest = cameraMinX - corner.x;
    const float widestMax = cameraMaxX + corner.x;
    auto clampX = [](float v, float low, float high) { return std::max(low, std::min(v, high)); };
    const float before = cameraCenter.x;
    if (inBand && std::fabs(target.x - cameraCenter.x) > clearX) {
        cameraCenter.x = clampX(clampX(cameraCenter.x, target.x - clearX, target.x + clearX), widest, widestMax);
    } else {
        float home = clampX(cameraCenter.x, cameraMinX, cameraMaxX);
        if (inBand)
            home = clampX(clampX(home, target.x - clearX, target.x + clearX), widest, widestMax);
        const float excess = cameraCenter.x - home;
        if (excess == 0.0f)
            return false;
        // Back inside the limits at the chase's pace, so that the view does not jump.
        const float t = FrameFactor();
        const float keep = (kChaseFrames - 2.0f * t) / kChaseFrames;
        const float step = std::max(std::fabs(excess) * (1.0f - keep * keep), kMinChaseStep * t);
        cameraCenter.x = immediate || step >= std::fabs(excess) ? home : cameraCenter.x - std::copysign(step, excess);
    }
    return cameraCenter.x != before;
}

namespace {

void FillShakeSamples(std::vector<float>& samples)
{
    samples.clear();
    for (int i = 0; i < kShakeSamples; ++i)
        samples.push_back(static_cast<float>(i));
}

}  // namespace

void BattleScene::DidImpactShaking(float strength)
{
    if (!isShakingEnabled)
        return;
    shakeSpin = 0.0f;
    shakePosition = 0.0f;
    shakeGain = 2.0f;
    shakeSign = 1.0f;
    shakeAngle = kShakeUp;
    FillShakeSamples(shakeSamples);
    shakeSpeed = kShakeSpeed;
    shakeScale = strength / shakeSamples.back();
}

void BattleScene::DidImpactPushing(float strength, b2Vec2 const& direction)
{
    if (!isShakingEnabled)
        return;
    shakePosition = 0.0f;
    shakeSign = 1.0f;
    // Away from the push.
    shakeAngle = std::atan2(-direction.y, -direction.x);
    shakeSpin = 0.0f;
    shakeGain = 2.0f * strength;
    FillShakeSamples(shakeSamples);
    shakeSpeed = kShakeSpeed;
    shakeScale = kPushScale / shakeSamples.back();
}

b2Vec2 BattleScene::ShakeStep(float t)
{
    if (shakeSamples.empty())
        return b2Vec2(0.0f, 0.0f);
    shakePosition += shakeSpeed * shakeSign * t;
    while (!shakeSamples.empty() && shakePosition * shakeSign > shakeSamples.back()) {
        const float c = shakeSamples.back();
        // Reflected at the bound, then on towards the next, smaller one.
        shakePosition = shakeSign * (c - (shakePosition * shakeSign - c));
        shakeSign = -shakeSign;
        shakeSamples.pop_back();
    }
    if (shakeSamples.empty()) {
        shakePosition = 0.0f;
    } else if (shakePosition < 0.0f) {
        // From the first swing below the rest point on, the view circles.
        shakeGain = 1.0f;
        shakeSpin = kShakeTurn;
    }
    shakeAngle += shakeSpin * t;
    return (shakePosition * shakeGain * shakeScale) * b2Vec2(std::cos(shakeAngle), std::sin(shakeAngle));
}
