#pragma once

#include "fighters/body/RDPlugin.h"
#include "fighters/held/RDItemTypeEnum.h"

#include <memory>

class RDItemCreator;

// What the two weapon plug-ins share: the item factory that makes their weapons and the
// hand slot (12 or 13) they keep armed.
class RDPluginHand : public RDPlugin {
public:
    RDItemCreator* creator = nullptr;  // not owned; null makes no weapon
    BodyTypeEnum hand = BODY_NONE;

    RDPluginHand(RDPluginTypeEnum type, RDItemCreator* itemCreator, BodyTypeEnum handSlot);

    // Whether `hand` names one of the two hand slots.
    bool IsHandSlot() const;
    // Where the hand block of `hand` is now; (0, 0) without a body or that part.
    b2Vec2 HandPosition();
    // A fresh weapon of `type` at the hand that never wears out (the caller puts it into the
    // hand), or null without a creator or when the creator makes none.
    std::unique_ptr<RDItem> MakeWeapon(RDItemTypeEnum type);
};
