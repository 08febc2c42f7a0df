/*
 * Turns a map, a stage or a co-op request into waves of BotDef recipes; no fighter is created
 * here. MakeBot lays a role's settings and then the kind's row from FindBotKind over the BotDef
 * defaults, while FinalBoss fills its recipe by hand. GenerateRoster combines them into five waves
 * that step through the map's boss list, then a closing wave that ends with the final boss.
 * SetBotLevel is a separate pass over a finished list. The random choices draw from the shared
 * std::rand sequence, so adding or dropping a draw changes the rosters that follow for a given
 * seed.
 */
#include "fighters/factories/BotFactory.h"

#include "app/ui/GameUtility.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Fisher-Yates from the back; the last draw (i = 0) is made too, so that every shuffle of n
// entries takes n numbers from the generator.
template <class T>
void Shuffle(std::vector<T>& list)
{
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        // The partner comes from 0 to i inclusive, so an entry may stay in place; at i = 0 the
        // remainder is 0 whatever is drawn.
        const int j = std::rand() % (i + 1);
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
}

// The puma and the headbutting goat never come as unarmed picks.
std::vector<BotType> PickPool(std::vector<BotType> const& types)
{
    // Comes out empty when the list holds nothing but those two kinds, so a caller that cycles
    // through it must rule that out first.
    std::vector<BotType> pool;
    for (BotType type : types) {
        if (type != BOT_PUMA && type != BOT_GOAT)
            pool.push_back(type);
    }
    return pool;
}

// Wraps the index round the list: index 3 in a list of three gives entry 0 again. The list must
// not be empty, since its size is the divisor. The reference points into the list and lives no
// longer than it.
template <class T>
T const& Cycle(std::vector<T> const& list, int i)
{
    return list[static_cast<size_t>(i) % list.size()];
}

}  // namespace

BotFactory* BOT_FACTORY = nullptr;

// Later layers win: BotDef defaults, then the role, then what the kind's row sets. A kind outside
// the table returns with the role's settings and the default life and strength of 1.
BotDef BotFactory::MakeBot(int botType, BotRoleEnum role)
{
    BotDef recipe;
    recipe.botType = static_cast<BotType>(botType);
    switch (role) {
    case BOT_ROLE_PLAIN:
        recipe.armed = true;
        break;
    // Armed stays false here. The hand items copied from the row below remain in the recipe, but
    // SetRagdollAbility skips them.
    case BOT_ROLE_PICK:
        recipe.comboChance = 0.15f;
        recipe.flyChance = 0.2f;
        break;
    case BOT_ROLE_BOSS:
        recipe.armed = true;
        recipe.comboChance = 0.15f;
        break;
    case BOT_ROLE_LAST_BOSS:
        recipe.armed = true;
        recipe.comboChance = 0.15f;
        recipe.flyChance = 0.2f;
        recipe.guardCost = 150.0f;
        break;
    }
    // The plain role never looks up a row; its life and strength are set here, and the null kind
    // ends the method early.
    BotKind const* kind = role == BOT_ROLE_PLAIN ? nullptr : FindBotKind(botType);
    if (role == BOT_ROLE_PLAIN) {
        recipe.life = 250.0f;
        recipe.strength = 30.0f;
    }
    if (kind == nullptr)
        return recipe;
    recipe.life = kind->life;
    recipe.strength = kind->strength;
    // A negative row value means "not set", so the value from the role or the defaults stays.
    if (kind->size >= 0.0f)
        recipe.size = kind->size;
    // Copied without a test: no role sets hand items, so an ITEM_NONE from the row overwrites
    // nothing.
    recipe.leftHandItem = kind->leftHandItem;
    recipe.rightHandItem = kind->rightHandItem;
    // A last-wave boss keeps its 0.2 whatever its kind says.
    if (kind->flyChance >= 0.0f && role != BOT_ROLE_LAST_BOSS)
        recipe.flyChance = kind->flyChance;
    if (kind->weaponTempo)
        recipe.weaponTempo = true;
    if (kind->handPluginValue >= 0.0f)
        recipe.handPluginValue = kind->handPluginValue;
    if (kind->pluginType != PLUGIN_NONE)
        recipe.pluginType = kind->pluginType;
    if (kind->guardChance >= 0.0f)
        recipe.guardChance = kind->guardChance;
    if (kind->dodgeChance >= 0.0f)
        recipe.dodgeChance = kind->dodgeChance;
    if (kind->blastCost >= 0.0f)
        recipe.blastCost = kind->blastCost;
    // The row beats the role here: a grandmaster made as a boss gets 0.2 instead of 0.15.
    if (kind->comboChance >= 0.0f)
        recipe.comboChance = kind->comboChance;
    return recipe;
}

BotDef BotFactory::PlainBot() { return MakeBot(BOT_STICK, BOT_ROLE_PLAIN); }

// Does not read the grandmaster's row, though it repeats its figures; a change to that row does
// not reach this recipe. Maps without a case, such as 4 or -1, leave both hands empty and keep the
// ki skill.
BotDef BotFactory::FinalBoss(int map)
{
    BotDef boss;
    boss.botType = BOT_GRANDMASTER;
    boss.life = 2000.0f;
    boss.strength = 50.0f;
    boss.guardChance = 1.0f;
    boss.dodgeChance = 1.0f;
    boss.armed = true;
    boss.size = 2.02f;
    boss.blastCost = 90.0f;
    boss.comboChance = 0.2f;
    boss.flyChance = 0.2f;
    boss.skill = SKILL_KI;
    boss.pluginType = PLUGIN_STRONG_ATTACK;
    switch (map) {
    case 5:
        boss.leftHandItem = ITEM_CSWORD;
        break;
    case 6:
        boss.leftHandItem = boss.rightHandItem = ITEM_AIR;
        break;
    case 7:
        boss.leftHandItem = boss.rightHandItem = ITEM_ICE;
        break;
    case 8:
        boss.leftHandItem = ITEM_FIRE_SPEAR;
        break;
    case 9:
        boss.skill = SKILL_FIRE;
        break;
    case 10:
        boss.skill = SKILL_LIGHTNING;
        break;
    case 11:
        boss.leftHandItem = ITEM_LIGHTSABER;
        boss.rightHandItem = ITEM_KI_BALL;
        break;
    default:
        break;
    }
    return boss;
}

BotDef BotFactory::CoopEscort()
{
    // -1 matches no map case, so the escort fights without hand items. It keeps the final boss's
    // dodge chance of 1.
    BotDef escort = FinalBoss(-1);
    escort.life = 1000.0f;
    escort.guardChance = 0.0f;
    return escort;
}

// The order matters to GenerateRoster: early waves use the front of the list, and the closing wave
// takes its bosses from the back.
std::vector<BotType> BotFactory::GetMapBosses(int map)
{
    switch (map) {
    case 4:
        return {BOT_GLOVE_FIGHTER, BOT_BOMB_FIGHTER, BOT_KUNAI_NINJA};
    case 5:
        return {BOT_GLOVE_FIGHTER, BOT_BOMB_FIGHTER, BOT_MASTER, BOT_FATMAN, BOT_KATANA_FIGHTER};
    case 6:
        return {BOT_GLOVE_FIGHTER, BOT_FATMAN, BOT_BAT, BOT_GOAT, BOT_KONG};
    case 7:
        return {BOT_GOAT, BOT_SABRE_FIGHTER, BOT_PUMA, BOT_ICE_BONES, BOT_COWBOY};
    case 8:
        return {BOT_BAT, BOT_ICE_BONES, BOT_FIRE_BONES, BOT_FROST_DUMMY, BOT_DEMON};
    case 9:
        return {BOT_TREE, BOT_FIRE_BONES, BOT_AXE_BONES, BOT_BLAST_BONES, BOT_GUN_BONES};
    case 10:
        return {BOT_MASTER, BOT_KUNAI_NINJA, BOT_SWORD_FIGHTER, BOT_SAIS_NINJA, BOT_THUNDER_HAMMER};
    case 11:
        return {BOT_KI_ROBOT, BOT_SABER_ROBOT, BOT_THUNDER_ROBOT};
    default:
        return {};
    }
}

std::vector<std::vector<BotDef>> BotFactory::GenerateRoster(int map, int waveSize, int bossShare, int pickCount,
                                                            int lastBosses)
{
    std::vector<std::vector<BotDef>> roster;
    std::vector<BotType> bosses = GetMapBosses(map);
    const int n = static_cast<int>(bosses.size());
    // Without bosses there is nothing to feature or to cycle through.
    if (n == 0)
        return roster;
    std::vector<BotType> pool = PickPool(bosses);
    // Shifts the start for longer lists. Five bosses give 1, so m runs from 1 to 5 below; three
    // bosses give 0, so m runs from 0 to 4.
    const int extra = n > 4 ? n - 4 : 0;

    for (int k = 0; k < 5; ++k) {
        // What bosses and picks leave over is filled with plain bots: 18 - 5 - 4 = 9. The floor of
        // 0 keeps a negative count from turning into a huge size_t.
        std::vector<BotDef> wave(static_cast<size_t>(std::max(0, waveSize - bossShare - pickCount)), PlainBot());

        std::vector<BotDef> picks;
        // Reshuffled for each wave, so picks within a wave differ until the pool runs out. Map 7
        // leaves three kinds in the pool, so a fourth pick repeats the first.
        Shuffle(pool);
        // An empty pick pool gives no picks rather than an index out of nothing.
        if (!pool.empty()) {
            for (int j = 0; j < pickCount; ++j)
                picks.push_back(MakeBot(Cycle(pool, j), BOT_ROLE_PICK));
        }
        GameUtility::NormalFill(wave, picks);
        // The same list is reused for the bosses; without clearing it the picks would enter the
        // wave twice.
        picks.clear();

        const int m = k + extra;
        std::vector<BotDef> bossList;
        // Gathers the first m bosses, with the newest one entered twice so that it turns up more
        // often. For m = 3 and five bosses the list is b0, b1, b2, b2. Once m exceeds n nothing is
        // doubled.
        for (int u = 0; u < m && u < n; ++u) {
            bossList.push_back(MakeBot(bosses[static_cast<size_t>(u)], BOT_ROLE_BOSS));
            if (u == m - 1)
                bossList.push_back(bossList.back());
        }
        Shuffle(bossList);

        // With no earlier bosses to cycle through, the featured boss takes the whole share.
        // Otherwise a share of 5 splits into 2 featured and 3 from the list.
        const int featuredCount = bossList.empty() ? bossShare : bossShare / 2;
        for (int i = 0; i < bossShare - featuredCount; ++i)
            picks.push_back(Cycle(bossList, i));
        // The featured boss is the one after those in bossList; the cap at n - 1 keeps the last
        // boss featured once the list is used up.
        const BotDef featured = MakeBot(bosses[static_cast<size_t>(std::min(m, n - 1))], BOT_ROLE_BOSS);
        GameUtility::NormalFill(picks, featuredCount, featured);

        GameUtility::NormalFill(wave, picks);
        roster.push_back(std::move(wave));
    }

    // Seven last bosses on a map with five keep all five, and Cycle then repeats the first two of
    // the shuffled order.
    const int kept = std::min(lastBosses, n);
    std::vector<BotType> last(bosses.end() - kept, bosses.end());
    Shuffle(last);
    std::vector<BotDef> wave;
    if (!last.empty()) {
        for (int i = 0; i < lastBosses; ++i)
            wave.push_back(MakeBot(Cycle(last, i), BOT_ROLE_LAST_BOSS));
    }
    // Added after the shuffle, so the final boss is the last entry of the last wave.
    wave.push_back(FinalBoss(map));
    roster.push_back(std::move(wave));
    return roster;
}

// A stage number indexes the tables as stage - 1. Stage 1 gives waves of 6 with 2 bosses and 1
// pick, hence 3 plain bots, and closes with 3 last bosses plus the final boss.
std::vector<std::vector<BotDef>> BotFactory::GenerateBots(int map, int stage)
{
    static const int kWaveSize[] = {6, 8, 10, 14};
    static const int kBossShare[] = {2, 2, 3, 4};
    static const int kPickCount[] = {1, 2, 2, 3};
    if (stage >= 1 && stage <= 4) {
        const size_t s = static_cast<size_t>(stage - 1);
        return GenerateRoster(map, kWaveSize[s], kBossShare[s], kPickCount[s], stage + 2);
    }
    return GenerateRoster(map, 18, 5, 4, 7);
}

std::vector<std::vector<BotDef>> BotFactory::GenerateWaveBots(int map) { return GenerateRoster(map, 6, 2, 2, 3); }

std::vector<std::vector<BotDef>> BotFactory::GenerateWaveBots()
{
    static const std::vector<BotType> kGroups[] = {
        {BOT_GLOVE_FIGHTER, BOT_BOMB_FIGHTER, BOT_KUNAI_NINJA, BOT_MASTER, BOT_FATMAN},
        {BOT_KATANA_FIGHTER, BOT_BAT, BOT_GOAT, BOT_KONG, BOT_SABRE_FIGHTER},
        {BOT_PUMA, BOT_ICE_BONES, BOT_COWBOY, BOT_FIRE_BONES, BOT_FROST_DUMMY},
        {BOT_DEMON, BOT_TREE, BOT_AXE_BONES, BOT_BLAST_BONES, BOT_GUN_BONES},
        {BOT_SWORD_FIGHTER, BOT_SAIS_NINJA, BOT_THUNDER_HAMMER, BOT_KI_ROBOT, BOT_SABER_ROBOT, BOT_THUNDER_ROBOT},
    };
    std::vector<std::vector<BotDef>> roster;
    for (std::vector<BotType> const& group : kGroups) {
        // No group consists only of the puma and the goat, so the pool is not empty and Cycle can
        // divide by its size.
        const std::vector<BotType> pool = PickPool(group);
        std::vector<BotDef> wave(2, PlainBot());
        std::vector<BotDef> picks;
        // Each pick is an independent draw, so the same kind can come twice in a wave. The bosses
        // below draw from the full group, puma and goat included.
        for (int j = 0; j < 2; ++j)
            picks.push_back(MakeBot(Cycle(pool, std::rand()), BOT_ROLE_PICK));
        GameUtility::NormalFill(wave, picks);
        picks.clear();
        for (int j = 0; j < 2; ++j)
            picks.push_back(MakeBot(Cycle(group, std::rand()), BOT_ROLE_BOSS));
        GameUtility::NormalFill(wave, picks);
        roster.push_back(std::move(wave));
    }
    std::vector<BotDef> last(3, CoopEscort());
    BotDef boss = FinalBoss(-1);
    // Only the final boss gets random arms; the three escorts were copied before and stay
    // bare-handed.
    WeaponizeFinalBoss(boss);
    last.push_back(boss);
    roster.push_back(std::move(last));
    return roster;
}

// Expects an armed recipe with empty hands, as FinalBoss(-1) gives: some cases set one hand or
// none and leave the rest as found.
void BotFactory::WeaponizeFinalBoss(BotDef& recipe)
{
    recipe.skill = SKILL_KI;
    auto both = [&recipe](RDItemTypeEnum left, RDItemTypeEnum right) {
        recipe.leftHandItem = left;
        recipe.rightHandItem = right;
    };
    // Cases 0, 5 and 7 make a second draw for the right hand. The default case is reached only by
    // 17.
    switch (std::rand() % 18) {
    case 0: {
        const RDItemTypeEnum right = std::rand() % 2 == 1 ? ITEM_KUNAI : ITEM_SHURIKEN;
        both(ITEM_SAIS, right);
        break;
    }
    case 1: both(ITEM_SAIS, ITEM_SAIS); break;
    case 2: both(ITEM_SABRE, ITEM_SABRE); break;
    case 3: both(ITEM_SMALL_AXE, ITEM_SMALL_AXE); break;
    case 4: both(ITEM_CLAW, ITEM_CLAW); break;
    case 5: {
        const RDItemTypeEnum right = std::rand() % 2 == 1 ? ITEM_AIR : ITEM_FIRE;
        both(ITEM_SWORD, right);
        break;
    }
    case 6: both(ITEM_CSWORD, ITEM_AIR); break;
    case 7: {
        const RDItemTypeEnum right = std::rand() % 2 == 1 ? ITEM_ICE : ITEM_FIRE;
        both(ITEM_KATANA, right);
        break;
    }
    case 8: both(ITEM_NAVY_SWORD, ITEM_ICE); break;
    case 9: recipe.leftHandItem = ITEM_FIRE_SPEAR; break;
    case 10: both(ITEM_LIGHTSABER, ITEM_LIGHTNING); break;
    case 11: both(ITEM_LIGHTSABER, ITEM_KI_BALL); break;
    case 12: both(ITEM_KI_BALL, ITEM_KI_BALL); break;
    case 13: both(ITEM_HAMMER, ITEM_LIGHTNING); break;
    case 14: both(ITEM_FIRE, ITEM_ICE); break;
    case 15: both(ITEM_AIR, ITEM_LIGHTNING); break;
    case 16: recipe.skill = SKILL_LIGHTNING; break;
    default: recipe.skill = SKILL_FIRE; break;
    }
}

// Life, strength, guard and dodge chances are multiplied in place, so a second call on the same
// list compounds them. Power, flee chance and AI level are overwritten instead.
void BotFactory::SetBotLevel(std::vector<BotDef>& list, int level)
{
    // Single precision throughout: at level 20 a life of 400 must scale to exactly 380.
    const float l = static_cast<float>(level);
    const float lifeFactor = 0.035f * l + 0.25f;
    const float strengthFactor = 0.03f * l + 0.5f;
    const float power = 0.02f * l + 1.0f;
    const float aiFactor = 0.016f * l + 0.2f;
    const int levelBonus = static_cast<int>(0.6f * l);
    for (BotDef& recipe : list) {
        recipe.guardChance *= aiFactor;
        recipe.dodgeChance *= aiFactor;
        // Truncates to a multiple of 10: at level 20 a life of 250 becomes 237.5, then 237, then
        // 230. A scaled life below 10 becomes 0.
        const int scaled = static_cast<int>(lifeFactor * recipe.life);
        recipe.life = static_cast<float>(10 * (scaled / 10));
        recipe.strength = std::round(strengthFactor * recipe.strength);
        recipe.powerFactor = power;
        recipe.fleeChance = 0.5f;
        // At level 20 the bonus is 12, giving 102, or 132 for the grandmaster. SetRagdollAbility
        // widens this to a range of 10 either way.
        recipe.aiLevel = (recipe.botType == BOT_GRANDMASTER ? 120 : 90) + levelBonus;
    }
}
