#pragma once

#include "app/ui/GameButtonDelegate.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameInput;

class BattleScene;
class GameButton;
class GameGraphic;
class GameSprite;
class PhysicWorld;
class RDBone;
class RDTeleportEffect;
class Ragdoll;

// The owner of a power potion that wants to hear of its abilities.
class PowerPotionDelegate {
public:
    virtual ~PowerPotionDelegate() = default;
    // The power boost was bought (modes also call it after their own boosts).
    virtual void DidPowerBoost() = 0;
    // A teleport has just been carried out.
    virtual void DidTeleport() = 0;
};

// The player's abilities bought with the body's mana, as buttons at the bottom right and a
// potion-shaped gauge above them: the power boost (ki aura, strong strikes, quicker recovery
// and a blast that throws nearby enemies away), super speed (slow motion for everyone else),
// defend (the guard raised for a while) and teleport (armed by its button, carried out to the
// next tapped point). Mana, costs and timers are floats, times in frame units.
class PowerPotion : public GameButtonDelegate {
public:
    // The abilities `ragdoll` (not owned) is offered. Gives the fighter a ki skill in place of
    // its own.
    PowerPotion(Ragdoll* ragdoll, bool hasDefend, bool hasPowerBoost, bool hasSuperSpeed, bool hasTeleport);
    // Takes the fighter's skill and boost plug-in away, ends a boost still in force and lowers
    // the guard.
    ~PowerPotion() override;
    PowerPotion(PowerPotion const&) = delete;
    PowerPotion& operator=(PowerPotion const&) = delete;

    // Lays out the buttons and the gauge for the screen (again after a zoom change).
    void UpdatePowerPosition();
    // The scene whose map's ground area bounds the teleports.
    void SetScene(BattleScene* scene);
    // Acts on a press (event 1) of one of the four buttons.
    void ButtonEventHandler(void* button, int event) override;

    // The per-frame steps the owner calls while the game runs, in this order: PowerPotionUpdate,
    // then (while blastValue > 0) DecayBlast, then TeleportUpdate.
    void PowerPotionUpdate(GameInput* input);
    // The blast fades, faster in full speed, and throws whom it reaches.
    void DecayBlast();
    void TeleportUpdate(GameInput* input);
    // Throws every enemy body within 25 of the blast centre away once per blast.
    void PushAwayEnemies();

    // The two halves of a power boost: the boost itself and the blast round the fighter.
    void DoPowerBoost();
    void DoBlast();
    // The two halves of a teleport: the jump toward a tapped point, and the arrival there.
    void Teleport(b2Vec2 target);
    void DoTeleport();

    // In world space; the gauge and buttons in screen space. A teleport-only potion draws
    // nothing.
    void Draw(GameGraphic* graphic);

    PowerPotionDelegate* delegate = nullptr;  // not owned; null unless a mode sets it
    std::unique_ptr<GameSprite> potionSprite;
    std::unique_ptr<GameSprite> potionRateSprite;  // the gauge's fill
    Ragdoll* ragdoll = nullptr;               // not owned
    PhysicWorld* homeWorld = nullptr;         // the body's world at construction
    std::unique_ptr<GameSprite> blastSprite;
    float blastValue = 0.0f;                  // 1 as a blast starts, 0 none
    b2Vec2 blastCentre{0.0f, 0.0f};
    std::vector<RDBone*> pushedList;          // thrown by the current blast; not owned
    float savedRecoveryRate = 1.0f;
    float lastAttackClock = 0.0f;
    bool isPotionHidden = false;
    std::unique_ptr<GameButton> powerBoostButton;  // owned, as the other three
    std::unique_ptr<GameButton> superSpeedButton;
    std::unique_ptr<GameButton> defendButton;
    std::unique_ptr<GameButton> teleportButton;
    float powerBoostCost = 200.0f;
    float superSpeedCost = 300.0f;
    float defendCost = 30.0f;
    float teleportCost = 30.0f;
    float powerBoostDuration = 360.0f;
    float superSpeedDuration = 360.0f;
    float defendDuration = 120.0f;
    float powerBoostTimer = 0.0f;
    float superSpeedTimer = 0.0f;
    float defendTimer = 0.0f;
    bool hasDefend = false;
    bool hasPowerBoost = false;
    bool hasSuperSpeed = false;
    bool hasTeleport = false;
    bool isTeleportArmed = false;
    float teleportCountdown = 0.0f;
    b2Vec2 teleportTarget{0.0f, 0.0f};
    std::vector<b2Vec2> innerArea;  // the ground area widened by 5: where teleports land
    std::vector<b2Vec2> outerArea;  // widened by 1: where no body may end up
    BattleScene* scene = nullptr;   // not owned
    std::vector<std::unique_ptr<RDTeleportEffect>> teleportEffects;

private:
    bool Alive() const;
    // Ends a boost: the recovery rate it replaced comes back and the strong strikes go.
    void EndBoost();
    void RemoveStrongAttack();
    void DampVelocity(float keep);

    // Set while a boost holds the body's recovery rate at 2.
    bool boostRecoverySaved = false;
};
