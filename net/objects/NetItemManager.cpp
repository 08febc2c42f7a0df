/*
 * Keeps one replica for each battle item whose type has a replica class, and owns those replicas.
 * On the host, Update collects the items present, drops replicas whose id is no longer among them,
 * then makes the missing ones, telling the delegate of both. ConfirmSources runs between updates
 * and only clears pointers to items that are gone. Matching goes by item id throughout, because a
 * replica's pointer may outlive its item.
 */
#include "net/objects/NetItemManager.h"

#include "fighters/RagdollWorld.h"
#include "fighters/body/BodyTypeEnum.h"
#include "fighters/body/Ragdoll.h"
#include "net/objects/NetItem.h"
#include "net/objects/guns/NetGun.h"
#include "net/objects/guns/NetGunBullet.h"
#include "net/objects/magic/NetAir.h"
#include "net/objects/magic/NetFire.h"
#include "net/objects/magic/NetIce.h"
#include "net/objects/magic/NetKiball.h"
#include "net/objects/magic/NetLazer.h"
#include "net/objects/magic/NetLightning.h"
#include "net/objects/bombs/NetBombItem.h"
#include "net/objects/consumables/NetFood.h"
#include "net/objects/consumables/NetPotion.h"
#include "net/objects/melee/NetFireSpear.h"
#include "net/objects/melee/NetMeleeItem.h"
#include "net/objects/thrown/NetThrownItem.h"
#include "world_plugins/pickups/RDWPFood.h"

#include <algorithm>

namespace {

bool HoldsId(std::vector<RDItem*> const& present, int32_t id)
{
    // Reads the id through each pointer, so the list must be freshly collected and hold only live
    // items.
    return std::any_of(present.rbegin(), present.rend(), [id](RDItem* item) { return item->itemId == id; });
}

}  // namespace

NetItemManager::NetItemManager(NetItemManagerDelegate* delegate) : delegate(delegate) {}

NetItemManager::~NetItemManager()
{
    while (!items.empty()) {
        delete items.back();
        items.pop_back();
    }
}

std::vector<RDItem*> NetItemManager::CollectItems(RagdollWorld* world)
{
    std::vector<RDItem*> present;
    if (world == nullptr)
        return present;
    // A copy of the world's list, so the held and eaten items appended below do not enter the
    // world's own.
    present = world->GetItemList();
    for (Ragdoll* fighter : world->GetRagdollList()) {
        for (BodyTypeEnum hand : {BODY_LEFT_HAND_BLOCK, BODY_RIGHT_HAND_BLOCK}) {
            // An item returned for both hands is listed twice; Update still makes one replica,
            // since its second look finds the first one by id.
            if (RDItem* held = fighter->GetUsingItem(hand))
                present.push_back(held);
        }
    }
    // Eaten food has left the world's list but is still seen being eaten; only the food
    // plug-in nearest the end of the list holds the meals.
    OwnedView<RDWorldPlugin> const plugins = world->Plugins();
    for (auto plugin = plugins.rbegin(); plugin != plugins.rend(); ++plugin) {
        if (auto* food = dynamic_cast<RDWPFood*>(*plugin)) {
            for (std::unique_ptr<EatingInfo> const& meal : food->eating) {
                for (std::unique_ptr<RDItem> const& item : meal->items) {
                    if (item != nullptr)
                        present.push_back(item.get());
                }
            }
            // Stops at the first food plug-in met from the end, even when it holds no meals.
            break;
        }
    }
    return present;
}

void NetItemManager::Update(RagdollWorld* world)
{
    std::vector<RDItem*> const present = CollectItems(world);
    // Ids only: the world may already have freed the item a dropped replica points at.
    for (size_t i = items.size(); i-- > 0;) {
        NetItem* const replica = items[i];
        // The list is walked from its end, so an erase shifts only entries already visited and no
        // replica is skipped.
        if (HoldsId(present, replica->sourceItemId))
            continue;
        // The delegate hears first, while the replica is still alive and listed; freeing it
        // earlier would hand over a dead pointer.
        if (delegate != nullptr)
            delegate->DidRevemoNetItem(replica);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        delete replica;
    }
    for (RDItem* item : present) {
        // Replicas appended earlier in this same loop are found too, which is what absorbs
        // duplicates in the collected list.
        if (FindReplicaOf(item) != nullptr)
            continue;
        NetItem* const replica = CreateNetItem(static_cast<RDItemTypeEnum>(item->itemType));
        // A type without a replica class leaves nothing behind, so the item is tried again at each
        // Update.
        if (replica == nullptr)
            continue;
        replica->sourceItem = item;
        replica->sourceItemId = item->itemId;
        // Source and list entry are set before the delegate is told, so it receives a complete,
        // registered replica.
        items.push_back(replica);
        if (delegate != nullptr)
            delegate->DidAddNetItem(replica);
    }
}

void NetItemManager::ConfirmSources(RagdollWorld* world)
{
    std::vector<RDItem*> const present = CollectItems(world);
    for (NetItem* replica : items) {
        // Only the pointer is cleared. The id stays, because Update compares it with the items
        // present to decide whether the replica goes.
        if (replica->sourceItem != nullptr && !HoldsId(present, replica->sourceItemId))
            replica->sourceItem = nullptr;
    }
}

NetItem* NetItemManager::CreateNetItem(RDItemTypeEnum type)
{
    // The type may be a plain integer cast to the enum, so values outside the item range are
    // refused before the virtual MakeReplica sees them.
    if (type < ITEM_SHURIKEN || type > ITEM_SMALL_ROCK)
        return nullptr;
    return MakeReplica(type);
}

NetItem* NetItemManager::MakeReplica(RDItemTypeEnum type)
{
    // A type needs a case here to be replicated; the default's null makes Update pass over the
    // item.
    switch (type) {
    case ITEM_SWORD: return new NetSword();
    case ITEM_SABRE: return new NetSabre();
    case ITEM_CLAW: return new NetClaw();
    case ITEM_GLOVE: return new NetGlove();
    case ITEM_HAMMER: return new NetHammer();
    case ITEM_SPEAR: return new NetSpear();
    case ITEM_AXE: return new NetAxe();
    case ITEM_SAIS: return new NetSais();
    case ITEM_CSWORD: return new NetCSword();
    case ITEM_SMALL_AXE: return new NetSmallAxe();
    case ITEM_PUMA_CLAW: return new NetPumaClaw();
    case ITEM_KATANA: return new NetKatana();
    case ITEM_NAVY_SWORD: return new NetNavySword();
    case ITEM_LIGHTSABER: return new NetLightsaber();
    case ITEM_FIRE_SPEAR: return new NetFireSpear();
    case ITEM_GUN: return new NetGun();
    case ITEM_MODERN_GUN: return new NetModernGun();
    case ITEM_SNIPER: return new NetSniper();
    case ITEM_GUN_BULLET: return new NetGunBullet();
    case ITEM_MODERN_GUN_BULLET: return new NetModernGunBullet();
    case ITEM_SNIPER_BULLET: return new NetSniperBullet();
    case ITEM_FIRE: return new NetFire();
    case ITEM_AIR: return new NetAir();
    case ITEM_LIGHTNING: return new NetLightning();
    case ITEM_LAZER: return new NetLazer();
    case ITEM_KI_BALL: return new NetKiball();
    case ITEM_ICE: return new NetIce();
    case ITEM_FOOD: return new NetFood();
    case ITEM_POTION: return new NetPotion();
    case ITEM_SHURIKEN: return new NetShuriken();
    case ITEM_KUNAI: return new NetKunai();
    case ITEM_TREE_KNIFE: return new NetTreeKnife();
    case ITEM_ROCK: return new NetRock();
    case ITEM_SMALL_ROCK: return new NetSmallRock();
    case ITEM_BOMB: return new NetBomb();
    case ITEM_BOMB_FROZEN: return new NetBombFrozen();
    case ITEM_BOMB_BLASH: return new NetBombBlash();
    default: return nullptr;
    }
}

void NetItemManager::RemoveItem(NetItem* replica)
{
    for (size_t i = items.size(); i-- > 0;) {
        // Compares addresses only, so an unlisted pointer is never read through. The delegate is
        // not told of this removal.
        if (items[i] == replica) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            delete replica;
            return;
        }
    }
}

NetItem* NetItemManager::FindReplicaOf(RDItem const* item) const
{
    if (item == nullptr)
        return nullptr;
    for (size_t i = items.size(); i-- > 0;) {
        // Reads the given item's id, so that item must be alive; the replica's own source pointer
        // is not touched.
        if (items[i]->sourceItemId == item->itemId)
            return items[i];
    }
    return nullptr;
}
