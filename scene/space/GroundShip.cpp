/*
 * Builds a ship whose ground follows the outline of its picture, with three raised pads. Pictures
 * and bot paths are placed from tables relative to the fixed point, and the deck is converted from
 * picture pixels to world units. The deck and pads share one body, so destroying or cloning it
 * covers them all.
 */
#include "scene/space/GroundShip.h"

#include "app/graphics/GameSprite.h"
#include "fighters/physics/PhysicWorld.h"
#include "scene/SceneSprite.h"
#include "scene/space/ShipHull.h"

namespace {

// The deck's outline along the top of the ship picture, in its pixels (y down).
const b2Vec2 kDeckPixels[] = {{8, 15},   {114, 8},  {161, 19}, {317, 14}, {404, 29}, {478, 29},
                              {566, 12}, {641, 12}, {773, 23}, {980, 10}, {989, 12}};
// Used both to anchor the picture and to convert the deck's pixels; the two must agree, or
// fighters would stand above or below the drawn deck.
constexpr float kAnchorY = 0.43f;

// Legs and pads, relative to the fixed point, in drawing order.
struct Decor {
    char const* name;
    b2Vec2 position;
    b2Vec2 size;
};
const Decor kDecor[] = {
    {"game_images/map/ground_ship/feet2", {0.0f, 10.5f}, {10.0f, 27.0f}},
    {"game_images/map/ground_ship/pad1", {0.0f, 25.0f}, {44.0f, 6.0f}},
    {"game_images/map/ground_ship/feet1", {-45.0f, 7.5f}, {7.0f, 16.0f}},
    {"game_images/map/ground_ship/pad2", {-45.0f, 15.0f}, {32.0f, 5.0f}},
    {"game_images/map/ground_ship/feet3", {45.0f, 7.0f}, {12.0f, 15.0f}},
    {"game_images/map/ground_ship/pad3", {45.0f, 15.2f}, {32.0f, 5.0f}},
};

// The pads the fighters stand on, and the deck the bots walk, relative to the fixed point.
struct Ledge {
    b2Vec2 from;
    b2Vec2 to;
};
// These match the pad pictures in kDecor and must move with them: pad2 is 32 wide at x -45, and
// its ledge runs from -60 to -30, about the same middle.
const Ledge kPads[] = {{{-60.0f, 15.0f}, {-30.0f, 15.0f}}, {{30.0f, 15.0f}, {60.0f, 15.0f}},
                       {{-20.0f, 25.0f}, {20.0f, 25.0f}}};
// Bots get one straight line at the height of the fixed point, not the bumps of the outline.
const Ledge kDeckPath{{-49.0f, 0.0f}, {49.0f, 0.0f}};

AIPath MakePath(Ledge const& ledge, b2Vec2 origin)
{
    AIPath path;
    path.points = {origin + ledge.from, origin + ledge.to};
    return path;
}

}  // namespace

GroundShip::GroundShip(PhysicWorld* physics) : SpaceShipMap(physics)
{
    mapId = SCENE_MAP_GROUND_SHIP;
    playableWidth = 120.0f;
    fixedPoint.Set(0.0f, -30.0f);
    mapSize.Set(200.0f, 140.0f);
    MakeShipSprite("game_images/map/ground_ship/ship", 100.0f, b2Vec2(0.0f, kAnchorY));
    const b2Vec2 f = fixedPoint;
    for (Decor const& decor : kDecor) {
        GameSprite* sprite = MakeSceneSprite(decor.name);
        sprite->position = f + decor.position;
        sprite->size = decor.size;
        decorSprites.push_back(sprite);
    }
    // The deck's path comes first, then the pads in table order. Like the pictures, the paths are
    // made before the world check, so they exist on a map without a world.
    aiPaths.push_back(MakePath(kDeckPath, f));
    for (Ledge const& pad : kPads)
        aiPaths.push_back(MakePath(pad, f));
    if (physicWorld == nullptr)
        return;
    // The picture's pixels onto the drawn picture: k world units a pixel.
    const float w = shipSprite->size.x;
    const float h = shipSprite->size.y;
    const float k = w / static_cast<float>(kPictureWidth);
    std::vector<b2Vec2> deck;
    // Pixel y grows downwards and world y upwards, hence the minus before k * p.y. With a picture
    // 100 wide, k is 0.1, and pixel (8, 15) lands at x = 0.8 - 50 = -49.2 and at 0.07h - 1.5 - 0.5
    // above the fixed point.
    for (b2Vec2 const& p : kDeckPixels)
        deck.emplace_back(f.x + k * p.x - 0.5f * w, f.y + 0.5f * h - h * kAnchorY - k * p.y - 0.5f);
    std::vector<ShipHull::Shape> shapes{ShipHull::Chain(ShipHull::GROUND_EDGES, deck)};
    for (Ledge const& pad : kPads)
        shapes.push_back(ShipHull::Chain(ShipHull::DROP_EDGES, {f + pad.from, f + pad.to}));
    groundBody = ShipHull::Create(physicWorld->world, shapes);
    bounderBody = CreateBounderBody();
}

GroundShip::~GroundShip()
{
    // The vector holds plain pointers, so each sprite has to be deleted by hand.
    for (GameSprite* sprite : decorSprites)
        delete sprite;
    DestroyBody(groundBody);
    DestroyBody(bounderBody);
}

std::vector<AIPath> GroundShip::GetAIPaths() { return aiPaths; }

std::unique_ptr<PhysicWorld> GroundShip::CreateClonePhysicWorld() { return CloneWorld({groundBody, bounderBody}); }

void GroundShip::DrawBackground(GameGraphic* graphic)
{
    for (GameSprite* sprite : decorSprites)
        sprite->Draw(graphic);
}
