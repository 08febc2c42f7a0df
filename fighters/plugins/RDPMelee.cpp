/*
 * Gives one hand a single long-lasting weapon, using the pointer to the made item as the mark that
 * the work is done.
 */
#include "fighters/plugins/RDPMelee.h"

#include "fighters/body/RDBone.h"
#include "fighters/held/RDItem.h"

#include <utility>

RDPMelee::RDPMelee(RDItemCreator* itemCreator, BodyTypeEnum handSlot, RDItemTypeEnum type)
    : RDPluginHand(PLUGIN_WEAPON_KEEPER, itemCreator, handSlot), itemType(type)
{
}

void RDPMelee::Update(GameContext* /*context*/)
{
    RDBone* bone = delegate != nullptr ? delegate->GetBone() : nullptr;
    if (bone == nullptr || bone->Health() <= 0.0f || keptItem != nullptr || !IsHandSlot())
        return;
    std::unique_ptr<RDItem> made = MakeWeapon(itemType);
    // Read before the move below empties `made`. A failed creation leaves null here, so the next
    // Update tries again.
    keptItem = made.get();
    if (made != nullptr)
        delegate->TakeItem(std::move(made), hand);
}

void RDPMelee::Draw(GameGraphic* /*graphic*/) {}
