#pragma once

#include <box2d/b2_math.h>

#include <vector>

class BattleScene;
class GameGraphic;
class NetPowerItem;
class NetRagdoll;
class Ragdoll;

// The powers of every player fighter of a LAN battle, one item each, with their costs and
// the map areas that keep teleports on the field. Every phone runs one: the host for all
// player fighters, deciding every request; a joiner for each player fighter it shows, only
// replaying what the records tell. A request naming a fighter without an item does nothing.
class NetPowerManager {
public:
    NetPowerManager() = default;
    // Deletes every item, the last first.
    ~NetPowerManager();
    NetPowerManager(NetPowerManager const&) = delete;
    NetPowerManager& operator=(NetPowerManager const&) = delete;

    // Host, before its own fighter is added: the teleport and body areas from the current
    // map's ground area. A map without one (the space ships) bounds teleports by the map's
    // rectangle instead, so that no hop leaves the field.
    void SetScene(BattleScene* scene);
    // A new item for the fighter with the manager's costs and body area; the fighter's
    // existing item when it has one already.
    NetPowerItem* AddPlayer(NetRagdoll* fighter);
    // Drops the fighter's item; nothing for a fighter without one.
    void GoodbyeRagdoll(Ragdoll* fighter);
    // The fighter's item, searched from the last, or null.
    NetPowerItem* FindItem(Ragdoll const* fighter) const;

    // --- host requests; each answers whether it was carried out ---
    // Refused while a boost runs, for too little mana and for a dead fighter.
    bool PowerUp(NetRagdoll* fighter);
    // Refused while the shield runs and for too little mana; a dead, frozen or badly
    // stunned fighter raises no shield and pays nothing.
    bool Defend(NetRagdoll* fighter);
    // Arms an idle teleport, disarms an armed or done one.
    bool ToggleTeleport(NetRagdoll* fighter);
    // Aims the armed teleport: at least 20 units toward the target, kept on the field; the
    // fighter hops there and arrives when the hop ends. A target that is no finite point is
    // refused.
    bool Teleport(NetRagdoll* fighter, b2Vec2 const& target);

    // Once a frame, each item in list order: power state, blast decay with its push, teleport.
    void Update();
    // The after-draw layer: each item's blast, then its teleport streaks.
    void Draw(GameGraphic* graphic);

    // Where a teleport may land: inside the teleport area, or the map rectangle without one.
    b2Vec2 KeepOnField(b2Vec2 point) const;

    std::vector<NetPowerItem*> items;  // owned, in the order of AddPlayer
    float manaRefillRate = 0.0f;
    float powerUpCost = 200.0f;
    float defendCost = 20.0f;
    float teleportCost = 20.0f;
    std::vector<b2Vec2> teleportArea;  // the ground area shrunk by 5; empty until SetScene
    std::vector<b2Vec2> bodyArea;      // the ground area shrunk by 1
    // Without a ground area: the map's rectangle less 5 on each side; unused while
    // fieldMin.x > fieldMax.x.
    b2Vec2 fieldMin{1.0f, 1.0f};
    b2Vec2 fieldMax{-1.0f, -1.0f};
};
