#pragma once

#include "fighters/plugins/RDPluginHand.h"

#include <vector>

// The weapon re-armer: puts a fresh weapon into its hand whenever the hand has stayed empty
// and idle for the re-arm delay; the first one comes at once.
class RDPFire : public RDPluginHand {
public:
    float rearmDelay = 0.0f;  // frame units
    float rearmTimer = 0.0f;
    std::vector<RDItemTypeEnum> itemChoices;  // one is drawn at random for each weapon

    RDPFire(RDItemCreator* itemCreator, BodyTypeEnum handSlot, float delay, std::vector<RDItemTypeEnum> choices);

    // Counts down while the hand is empty and idle (game speed applies), then arms it and
    // restarts the delay; also restarts it when no weapon could be made.
    void Update(GameContext* context) override;
    // Draws nothing.
    void Draw(GameGraphic* graphic) override;

private:
    bool HandBusyInLimbStrike();
};
