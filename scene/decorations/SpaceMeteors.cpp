/*
 * Sends out spinning rocks with spark trails at random intervals and removes them in two stages.
 * The spawner's countdown triggers SpawMeteor, and the list then updates its meteors. Leaving the
 * band sets `gone`, which stops new sparks; `alive` falls later, when no spark is left, and lets
 * UpdateItems delete the meteor.
 */
#include "scene/decorations/SpaceMeteors.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameRandom.h"
#include "scene/SceneSprite.h"

namespace {

constexpr float kFullTurn = 6.2832f;
constexpr float kSpinTime = 300.0f;
// At a step of 1 the sag after 100 frames is -0.0002 * (0 + 1 + ... + 99) = -0.99, and it grows
// with about the square of the time.
constexpr float kSagGrowth = 0.0002f;
constexpr float kAlpha = 0.3f;
constexpr float kLift = 30.0f;

}  // namespace

SpaceMeteor::SpaceMeteor(b2Vec2 at, b2Vec2 speed, float width)
    : sprite(MakeSceneSprite(SpaceCoin() ? "game_images/scene/meteor1" : "game_images/scene/meteor0")),
      actionManager(new GameActionManager()),
      position(at),
      size(GameRandom(3.0f, 5.0f)),
      color(SpacePlanetColour()),
      bandWidth(width),
      velocity(speed)
{
    ActionItemDef spin = SpaceTween(0.0f, kFullTurn, kSpinTime);
    // 0 repeats without end; a full turn ends where it began, so the restart does not show.
    spin.repeat = 0;
    spinAction = actionManager->AddAction(angle, spin, this);
}

SpaceMeteor::~SpaceMeteor()
{
    delete actionManager;
    delete sprite;
}

void SpaceMeteor::Update()
{
    const float step = SpaceWorldStep();
    if (gone) {
        alive = trail.HasLiveSpark();
    } else {
        sag += sagSpeed * step;
        sagSpeed -= kSagGrowth * step;
    }
    UpdateParticle();
    position += step * velocity;
    if (SpaceHasPassed(position.x, size, velocity.x, bandWidth))
        gone = true;
}

void SpaceMeteor::UpdateParticle() { trail.Step(SpaceWorldStep(), !gone, position + b2Vec2(0.0f, sag), angle); }

void SpaceMeteor::Draw(GameGraphic* graphic)
{
    const float alpha = SpaceAlphaInEffect(graphic) * kAlpha;
    trail.Draw(graphic, sprite, color, alpha, size);
    sprite->position = position + b2Vec2(0.0f, sag);
    sprite->angle = angle;
    SpaceSizeToWidth(sprite, size);
    SpaceDrawTinted(graphic, sprite, color, alpha);
}

SpaceMeteors::SpaceMeteors() : SpacePasserList(1000.0f, 2000.0f) {}


void SpaceMeteors::Update(float flight)
{
    if (CountDown())
        SpawMeteor(flight);
    UpdateItems([](SpaceMeteor const* item) { return !item->alive; });
}

void SpaceMeteors::SpawMeteor(float flight)
{
    b2Vec2 position;
    b2Vec2 velocity;
    // The two b2Vec2 are (lo, hi) ranges, not directions: at 0.5 across, a band 220 wide takes
    // about 440 frame units.
    EntryPoint(flight, kLift, b2Vec2(0.4f, 0.6f), b2Vec2(-0.05f, 0.0f), position, velocity);
    items.push_back(new SpaceMeteor(position, velocity, band.width));
}
