#pragma once

#include "fighters/body/RDPlugin.h"
#include "fighters/body/RDSkill.h"
#include "fighters/factories/BotType.h"
#include "fighters/held/RDItemTypeEnum.h"

// One bot's recipe: its kind, AI tuning, stats, size, weapons, skill and plug-in. The
// defaults are those every role starts from. Chances are 0 to 1; costs are rage values,
// -1 never; times are frame units.
struct BotDef {
    BotType botType = BOT_STICK;
    float guardChance = 0.0f;     // raises the guard against a predicted strike
    float dodgeChance = 0.0f;     // teleports away from a predicted strike
    float life = 1.0f;            // health and maximum health
    float strength = 1.0f;
    float powerFactor = 1.0f;     // damage multiplier, also of the plug-ins' values
    float fleeChance = 0.0f;      // flees for a while when hit
    int aiLevel = 1;
    bool armed = false;           // weapons, weapon tempo, skill and plug-in apply only when set
    float size = 2.0f;
    float blastCost = -1.0f;      // rage at which the bot blasts
    float guardCost = -1.0f;      // rage at which it raises its guard while fleeing
    float comboChance = -1.0f;    // 0 or less: no combos
    float flyChance = -1.0f;      // flying attacks
    bool weaponTempo = false;     // weapons at the limb-strike tempo
    RDItemTypeEnum leftHandItem = ITEM_NONE;   // kept in hand 12
    RDItemTypeEnum rightHandItem = ITEM_NONE;  // kept in hand 13
    float handPluginValue = 300.0f;  // re-arm delay of a thrown weapon, for both hands
    SkillTypeEnum skill = SKILL_NONE;
    RDPluginTypeEnum pluginType = PLUGIN_NONE;  // 4 strong attack, 6 headbutt, 0 none
};
