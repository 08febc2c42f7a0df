/*
 * Launches a rocket with three fireworks on either side and removes them once they have faded.
 * SpawFirework lays out the paths, and the constructors start tweens on each object's own action
 * manager that write straight into its position, angle and alpha. The end of the fade comes back
 * through DidFinishAction, which clears `alive`, and the next Update deletes the object. Update
 * also stores the flight distance that SpawFirework builds its paths from.
 */
#include "scene/decorations/SpaceFireworks.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/ActionV2Item.h"
#include "app/ui/GameActionManager.h"
#include "scene/SceneSprite.h"

#include <cmath>
#include <cstdlib>

namespace {

// Taken off an atan2 heading because the rocket's angle 0 points up: straight up is 1.5708, so the
// angle becomes 0.
constexpr float kQuarterTurn = 1.5708f;
constexpr float kFullTurn = 6.2832f;
constexpr float kShipWidth = 8.0f;
constexpr float kFireworkAlpha = 0.3f;
constexpr float kShipAlpha = 0.5f;
// The fireworks fly 9 apart and each step outwards 4 lower; the V starts and ends a little
// higher than the ship.
constexpr float kFireworkSpacing = 9.0f;
constexpr float kFireworkDrop = 4.0f;
constexpr float kFireworkLead = 1.0f;
constexpr float kShipOvershoot = 30.0f;

int FlyFromTo(GameActionManager* manager, b2Vec2* position, b2Vec2 from, b2Vec2 to, ActionItemDelegate* owner)
{
    ActionItemDef def = SpaceTween(0.0f, 0.0f, CongratShip::kFlightTime);
    def.startPoint = from;
    def.endPoint = to;
    return manager->AddItem(std::make_unique<ActionV2Item>(position, def), owner);
}

// Both fade over the last frames of their flight.
int FadeAtTheEnd(GameActionManager* manager, float& level, ActionItemDelegate* owner)
{
    ActionItemDef fade = SpaceTween(1.0f, 0.0f, CongratShip::kFadeTime);
    // 600 - 60 = 540 frames of waiting, so the fade ends together with the flight.
    fade.delay = CongratShip::kFlightTime - CongratShip::kFadeTime;
    return manager->AddAction(level, fade, owner);
}

}  // namespace

// --- the ship ---

CongratShip::CongratShip(b2Vec2 from, b2Vec2 to)
    : actionManager(new GameActionManager()),
      rocket(kShipWidth, actionManager, this),
      position(from),
      angle(std::atan2(to.y - from.y, to.x - from.x) - kQuarterTurn),
      color(SpacePlanetColour())
{
    FlyFromTo(actionManager, &position, from, to, this);
    fadeAction = FadeAtTheEnd(actionManager, color.a, this);
}

CongratShip::~CongratShip() { delete actionManager; }

void CongratShip::DidFinishAction(int id)
{
    // The rocket was given this same delegate, so ids other than the fade's can arrive; 0 stands
    // for no pending fade and must not match.
    if (id != 0 && id == fadeAction) {
        fadeAction = 0;
        // Flagged, not deleted: the ship owns the manager that runs the fade, so its removal waits
        // for SpaceFireworks::Update.
        alive = false;
    }
}

void CongratShip::Draw(GameGraphic* graphic)
{
    rocket.Draw(graphic, position, angle, color, SpaceAlphaInEffect(graphic) * color.a * kShipAlpha);
}

// --- a firework ---

SpaceFirework::SpaceFirework(b2Vec2 from, b2Vec2 to)
    : sprite(MakeSceneSprite(SpaceCoin() ? "game_images/scene/meteor1" : "game_images/scene/meteor0")),
      actionManager(new GameActionManager()),
      position(from),
      color(SpacePlanetColour())
{
    actionManager->AddAction(angle, SpaceTween(0.0f, kFullTurn, CongratShip::kFlightTime), this);
    FlyFromTo(actionManager, &position, from, to, this);
    fadeAction = FadeAtTheEnd(actionManager, fade, this);
}

SpaceFirework::~SpaceFirework()
{
    delete actionManager;
    delete sprite;
}

void SpaceFirework::DidFinishAction(int id)
{
    if (id != 0 && id == fadeAction) {
        fadeAction = 0;
        alive = false;
    }
}

// Sparks until the end: the trail is drawn at the faded alpha too, so it dims out together with
// the firework.
void SpaceFirework::UpdateParticle() { trail.Step(SpaceWorldStep(), true, position, angle); }

void SpaceFirework::Draw(GameGraphic* graphic)
{
    const float alpha = SpaceAlphaInEffect(graphic) * fade * kFireworkAlpha;
    // The trail borrows the same sprite, so the firework's own place, angle and width are set
    // after it.
    trail.Draw(graphic, sprite, color, alpha, kSize);
    sprite->position = position;
    sprite->angle = angle;
    SpaceSizeToWidth(sprite, kSize);
    SpaceDrawTinted(graphic, sprite, color, alpha);
}

// --- the celebration ---

SpaceFireworks::~SpaceFireworks() { Clear(); }

void SpaceFireworks::SetSceneInfo(float width, float height, float base)
{
    band.width = width;
    band.height = height;
    band.base = base;
    // The paths in flight were worked out from the old band.
    Clear();
}

void SpaceFireworks::Clear()
{
    for (CongratShip* ship : ships)
        delete ship;
    ships.clear();
    for (SpaceFirework* firework : fireworks)
        delete firework;
    fireworks.clear();
}

void SpaceFireworks::Update(float distance)
{
    flight = distance;
    // Backwards, so that an erase shifts only ships already checked.
    for (size_t i = ships.size(); i-- > 0;) {
        if (!ships[i]->alive) {
            delete ships[i];
            ships.erase(ships.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (size_t i = fireworks.size(); i-- > 0;) {
        fireworks[i]->UpdateParticle();
        if (!fireworks[i]->alive) {
            delete fireworks[i];
            fireworks.erase(fireworks.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void SpaceFireworks::SpawFirework(float x)
{
    const float bottom = flight - 0.5f * band.height;
    const float top = flight + 0.5f * band.height + kShipOvershoot;
    ships.push_back(new CongratShip(b2Vec2(x, bottom), b2Vec2(x, top)));
    // With flight 100 and H 200 the ship goes from 0 to 230. Step 1 is 9 aside and starts at 0 + 1
    // - 4 = -3, step 3 is 27 aside and starts at -11. The ends are lowered alike and the flight
    // times are equal, so the V keeps its shape.
    for (int i = -3; i <= 3; ++i) {
        if (i == 0)
            continue;
        const float lx = x + kFireworkSpacing * static_cast<float>(i);
        const float drop = kFireworkDrop * static_cast<float>(std::abs(i));
        fireworks.push_back(new SpaceFirework(b2Vec2(lx, bottom + kFireworkLead - drop),
                                              b2Vec2(lx, top + kFireworkLead - drop)));
    }
}
