#pragma once

#include "modes/ArcadeGame.h"
#include "modes/meteor/RingBarrier.h"
#include "modes/shared/FloatingFighter.h"
#include "modes/shared/PowerPotion.h"

#include <cstdint>
#include <memory>
#include <vector>

class BreakableItem;
class MasterAura;

// Meteor survival: a translucent copy of the player, the master, floats in a fixed pose above
// the map's fixed point while rocks fly in from outside the view toward it; the player breaks
// them with its strikes. A rock that reaches the master kills both. Whole seconds survived
// are the score, the best kept as the saved meteor record. The "Protector Ring" gem guards
// the master with a ring that stops one rock and forms again.
class MeteorGame : public ArcadeGame, public PowerPotionDelegate, public RingBarrierDelegate {
public:
    static constexpr float kMasterHeight = 4.2f;  // above the fixed point
    static constexpr float kCullDistance = 150.0f;

    MeteorGame();
    // Also deletes the meteors (last first), the ring and the aura; the master is the world's.
    ~MeteorGame() override;

    void InitProcess() override;
    // The master wears the player's look again.
    void Refresh() override;
    // Gems 7 (the ring), 9 and 10.
    void UseGem(GemType type) override;
    // The master leaving the world is forgotten.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Update() override;
    void PreDrawLayer(GameGraphic* graphic) override;
    void SufDrawLayer(GameGraphic* graphic) override;
    void DidFinishAction(int id) override;

    // Rocks round the player break; farther ones are thrown away from it.
    void DidPowerBoost() override;
    // For 3 frame units any touch of the player breaks a rock.
    void DidTeleport() override;
    void DidBarrier(RingBarrier* /*barrier*/) override {}
    void DidBarrierBroken(RingBarrier* /*barrier*/) override {}

    // The floating master, posed, bobbing and pulsing.
    void CreateMaster();
    // The master's flight for this frame.
    void UpdateMaster();
    // A rock reached the master: both fighters die and the master fades out.
    void KillMaster(BreakableItem* meteor);
    // Whole seconds while the master lives; passing the record is celebrated once.
    void UpdateScoreClock();
    // Frame units to the next rock at the current phase and time.
    int NextSpawnDelay();

    // One rock aimed at the master, or at the player while there is none.
    void SpawMeteor();
    // Impacts, flight and removal of every rock.
    void UpdateMeteor();
    // The impact rules for one rock: master, ring, the player's strike.
    void CheckMeteorCollision(BreakableItem* meteor);
    // Whether the player breaks the rock now.
    bool CheckMeteorBroken(BreakableItem* meteor);
    // Breaks every rock nearer than `radius` to the master, each dropping ki spots.
    void CleanMeteor(float radius);

    int32_t surviveSeconds = 0;
    float secondClock = 0.0f;  // frame units toward the next second
    int32_t bestSeconds = 0;
    bool hardcore = false;
    Ragdoll* master = nullptr;  // owned by the ragdoll world; null while there is none
    int spawnTimer = 0;
    int masterPulseTween = 0;
    int masterFadeTween = 0;
    std::vector<std::unique_ptr<BreakableItem>> meteors;  // in spawn order
    FloatingFighter masterHover;          // the master's bob above the fixed point
    float masterAlpha = 0.0f;
    std::unique_ptr<RingBarrier> ringBarrier;  // null unless bought
    std::unique_ptr<MasterAura> masterAura;
    float teleportWindow = 0.0f;          // frame units

protected:
    int& SavedRecord() override;
    int RunScore() const override { return surviveSeconds; }
    float ReviveSlowMotion() const override { return 180.0f; }

private:
    // The ring round the master, from now on.
    void StartRing();
    // Ki spots for a broken rock at `at`.
    void DropSpots(BreakableItem* meteor, b2Vec2 at);
    // Whether the body is one of `fighter`'s parts.
    static bool IsPartOf(b2Body* body, Ragdoll* fighter);
};
