#pragma once

#include "fighters/RDWorldPlugin.h"
#include "world_plugins/pickups/HealthSpot.h"
#include "world_plugins/pickups/MagicBolt.h"

#include <memory>
#include <vector>

// What a mode grants when a bolt strikes.
class RDWPMagicBoltDelegate {
public:
    virtual ~RDWPMagicBoltDelegate() = default;
    // A life bolt struck `fighter`.
    virtual void GrantLife(Ragdoll* fighter) = 0;
    // A level bolt struck `fighter`.
    virtual void GrantLevel(Ragdoll* /*fighter*/) {}
    // A bolt of another kind struck `fighter`.
    virtual void GrantWish(Ragdoll* /*fighter*/, int /*kind*/) {}
};

// The running magic bolts: life bolts for revived fighters, level bolts for the player's new
// levels. A fighter awaiting a bolt cannot die before it strikes. The modes start the bolts
// and draw them in their pre-layer pass, behind the fighters.
class RDWPMagicBolt : public RDWorldPlugin, public HealthSpotDelegate, public MagicBoltDelegate {
public:
    static constexpr int kLife = 0;
    static constexpr int kLevel = 1;

    // Bolts granted by `mode` (not owned), falling from `source`'s height.
    RDWPMagicBolt(RDWPMagicBoltDelegate* mode, b2Vec2 source);
    // Deletes every bolt.
    ~RDWPMagicBolt() override;
    RDWPMagicBolt(const RDWPMagicBolt&) = delete;
    RDWPMagicBolt& operator=(const RDWPMagicBolt&) = delete;

    // Starts a reddish life bolt for `fighter` (not owned).
    void LifeBolt(Ragdoll* fighter);
    // Starts a violet level bolt for `fighter` (not owned).
    void LevelBolt(Ragdoll* fighter);

    // A hit that would leave a fighter awaiting a bolt dead leaves it at 1 health instead.
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    // The leaving fighter's bolts vanish without a grant.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    // Steps the bolts; finished ones are deleted.
    void Update(GameContext* context) override;
    // Hands the strike to the mode by the bolt's kind.
    void DidStruckTarget(Ragdoll* target, int kind) override;

    RDWPMagicBoltDelegate* mode = nullptr;  // not owned
    b2Vec2 sourcePoint{0.0f, 0.0f};         // only its height is used
    std::vector<std::unique_ptr<MagicBolt>> bolts;  // the modes draw them

private:
    void Start(Ragdoll* fighter, GameColor const& colour, int kind);
};
