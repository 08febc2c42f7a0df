/*
 * Brings fighters into the battle by ship. AddShip and AddReviveShip pick a start and a free
 * landing point, Update steps the ships and deletes those that are finished, and the controller
 * owns each ship until then. Fighters are only pointed to, so GoodbyeRagdoll must be called before
 * one is deleted.
 */
#include "scene/space/ShipController.h"

#include "app/ui/GameRandom.h"
#include "fighters/body/Ragdoll.h"
#include "scene/BattleScene.h"
#include "scene/space/SpaceShip.h"

#include <algorithm>

namespace {

constexpr float kStartReach = 100.0f;
constexpr float kLandingReach = 30.0f;
constexpr float kLandingInset = 16.0f;
constexpr float kStartAbove = 10.0f;
// Landing heights above the fixed point: the lowest, and the spread above it.
constexpr float kLandingAbove = 10.0f;
constexpr float kLandingSpread = 20.0f;

// The window [centre - reach, centre + reach] pushed inside [-half, half]: first shifted right
// by what lies left of it, then its left end moved left by what still lies right of it; both
// ends clamped.
void FitWindow(float centre, float reach, float half, float& low, float& high)
{
    // With centre 45, reach 30 and half 41, the window 15 to 75 becomes -19 to 41 and keeps its
    // width of 60. A window wider than the allowed range ends up as the whole range.
    low = centre - reach;
    high = centre + reach;
    if (low < -half) {
        high += -half - low;
        low = -half;
    }
    if (high > half) {
        low = std::max(-half, low - (high - half));
        high = half;
    }
}

}  // namespace

ShipController::ShipController(BattleScene* scene) : battleScene(scene) {}

ShipController::~ShipController()
{
    for (SpaceShip* ship : ships)
        delete ship;
}

b2Vec2 ShipController::ChooseLanding(float tx) const
{
    // The inset is shared by both sides: a playable width of 98 gives 41, 8 short of each edge. At
    // 16 or less, half is 0 and the ships land at x 0.
    const float half = std::max(0.0f, 0.5f * (battleScene->playableWidth - kLandingInset));
    float low = 0.0f;
    float high = 0.0f;
    FitWindow(tx, kLandingReach, half, low, high);
    b2Vec2 landing(0.0f, 0.0f);
    // The tries are limited because a crowded map may have no free spot; the last point is then
    // used even if it is too close to another.
    for (int attempt = 0; attempt < kLandingTries; ++attempt) {
        landing.Set(GameRandom(low, high), battleScene->fixedPoint.y + kLandingAbove + GameRandom() * kLandingSpread);
        const bool spaced = std::none_of(ships.rbegin(), ships.rend(), [&](SpaceShip* ship) {
            return b2Distance(ship->landingPoint, landing) < kLandingSpacing;
        });
        if (spaced)
            break;
    }
    return landing;
}

void ShipController::AddShip(Ragdoll* fighter, b2Vec2 target, float delay)
{
    if (fighter == nullptr || battleScene == nullptr)
        return;
    float low = 0.0f;
    float high = 0.0f;
    FitWindow(target.x, kStartReach, 0.5f * battleScene->mapSize.x, low, high);
    // Starts above the top of the map: a height of 140 gives 70 + 10 = 80.
    const b2Vec2 start(GameRandom(low, high), 0.5f * battleScene->mapSize.y + kStartAbove);
    // Chosen before the new ship joins the list, so it is compared only with the others' landing
    // points.
    const b2Vec2 landing = ChooseLanding(target.x);
    ships.push_back(new SpaceShip(fighter, start, landing, delay));
}

void ShipController::AddReviveShip(Ragdoll* fighter, float delay)
{
    if (fighter == nullptr || battleScene == nullptr)
        return;
    // A revived fighter's ship sets out from where the fighter is, not from above the map.
    const b2Vec2 start = fighter->GetPosition();
    const b2Vec2 landing = ChooseLanding(start.x);
    ships.push_back(new SpaceShip(fighter, start, landing, delay));
}

void ShipController::Update()
{
    // Runs backwards so that erasing a ship moves only those already updated, and none is skipped.
    for (size_t i = ships.size(); i-- > 0;) {
        SpaceShip* ship = ships[i];
        ship->Update();
        if (!ship->isActive) {
            delete ship;
            ships.erase(ships.begin() + static_cast<long>(i));
        }
    }
}

void ShipController::DrawShips(GameGraphic* graphic)
{
    for (SpaceShip* ship : ships) {
        if (ship->isActive)
            ship->Draw(graphic);
    }
}

void ShipController::RagdollJumpOut()
{
    for (SpaceShip* ship : ships)
        ship->RagdollJumpOut();
}

void ShipController::GoodbyeRagdoll(Ragdoll* fighter)
{
    // Looks through the whole list, as nothing stops a fighter from being added twice. The ship
    // itself stays until it becomes inactive.
    for (SpaceShip* ship : ships) {
        if (ship->ragdoll == fighter)
            ship->ragdoll = nullptr;
    }
}
