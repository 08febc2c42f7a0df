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
    camera->centre = cameraCenter + hudShift;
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
        if (KeepClearOfHud(goal, immediate))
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
    KeepClearOfHud(goal, immediate);
    UpdateCurrentCamera();
}

namespace {

// Screen room, in units of the view at zoom 1, left between a fighter and the HUD.
constexpr float kHudMargin = 0.5f;
// A way out is sought with this much more room, so that the jostle of a fight does not bring
// the fighter straight back under.
constexpr float kHudSlack = 1.0f;
// How fast the view moves off or back: this share of the way per frame unit, at least the
// smallest step, so that a fighter knocked into a corner is out of it in a few frames.
constexpr float kHudEase = 0.12f;
constexpr float kHudMinStep = 0.3f;

// Whether the world box lies under the screen area with the view centred on c at zoom z.
bool UnderArea(b2AABB const& box, b2AABB const& area, b2Vec2 c, float z)
{
    return (box.lowerBound.x - c.x) * z < area.upperBound.x + kHudMargin &&
           (box.upperBound.x - c.x) * z > area.lowerBound.x - kHudMargin &&
           (box.lowerBound.y - c.y) * z < area.upperBound.y + kHudMargin &&
           (box.upperBound.y - c.y) * z > area.lowerBound.y - kHudMargin;
}

}  // namespace

b2Vec2 BattleScene::ShiftClearOfHud(std::vector<b2AABB> const& boxes) const
{
    const b2Vec2 c0 = cameraCenter;
    if (camera == nullptr || zoom <= 0.0f || camera->hudAreas.empty() || boxes.empty())
        return b2Vec2(0.0f, 0.0f);
    std::vector<b2AABB> const& areas = camera->hudAreas;
    const float z = zoom;
    // The view may look past the map's sides and bottom (or top) by the reach, never further.
    const b2Vec2 reach = (1.0f / z) * hudReach;
    const float lowX = std::min(cameraMinX, c0.x) - reach.x;
    const float highX = std::max(cameraMaxX, c0.x) + reach.x;
    const float lowY = std::min(cameraMinY, c0.y) - reach.y;
    const float highY = std::max(cameraMaxY, c0.y) + reach.y;
    auto clamp = [](float v, float low, float high) { return std::max(low, std::min(v, high)); };

    // A box is badly placed under each area it touches, and when it leaves the view: a
    // fighter pushed off the screen is no better off than one under a button.
    const b2Vec2 half = (0.5f * z) * camera->viewSize;
    auto covered = [&](b2Vec2 c) {
        int n = 0;
        for (b2AABB const& box : boxes) {
            for (b2AABB const& area : areas)
                n += UnderArea(box, area, c, z) ? 1 : 0;
            const b2Vec2 low = z * (box.lowerBound - c);
            const b2Vec2 high = z * (box.upperBound - c);
            n += low.x < -half.x || low.y < -half.y || high.x > half.x || high.y > half.y ? 1 : 0;
        }
        return n;
    };
    b2Vec2 best = c0;
    int bestCovered = covered(c0);
    float bestCost = 0.0f;
    // Each box under an area can leave it by any of the area's four sides: those centres (as
    // far as the reach allows) are the candidates on each axis, with the centre itself. A move
    // that clears one area may bring a box under another, so the areas met at the best place
    // found give candidates of their own, a few times over.
    std::vector<float> xs{c0.x};
    std::vector<float> ys{c0.y};
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds && bestCovered > 0; ++round) {
        const size_t before = xs.size() + ys.size();
        for (b2AABB const& box : boxes) {
            for (b2AABB const& area : areas) {
                if (!UnderArea(box, area, best, z))
                    continue;
                const float m = kHudMargin + kHudSlack;
                for (float x : {box.upperBound.x - (area.lowerBound.x - m) / z,
                                box.lowerBound.x - (area.upperBound.x + m) / z})
                    xs.push_back(clamp(x, lowX, highX));
                for (float y : {box.upperBound.y - (area.lowerBound.y - m) / z,
                                box.lowerBound.y - (area.upperBound.y + m) / z})
                    ys.push_back(clamp(y, lowY, highY));
            }
        }
        if (xs.size() + ys.size() == before)
            break;
        for (float x : xs) {
            for (float y : ys) {
                const b2Vec2 c(x, y);
                const int n = covered(c);
                const float cost = std::fabs(x - c0.x) + std::fabs(y - c0.y);
                if (n < bestCovered || (n == bestCovered && cost < bestCost)) {
                    best = c;
                    bestCovered = n;
                    bestCost = cost;
                }
            }
        }
    }
    // The way out chosen before is kept while it still leaves everything as clear, so that the
    // view does not swing between two ways out as the fight jostles; with nothing under the HUD
    // at the follow's centre the view goes home.
    if (best.x == c0.x && best.y == c0.y)
        return b2Vec2(0.0f, 0.0f);
    const b2Vec2 kept(clamp(c0.x + hudGoal.x, lowX, highX), clamp(c0.y + hudGoal.y, lowY, highY));
    if ((hudGoal.x != 0.0f || hudGoal.y != 0.0f) && covered(kept) <= bestCovered)
        return kept - c0;
    return best - c0;
}

bool BattleScene::KeepClearOfHud(b2Vec2 const& goal, bool immediate)
{
    b2AABB point;
    point.lowerBound = goal;
    point.upperBound = goal;
    const b2Vec2 wanted = keepClear.empty() ? ShiftClearOfHud({point}) : ShiftClearOfHud(keepClear);
    hudGoal = wanted;
    const b2Vec2 before = hudShift;
    const b2Vec2 d = wanted - hudShift;
    const float n = d.Length();
    const float step = std::max(kHudEase * n, kHudMinStep) * FrameFactor();
    if (immediate || n <= step)
        hudShift = wanted;
    else
        hudShift += (step / n) * d;
    return hudShift.x != before.x || hudShift.y != before.y;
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
