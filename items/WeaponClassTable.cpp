/*
 * Ties each weapon kind to a function that builds its item class and registers the lookup with
 * RDItemCreator during static initialisation. A request passes through BuildByKind, which searches
 * the table for the kind and calls the matching Build instance; the caller receives sole ownership
 * of the new item. Nothing here changes after start-up, so the table can be read at any time.
 */
#include "fighters/held/RDItemCreator.h"
#include "items/bombs/RDItemBomb.h"
#include "items/bombs/RDItemBombBlash.h"
#include "items/bombs/RDItemBombFrozen.h"
#include "items/guns/RDItemGun.h"
#include "items/guns/RDItemModernGun.h"
#include "items/guns/RDItemSniper.h"
#include "items/magic/RDItemAir.h"
#include "items/magic/RDItemFire.h"
#include "items/magic/RDItemFireSpear.h"
#include "items/magic/RDItemIce.h"
#include "items/magic/RDItemKiBall.h"
#include "items/magic/RDItemLazer.h"
#include "items/magic/RDItemLightning.h"
#include "items/melee/RDItemAxe.h"
#include "items/melee/RDItemCSword.h"
#include "items/melee/RDItemClaw.h"
#include "items/melee/RDItemGlove.h"
#include "items/melee/RDItemHammer.h"
#include "items/melee/RDItemKatana.h"
#include "items/melee/RDItemLightsaber.h"
#include "items/melee/RDItemNavySword.h"
#include "items/melee/RDItemPumaClaw.h"
#include "items/melee/RDItemSabre.h"
#include "items/melee/RDItemSais.h"
#include "items/melee/RDItemSmallAxe.h"
#include "items/melee/RDItemSpear.h"
#include "items/melee/RDItemSword.h"
#include "items/thrown/RDItemKunai.h"
#include "items/thrown/RDItemRock.h"
#include "items/thrown/RDItemShuriken.h"
#include "items/thrown/RDItemSmallRock.h"
#include "items/thrown/RDItemTreeKnife.h"

#include <memory>

namespace {

// Gives every class the same function signature, so that pointers to the instances fit in one
// table. T must derive from RDItem and have a constructor taking the world and the position.
template <class T>
std::unique_ptr<RDItem> Build(PhysicWorld* physics, b2Vec2 const& position)
{
    return std::make_unique<T>(physics, position);
}

using ItemBuilder = std::unique_ptr<RDItem> (*)(PhysicWorld*, b2Vec2 const&);

// The item class of every weapon kind. Bullets, food and potions are never built by kind.
struct ItemClassRow {
    RDItemTypeEnum type;
    ItemBuilder build;
};

// A new weapon class needs a row here as well as its include; without one its kind silently turns
// into a small rock. The search stops at the first match, so a second row for the same kind would
// have no effect.
const ItemClassRow kItemClasses[] = {
    {ITEM_SHURIKEN, &Build<RDItemShuriken>},
    {ITEM_SWORD, &Build<RDItemSword>},
    {ITEM_SABRE, &Build<RDItemSabre>},
    {ITEM_FIRE, &Build<RDItemFire>},
    {ITEM_AIR, &Build<RDItemAir>},
    {ITEM_LIGHTNING, &Build<RDItemLightning>},
    {ITEM_BOMB, &Build<RDItemBomb>},
    {ITEM_BOMB_FROZEN, &Build<RDItemBombFrozen>},
    {ITEM_BOMB_BLASH, &Build<RDItemBombBlash>},
    {ITEM_LAZER, &Build<RDItemLazer>},
    {ITEM_ROCK, &Build<RDItemRock>},
    {ITEM_CLAW, &Build<RDItemClaw>},
    {ITEM_GLOVE, &Build<RDItemGlove>},
    {ITEM_KI_BALL, &Build<RDItemKiBall>},
    {ITEM_HAMMER, &Build<RDItemHammer>},
    {ITEM_GUN, &Build<RDItemGun>},
    {ITEM_SNIPER, &Build<RDItemSniper>},
    {ITEM_SPEAR, &Build<RDItemSpear>},
    {ITEM_AXE, &Build<RDItemAxe>},
    {ITEM_KUNAI, &Build<RDItemKunai>},
    {ITEM_LIGHTSABER, &Build<RDItemLightsaber>},
    {ITEM_TREE_KNIFE, &Build<RDItemTreeKnife>},
    {ITEM_SAIS, &Build<RDItemSais>},
    {ITEM_CSWORD, &Build<RDItemCSword>},
    {ITEM_SMALL_AXE, &Build<RDItemSmallAxe>},
    {ITEM_PUMA_CLAW, &Build<RDItemPumaClaw>},
    {ITEM_KATANA, &Build<RDItemKatana>},
    {ITEM_ICE, &Build<RDItemIce>},
    {ITEM_FIRE_SPEAR, &Build<RDItemFireSpear>},
    {ITEM_NAVY_SWORD, &Build<RDItemNavySword>},
    {ITEM_MODERN_GUN, &Build<RDItemModernGun>},
    {ITEM_SMALL_ROCK, &Build<RDItemSmallRock>},
};

// Any other value (0, negative, above 39) is built as a small rock too.
std::unique_ptr<RDItem> BuildByKind(RDItemTypeEnum type, PhysicWorld* world, b2Vec2 const& position)
{
    for (ItemClassRow const& row : kItemClasses) {
        if (row.type == type)
            return row.build(world, position);
    }
    // The fallback is a real item, not null, so a caller cannot tell from the result that the kind
    // had no row.
    return Build<RDItemSmallRock>(world, position);
}

// Returns a value only so that it can initialise a namespace-scope variable, which is what makes
// it run without being called.
bool InstallTable()
{
    RDItemCreator::InstallClassBuilder(&BuildByKind);
    return true;
}

}  // namespace

// Every program that links the items keeps this object file (the items library asks the
// linker for this symbol), so the table is in place before main without a caller asking.
extern "C" {
// C linkage keeps the symbol name unmangled, so it must stay in step with the name the linker is
// asked for.
bool game_item_classes_installed = InstallTable();
}
