#pragma once

#include "fighters/body/RDPlugin.h"

// Strong attack: the fighter's strength is boosted to strength x (value + 1), and each
// bare-handed or limb strike turns its normal hits into strong hits that stun for at least
// 40 frame units. A fighter should hold one at most: give a second one's value to Refresh.
class RDPStrongAttack : public RDPlugin {
public:
    SoundText* soundText = nullptr;  // not owned
    bool skipAttack = false;         // the current strike uses a held weapon
    float baseStrength = 0.0f;
    float boostedStrength = 0.0f;

    explicit RDPStrongAttack(float strengthValue);
    // Gives the fighter its base strength back, unless something changed it meanwhile.
    ~RDPStrongAttack() override;

    void SetGameSoundText(SoundText* words) override;
    // Boosts a strength that something else changed from its new value, then strengthens
    // the hits this strike has queued.
    void Update(GameContext* context) override;
    // Draws nothing.
    void Draw(GameGraphic* graphic) override;
    // Takes `strengthValue` as the new value and boosts the base strength with it at once, so
    // that a second strong attack given to the fighter renews this one instead of stacking.
    void Refresh(float strengthValue);

private:
    void Boost(RDBone* bone);
};
