/*
 * Holds the parts that maps set on a ship have in common: the ship picture, the bounding body and
 * the handling of bodies in the battle's world. Derived maps create their own bodies and must
 * release them through DestroyBody, because the destructor here deletes only the sprite.
 */
#include "scene/space/SpaceShipMap.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "fighters/physics/PhysicWorld.h"
#include "scene/SceneSprite.h"
#include "scene/space/ShipHull.h"

SpaceShipMap::SpaceShipMap(PhysicWorld* physics) : actionManager(std::make_unique<GameActionManager>()), physicWorld(physics)
{
}

SpaceShipMap::~SpaceShipMap()
{
    delete shipSprite;
}

void SpaceShipMap::Update(float value) { updateValue = value; }

void SpaceShipMap::DrawBackground(GameGraphic* /*graphic*/) {}

void SpaceShipMap::DrawForceground(GameGraphic* graphic)
{
    if (shipSprite != nullptr)
        shipSprite->Draw(graphic);
}

void SpaceShipMap::MakeShipSprite(char const* name, float width, b2Vec2 anchor)
{
    shipSprite = MakeSceneSprite(name);
    shipSprite->size.x = width;
    shipSprite->anchor = anchor;
    // Reads the fixed point now, so the map must have set it before this call; a later change does
    // not move the picture.
    shipSprite->position = fixedPoint;
}

b2Body* SpaceShipMap::CreateBounderBody()
{
    if (physicWorld == nullptr)
        return nullptr;
    return ShipHull::Create(physicWorld->world, ShipHull::Bounds(mapSize));
}

std::unique_ptr<PhysicWorld> SpaceShipMap::CloneWorld(std::initializer_list<b2Body*> bodies)
{
    auto clone = std::make_unique<PhysicWorld>();
    for (b2Body* body : bodies) {
        if (body != nullptr)
            ShipHull::Copy(body, clone->world);
    }
    return clone;
}

// Takes the pointer by reference and clears it even without a world, so a second call does
// nothing.
void SpaceShipMap::DestroyBody(b2Body*& body)
{
    if (body != nullptr && physicWorld != nullptr)
        physicWorld->world->DestroyBody(body);
    body = nullptr;
}
