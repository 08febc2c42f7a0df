/*
 * Holds one row of stats, weapons and special traits per bot kind and hands rows out by number.
 * Row fills the common columns, and small builders add the rarer fields for the kinds that need
 * them. FindBotKind is the way in, and BotFactory::MakeBot lays the row it returns over a role's
 * settings.
 */
#include "fighters/factories/BotType.h"

namespace {

// A row field left at -1 keeps the role's value; flyChance, blastCost and the chances of a
// row are never -1 themselves.
BotKind Row(float life, float strength, float size, RDItemTypeEnum left = ITEM_NONE,
            RDItemTypeEnum right = ITEM_NONE)
{
    BotKind kind;
    kind.life = life;
    kind.strength = strength;
    kind.size = size;
    kind.leftHandItem = left;
    kind.rightHandItem = right;
    return kind;
}

BotKind Puma()
{
    BotKind kind = Row(700, 50, 2.15f, ITEM_PUMA_CLAW, ITEM_PUMA_CLAW);
    kind.flyChance = 0.3f;
    kind.weaponTempo = true;
    return kind;
}

BotKind Goat()
{
    BotKind kind = Row(700, 50, 2.1f);
    kind.flyChance = 0.2f;
    kind.pluginType = PLUGIN_HEADBUTT;
    return kind;
}

BotKind Tree()
{
    // The tree knife is not among the kept weapons, so its plug-in uses this value: 120 in place
    // of the recipe's default 300.
    BotKind kind = Row(700, 50, 2.1f, ITEM_TREE_KNIFE, ITEM_TREE_KNIFE);
    kind.handPluginValue = 120.0f;
    return kind;
}

BotKind Grandmaster()
{
    BotKind kind = Row(2000, 50, 2.02f);
    kind.guardChance = 1.0f;
    kind.dodgeChance = 1.0f;
    kind.blastCost = 90.0f;
    kind.comboChance = 0.2f;
    kind.flyChance = 0.2f;
    kind.pluginType = PLUGIN_STRONG_ATTACK;
    return kind;
}

// Indexed by the BotType value, so rows must stand in enum order: Puma() is 13, Goat() 16,
// Grandmaster() 29. A forgotten row at the end would still compile and leave a kind with life 0.
const BotKind kBotKinds[kBotTypeCount] = {
    Row(250, 30, -1.0f),
    Row(400, 50, 2.05f, ITEM_GLOVE, ITEM_GLOVE),
    Row(500, 50, 2.05f, ITEM_BOMB, ITEM_BOMB),
    Row(900, 50, 2.05f, ITEM_SAIS, ITEM_SHURIKEN),
    Row(600, 50, 2.1f, ITEM_KUNAI, ITEM_KUNAI),
    Row(600, 50, 2.02f, ITEM_SABRE, ITEM_SABRE),
    Row(700, 50, 2.02f, ITEM_HAMMER),
    Row(800, 50, 2.02f, ITEM_HAMMER, ITEM_LIGHTNING),
    Row(800, 50, 2.03f, ITEM_SWORD),
    Row(700, 50, 2.03f, ITEM_KATANA, ITEM_KATANA),
    Row(800, 50, 2.03f, ITEM_NAVY_SWORD, ITEM_GUN),
    Row(700, 50, 2.03f, ITEM_CSWORD),
    Row(900, 50, 2.03f, ITEM_AXE),
    Puma(),
    Row(600, 50, 2.2f, ITEM_AIR, ITEM_AIR),
    Row(1000, 50, 2.05f, ITEM_ROCK, ITEM_ROCK),
    Goat(),
    Tree(),
    Row(600, 50, 2.1f, ITEM_BOMB_FROZEN, ITEM_BOMB_FROZEN),
    Row(1200, 50, 2.05f, ITEM_SPEAR, ITEM_FIRE),
    Row(700, 50, 2.15f, ITEM_FIRE, ITEM_FIRE),
    Row(700, 50, 2.2f, ITEM_ICE, ITEM_ICE),
    Row(900, 50, 2.05f, ITEM_GUN, ITEM_SABRE),
    Row(800, 50, 2.1f, ITEM_BOMB_BLASH, ITEM_BOMB_BLASH),
    Row(700, 50, 2.1f, ITEM_SMALL_AXE, ITEM_SMALL_AXE),
    Row(800, 50, 2.12f, ITEM_LIGHTNING, ITEM_LIGHTNING),
    Row(700, 50, 2.12f, ITEM_LAZER, ITEM_LAZER),
    Row(700, 50, 2.12f, ITEM_LIGHTSABER),
    Row(1000, 50, 2.12f, ITEM_KI_BALL, ITEM_KI_BALL),
    Grandmaster(),
};

}  // namespace

BotKind const* FindBotKind(int botType)
{
    // MakeBot passes on any int, so the range is tested before indexing. The returned row is
    // static and must not be freed.
    if (botType < 0 || botType >= kBotTypeCount)
        return nullptr;
    return &kBotKinds[botType];
}
