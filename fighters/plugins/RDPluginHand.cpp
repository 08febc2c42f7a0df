/*
 * Supplies weapon-making for plug-ins that arm a hand: it looks up where the hand is, has the
 * creator build an item there and raises its use count. The caller receives ownership and must
 * hand the item over itself.
 */
#include "fighters/plugins/RDPluginHand.h"

#include "fighters/body/RDBone.h"
#include "fighters/held/RDItem.h"
#include "fighters/held/RDItemCreator.h"

namespace {

// Uses that a kept weapon starts with: in practice it never wears out.
constexpr int32_t kEndlessUses = 1000000000;

}  // namespace

RDPluginHand::RDPluginHand(RDPluginTypeEnum type, RDItemCreator* itemCreator, BodyTypeEnum handSlot)
    : RDPlugin(type), creator(itemCreator), hand(handSlot)
{
}

bool RDPluginHand::IsHandSlot() const
{
    return hand == BODY_LEFT_HAND_BLOCK || hand == BODY_RIGHT_HAND_BLOCK;
}

b2Vec2 RDPluginHand::HandPosition()
{
    RDBone* bone = delegate != nullptr ? delegate->GetBone() : nullptr;
    if (bone == nullptr)
        return b2Vec2(0.0f, 0.0f);
    // Any slot other than the two hands gives null here, and so the origin as position.
    b2Body* part = hand == BODY_LEFT_HAND_BLOCK ? bone->LeftHandBlock()
                 : hand == BODY_RIGHT_HAND_BLOCK ? bone->RightHandBlock()
                                                 : nullptr;
    return part != nullptr ? part->GetPosition() : b2Vec2(0.0f, 0.0f);
}

std::unique_ptr<RDItem> RDPluginHand::MakeWeapon(RDItemTypeEnum type)
{
    if (creator == nullptr)
        return nullptr;
    std::unique_ptr<RDItem> item = creator->CreateRDItem(type, HandPosition());
    // The creator may return null, which is passed on for the caller to check.
    if (item != nullptr)
        item->usesLeft = kEndlessUses;
    return item;
}
