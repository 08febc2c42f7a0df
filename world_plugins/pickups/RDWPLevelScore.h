#pragma once

#include "fighters/RDWorldPlugin.h"
#include "world_plugins/pickups/HealthSpot.h"

#include <memory>

class ScoreEffect;

// What the mode does with a collected ki spot (adds it to the score, levels up).
class RDWPLevelScoreDelegate {
public:
    virtual ~RDWPLevelScoreDelegate() = default;
    // A spot worth `value` reached the living player.
    virtual void DidScore(int value) = 0;
};

// Ki spots worth a departing fighter's maximum health, homing in on the player's chest and
// shown as a violet "+N" when they arrive. Installed by the waves, story, shooting and meteor
// modes, which are its delegate; the meteor mode also launches spots into `healthSpot`.
class RDWPLevelScore : public RDWorldPlugin, public HealthSpotDelegate {
public:
    // Spots for `playerFighter` (not owned; may be null) scored to `scoreDelegate` (not
    // owned; may be null).
    RDWPLevelScore(Ragdoll* playerFighter, RDWPLevelScoreDelegate* scoreDelegate);
    // Deletes the spots with their ribbons and the numbers.
    ~RDWPLevelScore() override;
    RDWPLevelScore(const RDWPLevelScore&) = delete;
    RDWPLevelScore& operator=(const RDWPLevelScore&) = delete;

    // Releases the fighter's spots from its chest. The player leaving is forgotten with the
    // spots: without a player nothing is released or flies until one is set again.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    // The spots fly toward the player's chest; nothing without a player.
    void Update(GameContext* context) override;
    // Spots, then numbers.
    void Draw(GameGraphic* graphic) override;
    // Shows the number and scores it, while the player lives.
    void DidCollectHealthSpot(b2Vec2 const& point, int value) override;

    RDWPLevelScoreDelegate* scoreDelegate = nullptr;  // not owned
    Ragdoll* player = nullptr;                        // not owned; null once it left
    std::unique_ptr<HealthSpot> healthSpot;
    std::unique_ptr<ScoreEffect> scoreEffect;
    int spotsPerFighter = 1;                          // 2 under the double-score power-up
    bool enabled = true;
};
