/*
 * Gives each on-ship fighter replica one ship and keeps that ship until its fly-away has ended.
 * BoardShips can be called repeatedly, because Carries finds the riders that already have one. A
 * ship that let its rider go no longer counts, so a rider who boards again gets a new ship while
 * the old one still flies off.
 */
#include "net/objects/ships/NetShipController.h"

#include "app/graphics/GameSprite.h"
#include "net/objects/NetRagdoll.h"
#include "net/objects/ships/NetShip.h"
#include "scene/space/Propeller.h"

#include <algorithm>

NetShipController::~NetShipController()
{
    for (NetShip* ship : ships)
        delete ship;
}

bool NetShipController::Carries(Ragdoll const* rider) const
{
    return std::any_of(ships.begin(), ships.end(), [rider](NetShip const* ship) { return ship->fighter == rider; });
}

void NetShipController::BoardShips(std::vector<Ragdoll*> const& fighters)
{
    for (Ragdoll* candidate : fighters) {
        auto* rider = dynamic_cast<NetRagdoll*>(candidate);
        if (rider != nullptr && rider->onShip && rider->bone != nullptr && !Carries(rider))
            ships.push_back(new NetShip(rider));
    }
}

void NetShipController::GoodbyeRagdoll(Ragdoll* rider)
{
    for (NetShip* ship : ships) {
        if (ship->fighter == rider) {
            // With no fighter, the ship's next running Update starts the fly-away without touching
            // the rider.
            ship->fighter = nullptr;
            return;
        }
    }
}

void NetShipController::Update()
{
    // Going backwards, an erase shifts only ships that were already updated.
    for (size_t i = ships.size(); i-- > 0;) {
        NetShip* ship = ships[i];
        ship->Update();
        if (!ship->active) {
            ships.erase(ships.begin() + static_cast<std::ptrdiff_t>(i));
            delete ship;
        }
    }
}

void NetShipController::DrawShips(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    for (NetShip* ship : ships) {
        if (!ship->active)
            continue;
        for (Propeller* propeller : ship->propellers)
            propeller->Draw(graphic);
        ship->hullSprite->Draw(graphic);
    }
}
