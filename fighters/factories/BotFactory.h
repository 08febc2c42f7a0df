#pragma once

#include "fighters/factories/BotDef.h"
#include "fighters/held/RDItemCreator.h"

#include <vector>

// The roles a generated recipe starts from before its kind's row is applied.
enum BotRoleEnum : int {
    BOT_ROLE_PLAIN = 0,      // the plain stick bot: no row
    BOT_ROLE_PICK = 1,       // unarmed
    BOT_ROLE_BOSS = 2,       // armed
    BOT_ROLE_LAST_BOSS = 3,  // armed, flying attacks, guard while fleeing
};

// Writes the rosters of the fights: lists of waves, each a list of bot recipes, for wave
// fights and story stages on a map and for co-op wave fights, and scales recipes to a level.
// Holds no data; every list it returns belongs to the caller. Maps are SceneMapEnum values:
// 0 to 3 the space ships (no bosses), 4 to 11 the scenery maps. It builds no items.
class BotFactory : public RDItemCreator {
public:
    // Six waves for a wave fight on `map`: five of two plain bots, two picks and two bosses,
    // then three last-wave bosses and the final boss. Empty for a map without bosses.
    std::vector<std::vector<BotDef>> GenerateWaveBots(int map);
    // Six waves for story stage 1 to 4 on `map` (any other stage: the hardest settings).
    // Empty for a map without bosses.
    std::vector<std::vector<BotDef>> GenerateBots(int map, int stage);
    // Six waves for a co-op wave fight: five of two plain bots, two picks and two bosses of
    // one group, then three escorts and an armed final boss.
    std::vector<std::vector<BotDef>> GenerateWaveBots();
    // Scales every recipe of `list` to difficulty `level`, in single precision.
    static void SetBotLevel(std::vector<BotDef>& list, int level);
    // The bosses of `map` in order; empty for the space ships and unknown maps.
    static std::vector<BotType> GetMapBosses(int map);
    // Arms a final boss at random: a ki skill and one of eighteen weapon sets (or a fire or
    // lightning skill instead).
    static void WeaponizeFinalBoss(BotDef& recipe);

    // A recipe of `botType` in `role`: the role's defaults, then the kind's row.
    static BotDef MakeBot(int botType, BotRoleEnum role);
    // The plain stick bot.
    static BotDef PlainBot();
    // The final boss with the arms it carries on `map`.
    static BotDef FinalBoss(int map);
    // The co-op escort: a final boss with 1000 life that never guards.
    static BotDef CoopEscort();

private:
    std::vector<std::vector<BotDef>> GenerateRoster(int map, int waveSize, int bossShare, int pickCount,
                                                    int lastBosses);
};

// The roster writer of the run, made and kept by the main screen; null while none.
extern BotFactory* BOT_FACTORY;
