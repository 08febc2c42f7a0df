/*
 * Makes a deck so wide that it seems endless, and draws only the part of the hull around the
 * camera. The ground is one chain of long edges built once, while the tiled sprite is resized and
 * moved at every draw.
 */
#include "scene/space/InfiniteShip.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameSprite.h"
#include "fighters/physics/PhysicWorld.h"
#include "scene/SceneSprite.h"
#include "scene/space/ShipHull.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kRaise = 0.3f;

}  // namespace

InfiniteShip::InfiniteShip(PhysicWorld* physics) : SpaceShipMap(physics)
{
    mapId = SCENE_MAP_INFINITE_SHIP;
    playableWidth = kWidth;
    fixedPoint.Set(0.0f, -46.0f);
    mapSize.Set(kWidth, 140.0f);
    MakeShipSprite("game_images/map/infinite_ship/ship", 0.0f, b2Vec2(0.0f, 0.0f));
    shipSprite->size = shipSprite->naturalSize;
    TileSprite(shipSprite);
    if (physicWorld == nullptr)
        return;
    // Edges of a hundred thousand units: one edge a million long loses the float precision
    // Box2D's contacts need.
    const int width = static_cast<int>(playableWidth);
    // Division rounded up: 999999 / 100000 gives 9, plus 1 makes 10 segments, where a width of
    // 1000001 would give 11.
    const int segments = static_cast<int>((width - 1) / static_cast<int>(kSegmentLength) + 1);
    const float left = fixedPoint.x - 0.5f * playableWidth;
    const float step = playableWidth / static_cast<float>(segments);
    std::vector<b2Vec2> deck;
    // Runs one past the segment count, as 10 edges need 11 points, here from -500000 to 500000.
    for (int i = 0; i <= segments; ++i)
        deck.emplace_back(left + step * static_cast<float>(i), fixedPoint.y);
    groundBody = ShipHull::Create(physicWorld->world, {ShipHull::Chain(ShipHull::GROUND_EDGES, deck)});
}

InfiniteShip::~InfiniteShip() { DestroyBody(groundBody); }

std::unique_ptr<PhysicWorld> InfiniteShip::CreateClonePhysicWorld() { return CloneWorld({groundBody}); }

void InfiniteShip::DrawForceground(GameGraphic* graphic)
{
    GameCamera* camera = GAME_CONTEXT != nullptr ? GAME_CONTEXT->camera : nullptr;
    const float tile = shipSprite->tileSize.x;
    if (camera == nullptr || tile <= 0.0f)
        return;
    const b2Vec2 home = shipSprite->position;
    const float viewWidth = camera->viewSize.x;
    // An odd number of tiles, with enough spare for snapping to the grid. For a view of 100 and
    // tiles of 30 this is 2 * 1 + 3 = 5 tiles, or 150; a camera at 100 snaps to 90, and the view
    // is still covered.
    shipSprite->size.x = tile * (2.0f * std::trunc(viewWidth / 2.0f / tile) + 3.0f);
    // On the tile grid nearest the camera, so that the hull never seems to slide.
    shipSprite->position.Set(std::round(camera->centre.x / tile) * tile, fixedPoint.y + kRaise);
    shipSprite->Draw(graphic);
    // The second row sits lower by half the height less 0.5: a sprite 20 high moves down 9.5.
    shipSprite->position.y -= 0.5f * shipSprite->size.y - 0.5f;
    shipSprite->Draw(graphic);
    // Only the position is put back; the width is worked out afresh at the next draw.
    shipSprite->position = home;
}
