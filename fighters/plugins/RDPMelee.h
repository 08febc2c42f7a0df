#pragma once

#include "fighters/plugins/RDPluginHand.h"

// The weapon keeper: arms its hand once with a weapon that never wears out. It makes one
// weapon in its whole life; a lost weapon is not replaced.
class RDPMelee : public RDPluginHand {
public:
    RDItem* keptItem = nullptr;  // the weapon it made; only compared, never used (not owned)
    RDItemTypeEnum itemType = ITEM_NONE;

    RDPMelee(RDItemCreator* itemCreator, BodyTypeEnum handSlot, RDItemTypeEnum type);

    // While the fighter lives and no weapon was made yet: makes it and puts it in the hand.
    void Update(GameContext* context) override;
    // Draws nothing.
    void Draw(GameGraphic* graphic) override;
};
