#pragma once

#include "fighters/body/RDPlugin.h"
#include "fighters/held/RDItemTypeEnum.h"

// The thirty bot kinds; each has its look (RagdollFactory::ChangeSkin) and its row of
// life, strength, size and weapons.
enum BotType : int {
    BOT_STICK = 0,            // the plain stick figure
    BOT_GLOVE_FIGHTER = 1,
    BOT_BOMB_FIGHTER = 2,
    BOT_SAIS_NINJA = 3,
    BOT_KUNAI_NINJA = 4,
    BOT_SABRE_FIGHTER = 5,
    BOT_HAMMER_FIGHTER = 6,
    BOT_THUNDER_HAMMER = 7,
    BOT_SWORD_FIGHTER = 8,
    BOT_KATANA_FIGHTER = 9,
    BOT_COWBOY = 10,
    BOT_MASTER = 11,
    BOT_FATMAN = 12,
    BOT_PUMA = 13,
    BOT_BAT = 14,
    BOT_KONG = 15,
    BOT_GOAT = 16,            // the headbutter
    BOT_TREE = 17,
    BOT_FROST_DUMMY = 18,
    BOT_DEMON = 19,
    BOT_FIRE_BONES = 20,
    BOT_ICE_BONES = 21,
    BOT_GUN_BONES = 22,
    BOT_BLAST_BONES = 23,
    BOT_AXE_BONES = 24,
    BOT_THUNDER_ROBOT = 25,
    BOT_LAZER_ROBOT = 26,
    BOT_SABER_ROBOT = 27,
    BOT_KI_ROBOT = 28,
    BOT_GRANDMASTER = 29,     // the final boss
};

// The number of bot kinds.
constexpr int kBotTypeCount = 30;

// One bot kind's row. What the row leaves to the recipe's role is -1 (floats), 0 (hands,
// plug-in) or false.
struct BotKind {
    float life = 0.0f;
    float strength = 0.0f;
    float size = -1.0f;
    RDItemTypeEnum leftHandItem = ITEM_NONE;
    RDItemTypeEnum rightHandItem = ITEM_NONE;
    float flyChance = -1.0f;
    bool weaponTempo = false;
    float handPluginValue = -1.0f;
    RDPluginTypeEnum pluginType = PLUGIN_NONE;
    float guardChance = -1.0f;
    float dodgeChance = -1.0f;
    float blastCost = -1.0f;
    float comboChance = -1.0f;
};

// The row of a bot kind 0 to 29, or null for any other value.
BotKind const* FindBotKind(int botType);
