/*
 * Sends spaceship pictures and rockets across the band at random intervals. The countdown triggers
 * SpawShip, which picks the kind. The list then calls the virtual Update, where Move advances the
 * craft and clears `alive` once it is out on the far side, and UpdateItems deletes it through the
 * base class.
 */
#include "scene/decorations/SpaceSatellites.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameRandom.h"
#include "scene/SceneSprite.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr float kQuarterTurn = 1.5708f;
constexpr float kAlpha = 0.5f;
constexpr int kPictures = 4;
// One passer-by in this many is a rocket.
constexpr int kRocketOdds = 5;

}  // namespace

SpaceSatellite::SpaceSatellite(b2Vec2 at, b2Vec2 speed, float width)
    : position(at), color(SpacePlanetColour()), bandWidth(width), velocity(speed)
{
}

void SpaceSatellite::Move(float extent)
{
    position += SpaceWorldStep() * velocity;
    if (SpaceHasPassed(position.x, extent, velocity.x, bandWidth))
        alive = false;
}

SpaceSatellite1::SpaceSatellite1(b2Vec2 at, b2Vec2 speed, float width)
    : SpaceSatellite(at, speed, width),
      sprite(MakeSceneSprite(("game_images/scene/spaceship" + std::to_string(std::rand() % kPictures)).c_str()))
{
    // Sized first: the shift below needs the final width, so a picture 12 wide moves out by 6.
    SpaceSizeToWidth(sprite, GameRandom(10.0f, 15.0f));
    // It starts just outside the band's edge.
    position.x += position.x < 0.0f ? -0.5f * sprite->size.x : 0.5f * sprite->size.x;
    sprite->angle = std::atan2(velocity.y, velocity.x);
    // Flying left turns the picture by about 3.1416, which is upside down; the vertical flip
    // rights it.
    sprite->flip = velocity.x < 0.0f ? FLIP_VERTICAL : FLIP_NONE;
}

SpaceSatellite1::~SpaceSatellite1() { delete sprite; }

void SpaceSatellite1::Update() { Move(sprite->size.x); }

void SpaceSatellite1::Draw(GameGraphic* graphic)
{
    sprite->position = position;
    SpaceDrawTinted(graphic, sprite, color, SpaceAlphaInEffect(graphic) * kAlpha);
}

// actionManager is declared before rocket, so it exists by the time the rocket is handed it; keep
// that order.
SpaceSatellite2::SpaceSatellite2(b2Vec2 at, b2Vec2 speed, float width)
    : SpaceSatellite(at, speed, width),
      actionManager(new GameActionManager()),
      rocket(GameRandom(5.0f, 8.0f), actionManager, this),
      angle(std::atan2(speed.y, speed.x) - kQuarterTurn)
{
}

SpaceSatellite2::~SpaceSatellite2() { delete actionManager; }

// It flies nose first, so its length along the way is the ship's height.
void SpaceSatellite2::Update() { Move(rocket.ShipHeight()); }

void SpaceSatellite2::Draw(GameGraphic* graphic)
{
    rocket.Draw(graphic, position, angle, color, SpaceAlphaInEffect(graphic) * color.a * kAlpha);
}

SpaceSatellites::SpaceSatellites() : SpacePasserList(500.0f, 1500.0f) {}


void SpaceSatellites::Update(float flight)
{
    if (CountDown())
        SpawShip(flight);
    UpdateItems([](SpaceSatellite const* item) { return !item->alive; });
}

void SpaceSatellites::SpawShip(float flight)
{
    b2Vec2 position;
    b2Vec2 velocity;
    EntryPoint(flight, 0.0f, b2Vec2(0.1f, 0.2f), b2Vec2(0.0f, 0.05f), position, velocity);
    // Doubling both components keeps the heading: 0.1 to 0.2 across becomes 0.2 to 0.4.
    if (std::rand() % kRocketOdds != 0)
        items.push_back(new SpaceSatellite1(position, velocity, band.width));
    else
        items.push_back(new SpaceSatellite2(position, 2.0f * velocity, band.width));
}
