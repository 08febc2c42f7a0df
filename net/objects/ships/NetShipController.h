#pragma once

#include <vector>

class GameGraphic;
class NetShip;
class Ragdoll;

// A joiner's ships, in the order they were made.
class NetShipController {
public:
    NetShipController() = default;
    // Deletes every ship.
    ~NetShipController();
    NetShipController(NetShipController const&) = delete;
    NetShipController& operator=(NetShipController const&) = delete;

    // Every fighter replica whose record says it is on a ship and that no ship carries gets
    // a new one.
    void BoardShips(std::vector<Ragdoll*> const& fighters);
    // The first ship carrying the fighter lets it go and flies off; call before the fighter
    // is freed.
    void GoodbyeRagdoll(Ragdoll* fighter);
    bool Carries(Ragdoll const* fighter) const;

    // Each ship, the last first; a done ship is deleted.
    void Update();
    // Each ship still flying: propellers, then hull.
    void DrawShips(GameGraphic* graphic);

    std::vector<NetShip*> ships;  // owned
};
