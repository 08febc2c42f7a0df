#pragma once

#include "app/ui/GameButtonDelegate.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;
class NetRagdoll;
class RDBone;
class RDTeleportEffect;

// The three powers of one LAN player fighter, bought with its mana: the power boost (ki
// aura, strong strikes, quicker stun recovery) opened by a blast that throws enemies away,
// the defend shield and the teleport. On the host the item decides and changes the fighter;
// on a joiner (a fighter whose head body is inactive) it only replays what the fighter's
// record shows: the blast when the ki aura comes on, the aura itself and the teleport streaks.
// Times are in frame units.
class NetPowerItem : public GameButtonDelegate {
public:
    static constexpr float kBoostTime = 360.0f;
    static constexpr float kDefendTime = 120.0f;
    static constexpr float kHopTime = 5.0f;
    static constexpr float kBlastReach = 25.0f;
    static constexpr float kBlastSize = 60.0f;

    // Installs the ki skill in the fighter's skill slot (the old skill is deleted).
    explicit NetPowerItem(NetRagdoll* fighter);
    // Takes the ki skill and a pending strong-attack plug-in away, gives the body back the
    // stun-recovery rate a boost replaced and lowers the shield.
    ~NetPowerItem() override;
    NetPowerItem(NetPowerItem const&) = delete;
    NetPowerItem& operator=(NetPowerItem const&) = delete;

    // --- per frame, in this order (the blast decay between them is the manager's) ---
    // Boost, aura, shield and mana on the host; the aura and its blast on a replica.
    void PowerPotionUpdate();
    // The hop of an armed teleport on the host; the streaks of a done one on a replica.
    void TeleportUpdate();
    // Throws each enemy within reach of the blast once per blast, without damage.
    void PushAwayEnemies();

    // --- actions ---
    void DoPowerBoost();
    void DoBlast();
    void DoTeleport();

    void DrawBlast(GameGraphic* graphic);

    bool IsAlive() const;

    NetRagdoll* fighter;                 // not owned
    GameSprite* blastSprite = nullptr;   // owned
    float blastTimer = 0.0f;             // 1 as a blast starts, falls to 0
    b2Vec2 blastCentre{0.0f, 0.0f};
    float savedRecoveryRate = 1.0f;      // the body's own stun-recovery rate
    bool replica = false;
    float manaRefillRate = 0.0f;
    float powerUpCost = 0.0f;
    float defendCost = 0.0f;
    float boostTimer = 0.0f;
    float teleportCost = 0.0f;
    float defendTimer = 0.0f;
    bool auraShown = false;              // replica: the ki aura is showing
    float lastAttackPower = 0.0f;
    std::vector<RDBone*> pushed;         // thrown by the current blast; not owned
    float hopTimer = 0.0f;
    b2Vec2 teleportTarget{0.0f, 0.0f};
    b2Vec2 lastPosition{0.0f, 0.0f};     // replica: the fighter's position a frame ago
    std::vector<std::unique_ptr<RDTeleportEffect>> teleportEffects;
    std::vector<b2Vec2> bodyArea;        // no body ends a teleport outside it; empty: anywhere

private:
    void PowerPotionUpdateHost();
    void PowerPotionUpdateReplica();
    void TeleportUpdateHost();
    // Ends the boost's lasting part: the strong strikes and the quicker recovery.
    void EndBoost();
    void RemoveStrongAttack();
    // Every non-static body keeps `keep` of its velocity.
    void DampVelocity(float keep);

    // Set while a boost holds the body's recovery rate: only then is the saved rate the
    // body's own, to be given back.
    bool recoveryHeld = false;
};
