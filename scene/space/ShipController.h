#pragma once

#include <box2d/b2_math.h>

#include <vector>

class BattleScene;
class GameGraphic;
class Ragdoll;
class SpaceShip;

// The delivery ships of a battle: the modes ask for one when they bring a fighter in, the
// controller picks its start and landing points inside the map, updates the ships and draws
// them. The main screen owns it with the scene and gives it to every mode.
class ShipController {
public:
    static constexpr int kLandingTries = 10;
    static constexpr float kLandingSpacing = 15.0f;  // between two ships' landing points

    // `scene` (not owned) gives the map's extent, fixed point and playable width.
    explicit ShipController(BattleScene* scene);
    // Deletes every ship (never their fighters).
    ~ShipController();
    ShipController(ShipController const&) = delete;
    ShipController& operator=(ShipController const&) = delete;

    // A ship that brings `fighter` down near the x of `target` after `delay` frames: it starts
    // above the map within 100 of that x and lands within 30 of it, inside the playable width
    // less 16, away from the other ships' landing points when ten tries allow.
    void AddShip(Ragdoll* fighter, b2Vec2 target, float delay);
    // A ship that takes the fighter up where it is and lands it on the ship.
    void AddReviveShip(Ragdoll* fighter, float delay);
    // Every ship, last to first; the ones that have flown away are deleted.
    void Update();
    // Every active ship, first to last.
    void DrawShips(GameGraphic* graphic);
    // Every carried fighter jumps off at once (map changes, skipped waves).
    void RagdollJumpOut();
    // A fighter leaving the battle: the ship carrying it forgets it and flies away.
    void GoodbyeRagdoll(Ragdoll* fighter);

    BattleScene* battleScene = nullptr;  // not owned
    std::vector<SpaceShip*> ships;       // owned

private:
    // A landing point near `tx`, spaced from the other ships' when ten tries allow.
    b2Vec2 ChooseLanding(float tx) const;
};
