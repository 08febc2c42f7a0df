// The fighter and item factory: collision groups, colours, the player's and the bots'
// fighters, dressing and arming bots from recipes, plug-ins by weapon and items by kind.

#include "fighters/body/CoverClothes.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/factories/BotFactory.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItem.h"
#include "fighters/plugins/RDPFire.h"
#include "fighters/plugins/RDPHeadbutt.h"
#include "fighters/plugins/RDPMelee.h"
#include "fighters/plugins/RDPStrongAttack.h"
#include "fighters/skills/RDSkillFire.h"
#include "fighters/skills/RDSkillKi.h"
#include "fighters/skills/RDSkillLightning.h"
#include "ragdoll_scene.h"

#include <cstring>
#include <memory>
#include <set>

namespace {

// Fixture that holds one factory on the scene's physics and builds bots in the order the wave
// modes use. A recipe first goes to the skin, then to health and strength, then to the AI, plugins
// and skill, and after that the fighter is handed to the world. The tests read the results back
// from the fighter or call single factory methods. GoogleTest makes a new fixture for each test,
// so changes to the factory's tables, colours or groups do not reach the next one.
class FactoryScene : public ragdoll_test::RagdollScene {
protected:
    RagdollFactory factory{physics, nullptr};

    // A bot made the way the wave modes make one.
    Ragdoll* SpawnBot(BotDef const& recipe, float x)
    {
        // The starting height grows with the size: a bot of size 2 is placed at y = 4.5.
        std::unique_ptr<Ragdoll> made = factory.CreateEnemy(b2Vec2(x, 2.25f * recipe.size), recipe.size);
        Ragdoll* bot = made.get();
        factory.ChangeSkin(bot->skin.get(), recipe);
        bot->bone->ResetHealth(recipe.life);
        bot->bone->SetStrength(recipe.strength);
        // Needs the control that CreateEnemy has already attached, since the recipe tunes that AI;
        // without a control the recipe is ignored.
        factory.SetRagdollAbility(bot, recipe);
        // The world owns the bot from here on, so the pointer returned is valid only while the
        // world keeps it.
        world->AddRagdoll(std::move(made));
        return bot;
    }

    template <class T>
    int CountPlugins(Ragdoll* fighter)
    {
        int n = 0;
        // A dynamic_cast also matches derived classes, so the count covers T and whatever inherits
        // from it.
        for (RDPlugin* plugin : fighter->GetPluginList())
            n += dynamic_cast<T*>(plugin) != nullptr ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(FactoryScene, EachFactoryTakesTwoGroupsAndSkipsAThird)
{
    // The fixture's factory was the first taker of a fresh world.
    EXPECT_EQ(factory.playerGroup, -2);
    EXPECT_EQ(factory.enemyGroup, -3);
    RagdollFactory second(physics, nullptr);
    // Each factory moves the counter on by three and takes two numbers. After -2 and -3 the
    // counter stands at -4; the second factory takes -5 and -6 and leaves it at -7.
    EXPECT_EQ(second.playerGroup, factory.playerGroup - 3);
    EXPECT_EQ(second.enemyGroup, factory.enemyGroup - 3);
    EXPECT_EQ(physics->nextGroup, -7);
    EXPECT_EQ(factory.packSize, 10);
}

TEST_F(FactoryScene, BotColoursAreDealtWithoutRepeats)
{
    std::srand(3);
    std::set<int> dealt;
    for (int i = 0; i < 11; ++i)
        dealt.insert(factory.GetRandomColorID());
    // Eleven draws filling a set of eleven values proves both that none came twice and that none
    // was left out.
    EXPECT_EQ(dealt, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(factory.colourPool.empty());
    // The twelfth draws from a refilled pool.
    const int twelfth = factory.GetRandomColorID();
    EXPECT_GE(twelfth, 0);
    EXPECT_LE(twelfth, 10);
    // The refill puts back all eleven colours and the twelfth draw takes one of them, which leaves
    // ten.
    EXPECT_EQ(factory.colourPool.size(), 10u);
}

TEST_F(FactoryScene, PlayerAndBotFighters)
{
    std::unique_ptr<Ragdoll> player = factory.CreateCharacter(b2Vec2(0.0f, 5.0f));
    RDBone* body = player->bone;
    EXPECT_EQ(player->type, 1);
    EXPECT_EQ(player->gen, 13);
    EXPECT_FLOAT_EQ(player->dyingTime, 1e9f);
    EXPECT_FLOAT_EQ(body->Size(), 2.0f);
    EXPECT_EQ(body->Group(), factory.playerGroup);
    EXPECT_FLOAT_EQ(body->Tuning().hitStun, 18.0f);
    EXPECT_FLOAT_EQ(body->Strength(), 1.0f);
    EXPECT_FLOAT_EQ(body->Health(), 1e9f);
    EXPECT_FLOAT_EQ(body->MaxEnergy(), 30.0f);
    ASSERT_NE(player->skin, nullptr);
    EXPECT_FLOAT_EQ(player->skin->bodyColor.r, 0.35f);
    EXPECT_TRUE(player->canPickLeft);
    EXPECT_TRUE(player->canPickRight);
    EXPECT_FALSE(player->canPickFood);
    // The factory gives the player's fighter no control; whoever creates the fighter has to attach
    // one. A bot comes with its AI already attached and enabled.
    EXPECT_EQ(player->control, nullptr);

    std::srand(5);
    std::unique_ptr<Ragdoll> bot = factory.CreateEnemy(b2Vec2(10.0f, 5.0f), 2.1f);
    EXPECT_EQ(bot->type, 2);
    EXPECT_FLOAT_EQ(bot->dyingTime, 1.0f);
    EXPECT_FLOAT_EQ(bot->bone->Size(), 2.1f);
    EXPECT_EQ(bot->bone->Group(), factory.enemyGroup);
    EXPECT_FLOAT_EQ(bot->bone->Tuning().hitStun, 30.0f);
    EXPECT_TRUE(bot->controlEnabled);
    ASSERT_NE(bot->control, nullptr);
    // This check has to pass first: the static_cast below is valid only if the control really is
    // an RDControlAI, and a wrong type would be undefined behaviour.
    ASSERT_EQ(bot->control->controlType, 3);
    auto* ai = static_cast<RDControlAI*>(bot->control.get());
    EXPECT_EQ(ai->levelMax, 1);
    EXPECT_EQ(ai->levelMin, 1);
    EXPECT_FLOAT_EQ(ai->aimColour.g, 0.5f);
    // Its colour is the one taken out of the pool.
    ASSERT_EQ(factory.colourPool.size(), 10u);
    // Ten of the eleven indices are still in the pool, so exactly one is missing, and that is the
    // colour the bot was given. The search works backwards from the pool because the colour is
    // drawn inside CreateEnemy.
    int dealt = -1;
    for (int i = 0; i < 11; ++i) {
        if (std::find(factory.colourPool.begin(), factory.colourPool.end(), i) == factory.colourPool.end())
            dealt = i;
    }
    EXPECT_FLOAT_EQ(bot->skin->bodyColor.r, factory.botColours[static_cast<size_t>(dealt)].r);
    EXPECT_FLOAT_EQ(bot->skin->bodyColor.b, factory.botColours[static_cast<size_t>(dealt)].b);
}

TEST_F(FactoryScene, PluginsByTheWeaponTheyKeep)
{
    // Melee weapons, guns and the fire spear are kept for good; everything else, and any
    // other value, is re-armed once used up.
    const std::set<int> kept = {2, 3, 14, 15, 17, 18, 19, 20, 23, 25, 28, 29, 30, 31, 32, 34, 36, 37};
    // Runs past both ends of the kinds, with -1 below and values up to 40 above, to show that an
    // unknown value gives a re-arming plug-in rather than null.
    for (int kind = -1; kind <= 40; ++kind) {
        const auto item = static_cast<RDItemTypeEnum>(kind);
        std::unique_ptr<RDPlugin> plugin(factory.CreateRDPlugin(BODY_RIGHT_HAND_BLOCK, item, 120.0f));
        if (kept.count(kind) != 0) {
            auto* keeper = dynamic_cast<RDPMelee*>(plugin.get());
            ASSERT_NE(keeper, nullptr) << "kind " << kind;
            EXPECT_EQ(keeper->GetType(), PLUGIN_WEAPON_KEEPER);
            EXPECT_EQ(keeper->itemType, item);
            EXPECT_EQ(keeper->hand, BODY_RIGHT_HAND_BLOCK);
            // The plug-in keeps a pointer to the factory that made it, so the factory has to
            // outlive the fighters it arms.
            EXPECT_EQ(keeper->creator, &factory);
        } else {
            auto* rearmer = dynamic_cast<RDPFire*>(plugin.get());
            ASSERT_NE(rearmer, nullptr) << "kind " << kind;
            EXPECT_EQ(rearmer->GetType(), PLUGIN_WEAPON_REARMER);
            EXPECT_FLOAT_EQ(rearmer->rearmDelay, 120.0f);
            // The timer starts at zero although the delay is 120: the wait belongs to a later
            // re-arming, not to the first weapon.
            EXPECT_FLOAT_EQ(rearmer->rearmTimer, 0.0f);
            EXPECT_FLOAT_EQ(rearmer->value, 0.0f);
            // The single kind asked for becomes a list with one entry, since this plug-in holds a
            // set of items to choose from.
            EXPECT_EQ(rearmer->itemChoices, std::vector<RDItemTypeEnum>{item});
        }
    }
}

// Item kinds to the kind of item built and its power. A kind without a class of its own
// gives a small rock with the first row's damage.
TEST_F(FactoryScene, ItemsByKind)
{
    struct Case {
        int kind;
        int builtType;
        float power;
    };
    const Case cases[] = {
        {1, ITEM_SHURIKEN, 40},      {2, ITEM_SWORD, 60},          {3, ITEM_SABRE, 50},
        {5, ITEM_FIRE, 100},         {6, ITEM_AIR, 75},            {7, ITEM_LIGHTNING, 110},
        {8, ITEM_BOMB, 75},          {9, ITEM_BOMB_FROZEN, 75},    {10, ITEM_BOMB_BLASH, 75},
        {11, ITEM_LAZER, 125},       {13, ITEM_ROCK, 50},          {14, ITEM_CLAW, 40},
        {15, ITEM_GLOVE, 25},        {16, ITEM_KI_BALL, 75},       {17, ITEM_HAMMER, 60},
        {18, ITEM_GUN, 50},          {19, ITEM_SNIPER, 50},        {20, ITEM_SPEAR, 100},
        {23, ITEM_AXE, 90},          {24, ITEM_KUNAI, 40},         {25, ITEM_LIGHTSABER, 125},
        {27, ITEM_TREE_KNIFE, 40},   {28, ITEM_SAIS, 50},          {29, ITEM_CSWORD, 75},
        {30, ITEM_SMALL_AXE, 70},    {31, ITEM_PUMA_CLAW, 50},     {32, ITEM_KATANA, 75},
        {33, ITEM_ICE, 90},          {34, ITEM_FIRE_SPEAR, 110},   {36, ITEM_NAVY_SWORD, 75},
        {37, ITEM_MODERN_GUN, 50},   {39, ITEM_SMALL_ROCK, 25},
        // No class of its own.
        {4, ITEM_SMALL_ROCK, 25},    {0, ITEM_SMALL_ROCK, 25},     {12, ITEM_SMALL_ROCK, 25},
        {21, ITEM_SMALL_ROCK, 25},   {22, ITEM_SMALL_ROCK, 25},    {26, ITEM_SMALL_ROCK, 25},
        {35, ITEM_SMALL_ROCK, 25},   {38, ITEM_SMALL_ROCK, 25},    {-5, ITEM_SMALL_ROCK, 25},
        {40, ITEM_SMALL_ROCK, 25},
    };
    for (Case const& c : cases) {
        // The kind asked for and the type built are compared separately, because they differ for
        // kinds without a class: kind 12 comes back as a small rock with power 25. Values outside
        // the enum, such as -5 and 40, take the same path, so the result is never null.
        std::unique_ptr<RDItem> item = factory.CreateRDItem(static_cast<RDItemTypeEnum>(c.kind), b2Vec2(3.0f, 4.0f));
        ASSERT_NE(item, nullptr) << "kind " << c.kind;
        EXPECT_EQ(item->itemType, c.builtType) << "kind " << c.kind;
        EXPECT_FLOAT_EQ(item->power, c.power) << "kind " << c.kind;
        // A new item starts with 800 on its ground timer and no owner, whatever its kind; taking
        // it in hand is a separate step.
        EXPECT_FLOAT_EQ(item->groundLife, 800.0f) << "kind " << c.kind;
        EXPECT_EQ(item->owner, nullptr) << "kind " << c.kind;
    }
}

// The second argument ends up in a different field depending on the skill: `auraOnly` for fire and
// lightning, `noBoost` for ki. Fire and lightning carry the same damage as the weapons of those
// names, 100 and 110.
TEST_F(FactoryScene, SkillsByKind)
{
    std::unique_ptr<RDSkill> fire(factory.CreateRDSkill(SKILL_FIRE, true));
    ASSERT_NE(dynamic_cast<RDSkillFire*>(fire.get()), nullptr);
    EXPECT_FLOAT_EQ(fire->damage, 100.0f);
    EXPECT_TRUE(static_cast<RDSkillFire*>(fire.get())->auraOnly);
    std::unique_ptr<RDSkill> lightning(factory.CreateRDSkill(SKILL_LIGHTNING, false));
    ASSERT_NE(dynamic_cast<RDSkillLightning*>(lightning.get()), nullptr);
    EXPECT_FLOAT_EQ(lightning->damage, 110.0f);
    EXPECT_FALSE(static_cast<RDSkillLightning*>(lightning.get())->auraOnly);
    std::unique_ptr<RDSkill> ki(factory.CreateRDSkill(SKILL_KI, true));
    ASSERT_NE(dynamic_cast<RDSkillKi*>(ki.get()), nullptr);
    EXPECT_FLOAT_EQ(ki->damage, 100.0f);
    EXPECT_TRUE(static_cast<RDSkillKi*>(ki.get())->noBoost);
    EXPECT_EQ(factory.CreateRDSkill(static_cast<SkillTypeEnum>(1), false).get(), nullptr);
    EXPECT_EQ(factory.CreateRDSkill(SKILL_NONE, true).get(), nullptr);
}

TEST_F(FactoryScene, ArmedRecipesGetTheirSkill)
{
    BotDef recipe = BotFactory::FinalBoss(4);
    Ragdoll* boss = SpawnBot(recipe, 0.0f);
    auto* ki = dynamic_cast<RDSkillKi*>(boss->skill.get());
    ASSERT_NE(ki, nullptr);
    // The skill reaches its fighter through this delegate pointer, so arming a bot has to set it
    // as well as create the skill.
    EXPECT_EQ(ki->delegate, static_cast<RDSkillDelegate*>(boss));
    EXPECT_FLOAT_EQ(ki->colour[0], 0.5f);
    EXPECT_FLOAT_EQ(ki->colour[1], 0.3f);
    EXPECT_FALSE(ki->noBoost);
    // The ki boss gets a pain decay of 2, while the fire boss below stays at 1, so the faster
    // decay does not come with being a final boss.
    EXPECT_FLOAT_EQ(boss->bone->Tuning().painDecay, 2.0f);

    recipe = BotFactory::FinalBoss(9);
    // Placed 12 units away from the first boss, which is still in the same world.
    Ragdoll* fireBoss = SpawnBot(recipe, 12.0f);
    ASSERT_NE(dynamic_cast<RDSkillFire*>(fireBoss->skill.get()), nullptr);
    EXPECT_FALSE(static_cast<RDSkillFire*>(fireBoss->skill.get())->auraOnly);
    EXPECT_FLOAT_EQ(fireBoss->bone->Tuning().painDecay, 1.0f);
}

TEST_F(FactoryScene, WeaponTableLookupsTakeTheLastRow)
{
    ASSERT_EQ(factory.weaponDefs.size(), 32u);
    EXPECT_EQ(factory.WeaponDamage(ITEM_LIGHTSABER), 125);
    EXPECT_EQ(factory.WeaponDamage(ITEM_LIGHTNING), 110);
    EXPECT_EQ(factory.WeaponDamage(4), 25);
    // The first row's damage also stands in for kinds the table does not hold.
    factory.weaponDefs.push_back(WeaponDef{ITEM_GLOVE, 1, 99, 0});
    EXPECT_EQ(factory.WeaponDamage(ITEM_GLOVE), 99);
    EXPECT_EQ(factory.WeaponDamage(ITEM_FOOD), 25);
    for (WeaponDef const& row : factory.weaponDefs)
        EXPECT_EQ(row.extra, 0);
}

TEST_F(FactoryScene, DressingBotsByKind)
{
    std::unique_ptr<RDSkin> stick(new RDSkin());
    stick->bodyColor = GameColor{0.2f, 0.3f, 0.4f, 1.0f};
    // The addresses are noted before dressing. Comparing them afterwards shows whether the clothes
    // or the head picture were replaced, which equal values alone would not prove.
    RDClothes* plain = stick->clothes.get();
    GameSprite* face = stick->skinSprite.get();
    factory.ChangeSkin(stick.get(), BotFactory::PlainBot());
    EXPECT_EQ(stick->clothes.get(), plain);
    EXPECT_EQ(stick->skinSprite.get(), face);
    EXPECT_FLOAT_EQ(stick->bodyColor.r, 0.2f);
    EXPECT_FLOAT_EQ(stick->bodyColor.b, 0.4f);

    std::unique_ptr<RDSkin> kong(new RDSkin());
    // Set by hand so that the check further down shows that dressing this kind leaves the flag as
    // it found it. The helmeted kind below ends with it true.
    kong->plainHead = false;
    GameSprite* kongFace = kong->skinSprite.get();
    factory.ChangeSkin(kong.get(), BotFactory::MakeBot(BOT_KONG, BOT_ROLE_BOSS));
    auto* costume = dynamic_cast<CoverClothes*>(kong->clothes.get());
    ASSERT_NE(costume, nullptr);
    EXPECT_STREQ(costume->folder, "game_images/skinx/kong");
    EXPECT_EQ(kong->skinSprite.get(), kongFace);
    EXPECT_FALSE(kong->plainHead);
    EXPECT_FLOAT_EQ(kong->bodyColor.r, 0.0f);
    EXPECT_FLOAT_EQ(kong->faceColor.g, 1.0f);
    EXPECT_FLOAT_EQ(kong->eyeColor.r, 1.0f);
    EXPECT_FLOAT_EQ(kong->eyeColor.g, 0.27f);
    // The costume holds an eye colour of its own, so the armed bot's red has to be written to both
    // the skin and the clothes, or the two would differ.
    EXPECT_FLOAT_EQ(costume->eyeColor.g, 0.27f);
    EXPECT_FLOAT_EQ(costume->eyeColor.b, 0.27f);

    // An unarmed pick keeps the skin's eyes; a helmeted kind gets a new head picture.
    std::unique_ptr<RDSkin> pick(new RDSkin());
    // Copied before dressing, so that the costume's eyes can be compared with the colour the skin
    // had at the start.
    const GameColor eyes = pick->eyeColor;
    GameSprite* pickFace = pick->skinSprite.get();
    factory.ChangeSkin(pick.get(), BotFactory::MakeBot(BOT_BOMB_FIGHTER, BOT_ROLE_PICK));
    EXPECT_FLOAT_EQ(pick->eyeColor.g, eyes.g);
    EXPECT_NE(pick->skinSprite.get(), pickFace);
    EXPECT_FALSE(pick->customSkin);
    EXPECT_TRUE(pick->plainHead);
    auto* fighterCostume = dynamic_cast<CoverClothes*>(pick->clothes.get());
    ASSERT_NE(fighterCostume, nullptr);
    EXPECT_STREQ(fighterCostume->folder, "game_images/skinx/fighter");
    EXPECT_FLOAT_EQ(fighterCostume->eyeColor.g, eyes.g);

    // A kind outside the table changes no clothes but is still blackened.
    std::unique_ptr<RDSkin> stray(new RDSkin());
    RDClothes* strayClothes = stray->clothes.get();
    // Blackening does not depend on finding a costume: kind 31 has none, yet the body's green
    // still drops to 0.
    factory.ChangeSkin(stray.get(), BotFactory::MakeBot(31, BOT_ROLE_BOSS));
    EXPECT_EQ(stray->clothes.get(), strayClothes);
    EXPECT_FLOAT_EQ(stray->bodyColor.g, 0.0f);
}

TEST_F(FactoryScene, UnarmedRecipesTuneTheAIButCarryNothing)
{
    BotDef recipe = BotFactory::MakeBot(BOT_GRANDMASTER, BOT_ROLE_PICK);
    recipe.powerFactor = 1.3f;
    recipe.aiLevel = 50;
    recipe.fleeChance = 0.5f;
    // Weapon tempo and skill are asked for in the recipe on purpose. For a pick both must be
    // dropped, while the power factor, flee chance and AI level still take effect.
    recipe.weaponTempo = true;
    recipe.skill = SKILL_KI;
    Ragdoll* bot = SpawnBot(recipe, 0.0f);
    auto* ai = static_cast<RDControlAI*>(bot->control.get());
    EXPECT_TRUE(bot->plugins.empty());
    EXPECT_EQ(bot->skill, nullptr);
    EXPECT_FALSE(ai->weaponTempo);
    EXPECT_FLOAT_EQ(bot->damageMultiplier, 1.3f);
    EXPECT_FLOAT_EQ(ai->guardChance, 1.0f);
    EXPECT_FLOAT_EQ(ai->dodgeChance, 1.0f);
    EXPECT_FLOAT_EQ(ai->guardCooldownBase, 120.0f);
    EXPECT_FLOAT_EQ(ai->dodgeCooldownBase, 240.0f);
    EXPECT_FLOAT_EQ(ai->blastCost, 90.0f);
    EXPECT_FLOAT_EQ(ai->fleeChance, 0.5f);
    // The level becomes a band of 10 to either side: 50 gives 40 to 60.
    EXPECT_EQ(ai->levelMax, 60);
    EXPECT_EQ(ai->levelMin, 40);
    EXPECT_TRUE(ai->comboEnabled);
    EXPECT_FLOAT_EQ(ai->comboChance, 0.2f);
    EXPECT_FLOAT_EQ(ai->flyChance, 0.2f);

    // Combos off for a chance of 0 or less.
    BotDef plain = BotFactory::PlainBot();
    Ragdoll* stick = SpawnBot(plain, 10.0f);
    EXPECT_FALSE(static_cast<RDControlAI*>(stick->control.get())->comboEnabled);
    // The plain bot's fly chance is -1, below anything a chance could be, where the grandmaster
    // has 0.2.
    EXPECT_FLOAT_EQ(static_cast<RDControlAI*>(stick->control.get())->flyChance, -1.0f);
}

TEST_F(FactoryScene, ArmedRecipesGetTheirPlugins)
{
    struct Case {
        char const* name;
        int botType;
        float powerFactor;
        int keepers;
        int rearmers;
        int strong;
        int headbutts;
        float extraValue;  // of the strong attack or headbutt
    };
    // Two-handed bots show how the hands are armed separately: the kunai ninja re-arms both, the
    // cowboy keeps both, and the sais ninja has one of each. The extra value is scaled differently
    // by attack: the goat's factor of 1.2 gives a headbutt of 120, while the grandmaster's strong
    // attack carries its factor of 1.4 as it is.
    const Case cases[] = {
        {"kunai ninja", BOT_KUNAI_NINJA, 1.0f, 0, 2, 0, 0, 0.0f},
        {"sais ninja", BOT_SAIS_NINJA, 1.0f, 1, 1, 0, 0, 0.0f},
        {"goat", BOT_GOAT, 1.2f, 0, 0, 0, 1, 120.0f},
        {"grandmaster", BOT_GRANDMASTER, 1.4f, 0, 0, 1, 0, 1.4f},
        {"cowboy", BOT_COWBOY, 1.0f, 2, 0, 0, 0, 0.0f},
    };
    float x = -30.0f;
    for (Case const& c : cases) {
        BotDef recipe = BotFactory::MakeBot(c.botType, BOT_ROLE_BOSS);
        recipe.powerFactor = c.powerFactor;
        Ragdoll* bot = SpawnBot(recipe, x);
        // Bots are set 12 units apart, from -30 to 18, which leaves 30 for the puma after the
        // loop.
        x += 12.0f;
        EXPECT_EQ(CountPlugins<RDPMelee>(bot), c.keepers) << c.name;
        EXPECT_EQ(CountPlugins<RDPFire>(bot), c.rearmers) << c.name;
        EXPECT_EQ(CountPlugins<RDPStrongAttack>(bot), c.strong) << c.name;
        EXPECT_EQ(CountPlugins<RDPHeadbutt>(bot), c.headbutts) << c.name;
        for (RDPlugin* plugin : bot->GetPluginList()) {
            // Every plug-in must point back at its own bot. The value is checked just for the two
            // attack plug-ins and the delay just for the re-arming ones, since those fields matter
            // to those kinds.
            EXPECT_EQ(plugin->delegate, static_cast<RDPluginDelegate*>(bot)) << c.name;
            if (plugin->GetType() == PLUGIN_STRONG_ATTACK || plugin->GetType() == PLUGIN_HEADBUTT) {
                EXPECT_FLOAT_EQ(plugin->value, c.extraValue) << c.name;
            }
            if (auto* rearmer = dynamic_cast<RDPFire*>(plugin)) {
                EXPECT_FLOAT_EQ(rearmer->rearmDelay, 300.0f) << c.name;
            }
        }
    }
    // The puma strikes with its weapons at the limb tempo.
    Ragdoll* puma = SpawnBot(BotFactory::MakeBot(BOT_PUMA, BOT_ROLE_BOSS), x);
    auto* ai = static_cast<RDControlAI*>(puma->control.get());
    EXPECT_TRUE(ai->weaponTempo);
    // With weapon tempo on, throwing and slashing take over the reaction time of a plain limb
    // strike, so holding a weapon does not change the pace.
    EXPECT_FLOAT_EQ(ai->throwReaction, ai->strikeReaction);
    EXPECT_FLOAT_EQ(ai->slashReaction, ai->strikeReaction);
    // The base delay for skills comes from one of two fields, depending on whether this AI
    // telegraphs its attacks. The check follows the flag, so it holds for either setting.
    EXPECT_FLOAT_EQ(ai->skillDelayBase, ai->telegraph ? ai->attackDelayBase : ai->attackWaitBase);
}

TEST_F(FactoryScene, RecipesNeedAControl)
{
    // CreateRagdoll, unlike CreateEnemy, attaches no control. The recipe is a grandmaster boss,
    // which would otherwise add a strong attack, so an empty plug-in list and a multiplier still
    // at 1 show that nothing was applied. A control therefore has to be in place before the
    // abilities are set.
    std::unique_ptr<Ragdoll> bare = factory.CreateRagdoll(b2Vec2(0.0f, 5.0f), factory.enemyGroup, 2.0f);
    factory.SetRagdollAbility(bare.get(), BotFactory::MakeBot(BOT_GRANDMASTER, BOT_ROLE_BOSS));
    EXPECT_TRUE(bare->plugins.empty());
    EXPECT_FLOAT_EQ(bare->damageMultiplier, 1.0f);
}
