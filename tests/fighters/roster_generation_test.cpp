// Bot rosters: map bosses, recipes by role, wave and story rosters, co-op rosters, the final
// boss's arms and level scaling.

#include "fighters/factories/BotFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Roster = std::vector<std::vector<BotDef>>;

// Exact float comparison works because 250 is the recipe's own value and is representable. It
// holds for unscaled bots alone: after SetBotLevel at level 0 the same bot has 60 life and no
// longer matches.
bool IsPlain(BotDef const& bot) { return bot.botType == BOT_STICK && bot.armed && bot.life == 250.0f; }
bool IsPick(BotDef const& bot) { return !bot.armed; }
bool IsFinal(BotDef const& bot) { return bot.botType == BOT_GRANDMASTER && bot.life == 2000.0f && bot.guardCost == -1.0f; }
// The final boss is also armed with a guard cost of -1, so it has to be subtracted by name.
// Last-wave bosses fall out through their guard cost of 150.
bool IsBoss(BotDef const& bot) { return bot.armed && !IsPlain(bot) && !IsFinal(bot) && bot.guardCost == -1.0f; }
bool IsLastBoss(BotDef const& bot) { return bot.armed && bot.guardCost == 150.0f; }

// Collects the types of the bots that pass one of the predicates above. A multiset keeps
// duplicates and ignores order, so its size is the number of matching bots, and {1, 1} means two
// bots of type 1 anywhere in the wave.
std::multiset<int> TypesOf(std::vector<BotDef> const& wave, bool (*which)(BotDef const&))
{
    std::multiset<int> types;
    for (BotDef const& bot : wave) {
        if (which(bot))
            types.insert(bot.botType);
    }
    return types;
}

}  // namespace

// The vectors are compared element by element, so the order of the bosses is checked too. That
// order matters further down: the wave test expects types 1, 2 and 4 to be featured in turn, and
// the story test expects the end of the list to fill the last wave.
TEST(BotRosterTest, MapBossesByMap)
{
    struct Case {
        int map;
        std::vector<BotType> bosses;
    };
    const Case cases[] = {
        {4, {BOT_GLOVE_FIGHTER, BOT_BOMB_FIGHTER, BOT_KUNAI_NINJA}},
        {6, {BOT_GLOVE_FIGHTER, BOT_FATMAN, BOT_BAT, BOT_GOAT, BOT_KONG}},
        {7, {BOT_GOAT, BOT_SABRE_FIGHTER, BOT_PUMA, BOT_ICE_BONES, BOT_COWBOY}},
        {11, {BOT_KI_ROBOT, BOT_SABER_ROBOT, BOT_THUNDER_ROBOT}},
        {0, {}},
        {3, {}},
        {12, {}},
        {-1, {}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(BotFactory::GetMapBosses(c.map), c.bosses) << "map " << c.map;
}

// Checks that a recipe mixes values set by the role with values set by the kind. All numbers here
// are those before SetBotLevel scales them.
TEST(BotRosterTest, RecipesTakeTheirRoleThenTheirKind)
{
    const BotDef plain = BotFactory::PlainBot();
    EXPECT_EQ(plain.botType, BOT_STICK);
    EXPECT_TRUE(plain.armed);
    EXPECT_FLOAT_EQ(plain.life, 250.0f);
    EXPECT_FLOAT_EQ(plain.strength, 30.0f);
    EXPECT_FLOAT_EQ(plain.comboChance, -1.0f);
    EXPECT_FLOAT_EQ(plain.size, 2.0f);

    // The puma flies at 0.3 in every role but the last wave's, and always strikes at the
    // limb tempo.
    struct Case {
        BotRoleEnum role;
        bool armed;
        float fly;
        float guardCost;
    };
    // The three columns are what the role changes for one kind. The other puma fields tested in
    // the loop must come out the same in each row, so a role that overwrites them fails here.
    const Case roles[] = {
        {BOT_ROLE_PICK, false, 0.3f, -1.0f},
        {BOT_ROLE_BOSS, true, 0.3f, -1.0f},
        {BOT_ROLE_LAST_BOSS, true, 0.2f, 150.0f},
    };
    for (Case const& c : roles) {
        const BotDef puma = BotFactory::MakeBot(BOT_PUMA, c.role);
        EXPECT_EQ(puma.armed, c.armed) << c.role;
        EXPECT_FLOAT_EQ(puma.flyChance, c.fly) << c.role;
        EXPECT_FLOAT_EQ(puma.guardCost, c.guardCost) << c.role;
        EXPECT_TRUE(puma.weaponTempo) << c.role;
        EXPECT_FLOAT_EQ(puma.comboChance, 0.15f) << c.role;
        EXPECT_FLOAT_EQ(puma.size, 2.15f) << c.role;
        EXPECT_EQ(puma.leftHandItem, ITEM_PUMA_CLAW) << c.role;
    }

    // The tree and the ninja share a role but not a handPluginValue, 120 against 300, so that
    // number has to come from the kind.
    const BotDef tree = BotFactory::MakeBot(BOT_TREE, BOT_ROLE_BOSS);
    EXPECT_FLOAT_EQ(tree.handPluginValue, 120.0f);
    const BotDef ninja = BotFactory::MakeBot(BOT_SAIS_NINJA, BOT_ROLE_BOSS);
    EXPECT_FLOAT_EQ(ninja.handPluginValue, 300.0f);
    EXPECT_EQ(ninja.leftHandItem, ITEM_SAIS);
    EXPECT_EQ(ninja.rightHandItem, ITEM_SHURIKEN);
    EXPECT_FLOAT_EQ(ninja.life, 900.0f);
    EXPECT_FLOAT_EQ(ninja.flyChance, -1.0f);

    // Under the same boss role the puma gets a flyChance of 0.3 and the ninja -1, so the goat's
    // 0.2 belongs to its kind, although it equals the puma's value in the last wave.
    const BotDef goat = BotFactory::MakeBot(BOT_GOAT, BOT_ROLE_BOSS);
    EXPECT_EQ(goat.pluginType, PLUGIN_HEADBUTT);
    EXPECT_FLOAT_EQ(goat.flyChance, 0.2f);

    const BotDef master = BotFactory::MakeBot(BOT_GRANDMASTER, BOT_ROLE_BOSS);
    EXPECT_EQ(master.pluginType, PLUGIN_STRONG_ATTACK);
    EXPECT_FLOAT_EQ(master.guardChance, 1.0f);
    EXPECT_FLOAT_EQ(master.blastCost, 90.0f);
    EXPECT_FLOAT_EQ(master.comboChance, 0.2f);

    // A kind outside 0 to 29 takes no row.
    for (int type : {30, -2}) {
        // 30 lies just past the last kind and -2 below the first. The boss role is still passed,
        // yet the bot must keep life 1, strength 1 and an empty left hand instead of failing.
        const BotDef stray = BotFactory::MakeBot(type, BOT_ROLE_BOSS);
        EXPECT_FLOAT_EQ(stray.life, 1.0f) << type;
        EXPECT_FLOAT_EQ(stray.strength, 1.0f) << type;
        EXPECT_EQ(stray.leftHandItem, ITEM_NONE) << type;
    }
}

TEST(BotRosterTest, FinalBossArmsDependOnTheMap)
{
    struct Case {
        int map;
        RDItemTypeEnum left;
        RDItemTypeEnum right;
        SkillTypeEnum skill;
    };
    // Maps 9 and 10 give a skill other than ki and leave both hands empty. The remaining maps keep
    // SKILL_KI and differ in what the hands hold, with map 4 the one that has ki and no items.
    const Case cases[] = {
        {4, ITEM_NONE, ITEM_NONE, SKILL_KI},
        {5, ITEM_CSWORD, ITEM_NONE, SKILL_KI},
        {6, ITEM_AIR, ITEM_AIR, SKILL_KI},
        {7, ITEM_ICE, ITEM_ICE, SKILL_KI},
        {8, ITEM_FIRE_SPEAR, ITEM_NONE, SKILL_KI},
        {9, ITEM_NONE, ITEM_NONE, SKILL_FIRE},
        {10, ITEM_NONE, ITEM_NONE, SKILL_LIGHTNING},
        {11, ITEM_LIGHTSABER, ITEM_KI_BALL, SKILL_KI},
    };
    for (Case const& c : cases) {
        const BotDef boss = BotFactory::FinalBoss(c.map);
        EXPECT_EQ(boss.leftHandItem, c.left) << "map " << c.map;
        EXPECT_EQ(boss.rightHandItem, c.right) << "map " << c.map;
        EXPECT_EQ(boss.skill, c.skill) << "map " << c.map;
        EXPECT_EQ(boss.pluginType, PLUGIN_STRONG_ATTACK);
        EXPECT_FLOAT_EQ(boss.size, 2.02f);
    }
    // The escort's life of 1000 is also how the co-op roster test recognises the three fighters
    // beside the final boss.
    const BotDef escort = BotFactory::CoopEscort();
    EXPECT_FLOAT_EQ(escort.life, 1000.0f);
    EXPECT_FLOAT_EQ(escort.guardChance, 0.0f);
    EXPECT_FLOAT_EQ(escort.dodgeChance, 1.0f);
}

TEST(BotRosterTest, WaveFightOnTheFirstSceneryMap)
{
    // The seed makes a run repeatable on one C library, but rand differs between libraries. The
    // checks below therefore accept each result the draw may give, as with the two possible bosses
    // of wave 3.
    std::srand(11);
    BotFactory factory;
    const Roster roster = factory.GenerateWaveBots(4);
    // ASSERT and not EXPECT, because the lines below index waves 0 to 5 and must not run on a
    // shorter roster.
    ASSERT_EQ(roster.size(), 6u);
    for (size_t k = 0; k < 5; ++k) {
        // The six bots are two plain, two picks and two bosses. Picks are unarmed bots whose types
        // come from the map's own boss list.
        ASSERT_EQ(roster[k].size(), 6u) << "wave " << k;
        EXPECT_EQ(TypesOf(roster[k], IsPlain).size(), 2u) << "wave " << k;
        EXPECT_EQ(TypesOf(roster[k], IsPick).size(), 2u) << "wave " << k;
        for (int type : TypesOf(roster[k], IsPick))
            EXPECT_TRUE(type == 1 || type == 2 || type == 4) << "wave " << k;
    }
    // Wave 1: an empty boss list, so both bosses are the featured first boss.
    EXPECT_EQ(TypesOf(roster[0], IsBoss), (std::multiset<int>{1, 1}));
    // Wave 2: one of the list (type 1 twice) and the featured second boss.
    EXPECT_EQ(TypesOf(roster[1], IsBoss), (std::multiset<int>{1, 2}));
    // Wave 3: one of 1, 2, 2 and the featured third boss.
    const std::multiset<int> third = TypesOf(roster[2], IsBoss);
    // Size 2 with exactly one type 4 leaves one place for the drawn boss: {1, 4} and {2, 4} pass,
    // while {4, 4} fails on the count.
    EXPECT_EQ(third.size(), 2u);
    EXPECT_EQ(third.count(4), 1u);
    EXPECT_TRUE(third.count(1) == 1 || third.count(2) == 1);

    const std::vector<BotDef>& last = roster[5];
    ASSERT_EQ(last.size(), 4u);
    // Each of the map's three bosses appears once. The fourth bot is left out of this set because
    // its guard cost is -1, and the next check requires it to stand at the back.
    EXPECT_EQ(TypesOf(last, IsLastBoss), (std::multiset<int>{1, 2, 4}));
    EXPECT_TRUE(IsFinal(last.back()));
    EXPECT_EQ(last.back().leftHandItem, ITEM_NONE);
    for (BotDef const& bot : last) {
        if (IsLastBoss(bot)) {
            EXPECT_FLOAT_EQ(bot.flyChance, 0.2f);
        }
    }
}

TEST(BotRosterTest, StoryStagesSetWaveSizes)
{
    struct Case {
        int stage;
        size_t regular;
        size_t last;
    };
    // Each row is stage, size of the five regular waves, size of the last wave. Stages 0 and 9 lie
    // outside 1 to 5 and must get the sizes of stage 5.
    const Case cases[] = {{1, 6, 4}, {2, 8, 5}, {3, 10, 6}, {4, 14, 7}, {5, 18, 8}, {0, 18, 8}, {9, 18, 8}};
    BotFactory factory;
    for (int map : {4, 5, 7, 11}) {
        const std::vector<BotType> bosses = BotFactory::GetMapBosses(map);
        for (Case const& c : cases) {
            // The seed differs for each pair of map and stage, for example 2 * 31 + 7 = 69 for
            // stage 2 on map 7, so a failing pair can be repeated without running the others.
            std::srand(static_cast<unsigned>(c.stage * 31 + map));
            const Roster roster = factory.GenerateBots(map, c.stage);
            ASSERT_EQ(roster.size(), 6u) << "map " << map << " stage " << c.stage;
            for (size_t k = 0; k < 5; ++k)
                EXPECT_EQ(roster[k].size(), c.regular) << "map " << map << " stage " << c.stage << " wave " << k;
            ASSERT_EQ(roster[5].size(), c.last) << "map " << map << " stage " << c.stage;
            EXPECT_TRUE(IsFinal(roster[5].back()));
            // The last-wave bosses cycle through the map's last bosses.
            std::map<int, int> counts;
            // Skips the final boss at the back. Writing i + 1 < size() avoids size() - 1, which
            // would wrap round to a huge number for an empty wave.
            for (size_t i = 0; i + 1 < roster[5].size(); ++i) {
                ASSERT_TRUE(IsLastBoss(roster[5][i]));
                ++counts[roster[5][i].botType];
            }
            // One place goes to the final boss, so c.last - 1 are left for bosses. Map 7 at stage
            // 1 has 3 places for 5 bosses and keeps the last 3: puma, ice bones and cowboy. Map 4
            // at stage 5 has 7 places for 3 bosses, so all 3 appear and repeat.
            const size_t kept = std::min(c.last - 1, bosses.size());
            // This must come before the loop below, where counts[...] inserts a zero entry for a
            // missing type and would change the size. Together the two checks allow the kept
            // bosses and no other type.
            EXPECT_EQ(counts.size(), kept) << "map " << map << " stage " << c.stage;
            for (size_t i = bosses.size() - kept; i < bosses.size(); ++i)
                EXPECT_GT(counts[bosses[i]], 0) << "map " << map << " stage " << c.stage;
            // No puma or goat ever comes unarmed.
            for (std::vector<BotDef> const& wave : roster) {
                for (BotDef const& bot : wave) {
                    // Map 7 has both the puma and the goat among its bosses, so an unfiltered pick
                    // from its list would show up here.
                    if (IsPick(bot)) {
                        EXPECT_TRUE(bot.botType != BOT_PUMA && bot.botType != BOT_GOAT);
                    }
                }
            }
        }
    }
}

// With no bosses the whole roster is empty, not six waves of plain bots. A caller has to test for
// that before it indexes a wave or takes the last one.
TEST(BotRosterTest, MapsWithoutBossesGiveEmptyRosters)
{
    BotFactory factory;
    for (int map : {0, 1, 2, 3, 12, -1}) {
        EXPECT_TRUE(factory.GenerateWaveBots(map).empty()) << "map " << map;
        for (int stage : {1, 4, 5})
            EXPECT_TRUE(factory.GenerateBots(map, stage).empty()) << "map " << map << " stage " << stage;
    }
}

TEST(BotRosterTest, CoopRosterDrawsEachWaveFromItsGroup)
{
    // One set per regular wave, in wave order. No type appears in two sets, so a bot drawn from a
    // neighbouring wave's group is caught by its type alone.
    const std::vector<std::set<int>> groups = {
        {1, 2, 4, 11, 12}, {9, 14, 16, 15, 5}, {13, 21, 10, 20, 18}, {19, 17, 24, 23, 22}, {8, 3, 7, 28, 27, 25}};
    BotFactory factory;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::srand(seed);
        // The overload without a map builds the co-op roster.
        const Roster roster = factory.GenerateWaveBots();
        ASSERT_EQ(roster.size(), 6u);
        for (size_t k = 0; k < 5; ++k) {
            ASSERT_EQ(roster[k].size(), 6u);
            EXPECT_EQ(TypesOf(roster[k], IsPlain).size(), 2u);
            const std::multiset<int> picks = TypesOf(roster[k], IsPick);
            const std::multiset<int> bosses = TypesOf(roster[k], IsBoss);
            EXPECT_EQ(picks.size(), 2u);
            EXPECT_EQ(bosses.size(), 2u);
            for (int type : picks) {
                EXPECT_EQ(groups[k].count(type), 1u) << "wave " << k;
                // Type 7 or any other member of a group may be a boss, but the puma and the goat
                // are barred from the unarmed picks even where their group holds them.
                EXPECT_TRUE(type != BOT_PUMA && type != BOT_GOAT);
            }
            for (int type : bosses)
                EXPECT_EQ(groups[k].count(type), 1u) << "wave " << k;
        }
        const std::vector<BotDef>& last = roster[5];
        ASSERT_EQ(last.size(), 4u);
        // The first three are told by the escort's 1000 life and the final boss by 2000 in the
        // last place, so the order within the wave is checked as well.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(last[i].life, 1000.0f);
        EXPECT_FLOAT_EQ(last[3].life, 2000.0f);
        EXPECT_TRUE(last[3].skill == SKILL_FIRE || last[3].skill == SKILL_LIGHTNING || last[3].skill == SKILL_KI);
    }
}

TEST(BotRosterTest, WeaponizedFinalBossAlwaysHasASkill)
{
    int fireSpears = 0;
    int skillsOnly = 0;
    // The outcome is random, so many seeds are tried to reach each branch below. The counters
    // after the loop make the test fail if the fire spear or the skill-only outcome never came up,
    // since its checks would then have proved nothing.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::srand(seed);
        BotDef boss = BotFactory::FinalBoss(4);
        // The marker works as long as WeaponizeFinalBoss does not hand out a rock itself.
        // Overwriting hands and skill also removes what FinalBoss set for map 4.
        boss.rightHandItem = ITEM_ROCK;  // marks a hand that was not changed
        boss.leftHandItem = ITEM_ROCK;
        boss.skill = SKILL_NONE;
        BotFactory::WeaponizeFinalBoss(boss);
        ASSERT_TRUE(boss.skill == SKILL_FIRE || boss.skill == SKILL_LIGHTNING || boss.skill == SKILL_KI);
        if (boss.leftHandItem == ITEM_FIRE_SPEAR) {
            ++fireSpears;
            EXPECT_EQ(boss.rightHandItem, ITEM_ROCK);
        }
        // Fire and lightning come with both hands untouched. It follows that a boss with the fire
        // spear must have ki, or the left-hand check here would fail.
        if (boss.skill != SKILL_KI) {
            ++skillsOnly;
            EXPECT_EQ(boss.leftHandItem, ITEM_ROCK);
            EXPECT_EQ(boss.rightHandItem, ITEM_ROCK);
        }
        // The remaining outcomes are ki with both hands changed. The check asks for a change, not
        // for an item, so ITEM_NONE would pass too.
        if (boss.skill == SKILL_KI && boss.leftHandItem != ITEM_FIRE_SPEAR) {
            EXPECT_NE(boss.leftHandItem, ITEM_ROCK);
            EXPECT_NE(boss.rightHandItem, ITEM_ROCK);
        }
    }
    EXPECT_GT(fireSpears, 0);
    EXPECT_GT(skillsOnly, 0);
}

// Level scaling in single precision: the rows marked "float" come out one step different
// when the factors are computed in double.
TEST(BotRosterTest, LevelScalingInSinglePrecision)
{
    struct Case {
        char const* name;
        int botType;
        int level;
        float life;
        float strength;
        float guard;
        float power;
        int aiLevel;
    };
    // On the straight line through its rows for levels 0 and 20, the grandmaster gains 70 life a
    // level and would have 500 + 27 * 70 = 2390 at level 27. The row expects 2380, one step of ten
    // lower, because the single-precision product falls just short before it is cut down to tens.
    const Case cases[] = {
        {"glove fighter at level 0", 1, 0, 100, 25, 0.0f, 1.0f, 90},
        {"glove fighter at level 20", 1, 20, 380, 55, 0.0f, 1.4f, 102},
        {"grandmaster at level 0", 29, 0, 500, 25, 0.2f, 1.0f, 120},
        {"grandmaster at level 20", 29, 20, 1900, 55, 0.52f, 1.4f, 132},
        {"glove fighter at level 1, float", 1, 1, 110, 26, 0.0f, 1.02f, 90},
        {"grandmaster at level 27, float", 29, 27, 2380, 66, 0.632f, 1.54f, 136},
        {"hammer fighter at level 30, float", 6, 30, 900, 70, 0.0f, 1.6f, 108},
        {"glove fighter at level 60, float", 1, 60, 930, 115, 0.0f, 2.2f, 126},
    };
    for (Case const& c : cases) {
        // A new list for each case, because SetBotLevel rewrites the bots in place.
        std::vector<BotDef> list{BotFactory::MakeBot(c.botType, BOT_ROLE_BOSS)};
        BotFactory::SetBotLevel(list, c.level);
        BotDef const& bot = list.front();
        // Life and strength are compared exactly since they end as whole numbers, and a single
        // step is the difference under test. The factors below keep their fractions and get a
        // tolerance.
        EXPECT_EQ(bot.life, c.life) << c.name;
        EXPECT_EQ(bot.strength, c.strength) << c.name;
        EXPECT_FLOAT_EQ(bot.guardChance, c.guard) << c.name;
        // Guard and dodge are expected to end equal. The grandmaster's recipe guard of 1.0 becomes
        // 0.2 at level 0 and 0.52 at level 20, while a kind that shows 0 at level 0 stays at 0
        // even at level 60.
        EXPECT_FLOAT_EQ(bot.dodgeChance, c.guard) << c.name;
        EXPECT_FLOAT_EQ(bot.powerFactor, c.power) << c.name;
        EXPECT_FLOAT_EQ(bot.fleeChance, 0.5f) << c.name;
        // The table adds 0.6 a level and drops the fraction: 90 + 0.6 is still 90 at level 1, and
        // 120 + 16.2 gives 136 at level 27.
        EXPECT_EQ(bot.aiLevel, c.aiLevel) << c.name;
    }

    // Level 0 quarters every life (down to tens) and halves every strength of a whole list.
    std::vector<BotDef> wave{BotFactory::PlainBot(), BotFactory::MakeBot(BOT_BOMB_FIGHTER, BOT_ROLE_PICK)};
    // Both entries must change, the plain bot and the pick. For the plain bot 250 / 4 = 62.5 is
    // cut to 60, and 30 / 2 gives 15.
    BotFactory::SetBotLevel(wave, 0);
    EXPECT_EQ(wave[0].life, 60.0f);
    EXPECT_EQ(wave[0].strength, 15.0f);
    EXPECT_EQ(wave[1].life, 120.0f);
    EXPECT_EQ(wave[1].strength, 25.0f);
}
