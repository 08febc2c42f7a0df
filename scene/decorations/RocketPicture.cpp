/*
 * Draws a ship and its flame from two sprites. The constructor sizes both and starts three tweens
 * that drive flameLength; Draw places the ship, works out where its tail is and draws the one
 * flame sprite three times with those lengths.
 */
#include "scene/decorations/RocketPicture.h"

#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "scene/SceneSprite.h"
#include "scene/decorations/SpaceBand.h"

#include <cmath>

namespace {

constexpr float kFlickerTime = 30.0f;
constexpr float kFlickerDelay = 15.0f;
// The flame hangs from a point near the middle of its top edge.
const b2Vec2 kFlameAnchor(0.45f - 0.5f, 0.5f - 0.1f);
const GameColor kFlameTints[3] = {{1.0f, 0.25f, 0.25f}, {0.25f, 1.0f, 0.25f}, {0.25f, 0.25f, 1.0f}};


}  // namespace

RocketPicture::RocketPicture(float shipWidth, GameActionManager* manager, ActionItemDelegate* owner)
    : shipSprite(MakeSceneSprite("game_images/scene/level_ship/ship")),
      fireSprite(MakeSceneSprite("game_images/scene/level_ship/fire"))
{
    SpaceSizeToWidth(shipSprite, shipWidth);
    SpaceSizeToWidth(fireSprite, 0.5f * shipWidth);
    fireSprite->anchor = kFlameAnchor;
    const float full = fireSprite->size.y;
    // Each flame swings between half and full length. The delays of 0, 15 and 30 put them a
    // quarter of the 60-unit round trip apart, so they don't pulse together.
    for (int i = 0; i < 3; ++i) {
        ActionItemDef def = SpaceTween(0.5f * full, full, kFlickerTime);
        def.delay = kFlickerDelay * static_cast<float>(i);
        def.pingPong = true;
        def.repeat = 0;
        manager->AddAction(flameLength[i], def, owner);
    }
}

RocketPicture::~RocketPicture()
{
    delete shipSprite;
    delete fireSprite;
}

float RocketPicture::ShipHeight() const { return shipSprite->size.y; }

void RocketPicture::Draw(GameGraphic* graphic, b2Vec2 position, float angle, GameColor const& colour, float alpha)
{
    shipSprite->position = position;
    shipSprite->angle = angle;
    SpaceDrawTinted(graphic, shipSprite, colour, alpha);
    const float h = ShipHeight();
    // The tail lies half a ship height behind the centre: at angle 0 the offset is (0, -h/2), and
    // a quarter turn to the left makes it (h/2, 0).
    fireSprite->position = position + b2Vec2(0.5f * h * std::sin(angle), -0.5f * h * std::cos(angle));
    fireSprite->angle = angle;
    for (int i = 0; i < 3; ++i) {
        fireSprite->size.y = flameLength[i];
        SpaceDrawTinted(graphic, fireSprite, kFlameTints[i], alpha);
    }
}
