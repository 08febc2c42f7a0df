// The waves mode on the main screen: the saved wave it starts from, its roster and spawn
// pace, Boss Time, the next wave and its save, the level-up maths, gems, custom faces, the
// progress bar, and a seeded run of a few waves to game over read back from the save file.

#include "tests/screens/campaign_scene.h"

#include "app/AppDelegate.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDSkin.h"
#include "fighters/factories/BotFactory.h"
#include "modes/WavesGame.h"
#include "modes/shared/BotSpawningSetting.h"
#include "modes/shared/LostView.h"
#include "modes/shared/WeaponBag.h"
#include "scene/decorations/SpaceFireworks.h"
#include "screens/bots/BotPicker.h"
#include "widgets/WeaponItem.h"
#include "widgets/BotFace.h"
#include "world_plugins/dismemberment/RDWPBoneBrokenEffect.h"
#include "world_plugins/hit/MessageItem.h"
#include "world_plugins/hit/RDWPDamageEffect.h"
#include "world_plugins/hit/RDWPRagdollMessage.h"
#include "world_plugins/pickups/RDWPCoin.h"
#include "world_plugins/pickups/RDWPFood.h"
#include "world_plugins/pickups/RDWPLevelScore.h"
#include "world_plugins/pickups/RDWPMagicBolt.h"
#include "world_plugins/pickups/RDWPWeapon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using screentest::CampaignScene;

// Plays the waves mode on a live main screen and checks it through the mode object, the titles in
// the scene and the save read back from disk. The first three tests need no screen and call static
// formulas. The others edit the saved settings, start the mode with StartIn, and then step time
// until a condition holds. Many tests shorten a fight by cutting the roster of bots still to come
// or by felling bots directly, so the next rule is reached within a few hundred ticks. Loops that
// start several fights reset the screen before the next one.
constexpr int kGrass = 4;
constexpr int kDesert = 7;  // the fourth campaign map

class WavesMode : public CampaignScene {
protected:
    WavesGame* Waves() const { return ModeAs<WavesGame>(); }

    // The player's bubbles, newest last.
    std::vector<std::string> Bubbles() const
    {
        // The texts are copied out, so a result stays valid when later ticks drop the bubbles it
        // came from.
        std::vector<std::string> out;
        for (std::unique_ptr<MessageItem> const& item : Waves()->messagePlugin->items)
            out.push_back(item->text);
        return out;
    }
};

TEST(WavesRules, LevelTargetsGrowByTriangleNumbersAndStop)
{
    // The target is 1000 times the triangle number of the level: level 3 gives 1000 * (1 + 2 + 3)
    // = 6000 and level 23 gives 1000 * 276. Level 24 reaches 300000, where growth stops. The two
    // billion case would overflow an int if it were multiplied out, so the cap has to act on the
    // level as well as on the result.
    const struct {
        int level;
        int target;
    } cases[] = {{0, 0}, {1, 1000}, {2, 3000}, {3, 6000}, {4, 10000}, {23, 276000}, {24, 300000}, {90, 300000},
                 {2000000000, 300000}};
    for (auto const& c : cases)
        EXPECT_EQ(CampaignGame::TargetScore(c.level), c.target) << "level " << c.level;
}

TEST(WavesRules, SpawnDelayByCase)
{
    // fast, alive, remaining, boss set size, r -> delay
    const struct {
        // The roll r is wrapped into the width of its case and added to the minimum. With none
        // alive the width is 46, so r = 45 gives 45 + 45 = 90 and r = 46 wraps to 45. With two
        // alive it is 211, so 210 gives 360 and 211 falls back to 150. A boss counts as out when
        // fewer bots remain than the boss set holds and somebody is alive. Fast spawning ignores
        // the roll.
        bool fast;
        int alive;
        int remaining;
        int bosses;
        int r;
        float delay;
    } cases[] = {
        {true, 0, 10, 3, 999, 60.0f},   {true, 2, 1, 3, 5, 60.0f},       // fast also in the boss phase
        {false, 0, 10, 3, 0, 45.0f},    {false, 0, 10, 3, 45, 90.0f},    // 45 to 90 with none alive
        {false, 0, 1, 3, 46, 45.0f},    {false, 1, 2, 3, 120, 240.0f},   // a boss is out: 120 to 240
        {false, 2, 1, 3, 0, 120.0f},    {false, 1, 10, 3, 0, 90.0f},     // one alive: 90 to 240
        {false, 1, 10, 3, 150, 240.0f}, {false, 2, 10, 3, 210, 360.0f},  // otherwise 150 to 360
        {false, 2, 10, 3, 211, 150.0f},
    };
    for (auto const& c : cases) {
        EXPECT_FLOAT_EQ(CampaignGame::SpawnDelay(c.fast, c.alive, c.remaining, c.bosses, c.r), c.delay)
            << c.fast << " " << c.alive << " " << c.remaining << " " << c.r;
    }
}

TEST(WavesRules, BotLevelsAndPlayerStats)
{
    // Bots gain three levels for each wave after the first, so wave 5 gives (5 - 1) * 3 = 12. The
    // second argument, the hardcore mode, adds 20 on top.
    EXPECT_EQ(WavesGame::WaveBotLevel(1, false), 0);
    EXPECT_EQ(WavesGame::WaveBotLevel(1, true), 20);
    EXPECT_EQ(WavesGame::WaveBotLevel(5, false), 12);
    // At level 10 these are 870 + 30 * 10, 990 + 10 * 10 and 47 + 3 * 10. The boost scales the
    // whole strength, so 0.3 gives 77 * 1.3 = 100.1.
    EXPECT_FLOAT_EQ(CampaignGame::PlayerHealth(10), 1170.0f);
    EXPECT_FLOAT_EQ(CampaignGame::PlayerMana(10), 1090.0f);
    EXPECT_FLOAT_EQ(CampaignGame::PlayerStrength(10, 0.0f), 77.0f);
    EXPECT_FLOAT_EQ(CampaignGame::PlayerStrength(10, 0.3f), 100.1f);
}

TEST_F(WavesMode, StartsFromTheSavedWaveWithTheLevelsStatsAndItsPlugins)
{
    StartIn(PROCESS_WAVES, kDesert, 5, [](Setting& s) {
        // The list is indexed by campaign map, not by map number: the desert is map 7 but the
        // fourth campaign map, hence slot 3.
        s.waveModeScores[3] = 4;
        s.level = 10;
    });
    WavesGame* waves = Waves();
    ASSERT_NE(waves, nullptr);
    EXPECT_EQ(waves->waveNumber, 4);
    EXPECT_EQ(waves->CampaignIndex(), 3);
    RDBone* body = Player()->bone;
    EXPECT_FLOAT_EQ(body->MaxHealth(), 1170.0f);
    EXPECT_FLOAT_EQ(body->Health(), 1170.0f);
    EXPECT_FLOAT_EQ(body->MaxMana(), 1090.0f);
    EXPECT_FLOAT_EQ(body->Strength(), 77.0f);
    EXPECT_FLOAT_EQ(body->MaxEnergy(), 50.0f);
    EXPECT_TRUE(Player()->canPickLeft && Player()->canPickRight && !Player()->canPickFood);
    EXPECT_EQ(waves->coinPlugin->dropChance, 100);
    EXPECT_EQ(waves->levelScorePlugin->spotsPerFighter, 1);
    // The mode's eight plug-ins follow the ten standard ones, in order.
    OwnedView<RDWorldPlugin> const plugins = screen->GetWorld()->Plugins();
    // This has to be an ASSERT, because stepping back eight from the end of a shorter list would
    // leave its range.
    ASSERT_GE(plugins.size(), 8u);
    // Pointers are compared, so the test pins the very objects the mode holds as well as their
    // order.
    const std::vector<RDWorldPlugin*> tail(plugins.end() - 8, plugins.end());
    const std::vector<RDWorldPlugin*> own = {
        waves->coinPlugin,   waves->messagePlugin,    waves->foodPlugin,      waves->weaponPlugin,
        waves->damagePlugin, waves->levelScorePlugin, waves->magicBoltPlugin, waves->boneBrokenPlugin};
    EXPECT_EQ(tail, own);
    EXPECT_EQ(SceneTexts(), (std::vector<std::string>{"Be Ready", "Wave 4"}));

    // Switching away takes every one of them out of the world again.
    const size_t standard = plugins.size() - 8;
    // Removal is checked by count: the world must be back to the size it had before the mode's
    // eight plug-ins were added.
    screen->SwitchGame(PROCESS_DEMO);
    Tick();
    EXPECT_EQ(screen->GetWorld()->Plugins().size(), standard);
}

TEST_F(WavesMode, DamagedWaveListIsPaddedAndAWaveBelowOneReadsOne)
{
    // The columns are the list in the save, the map played and the wave the mode should start on.
    // Missing entries and values below one both read as wave 1.
    const struct {
        std::vector<int> saved;
        int map;
        int wave;
    } cases[] = {
        {{}, kDesert, 1},          // an old save without the list
        {{5, 0}, kDesert, 1},      // too short for the fourth map
        {{0, 0, 0, -7}, kDesert, 1},
        {{6}, 0, 6},               // a space ship fights the first campaign map's wave
    };
    for (auto const& c : cases) {
        StartIn(PROCESS_WAVES, c.map, 2, [&](Setting& s) { s.waveModeScores = c.saved; });
        // The save repaired on loading is damaged again in memory, as a reader may meet it.
        context->setting->waveModeScores = c.saved;
        // The mode reads the list when it starts, so it is started a second time. Without this the
        // test would only see the list as repaired on loading.
        screen->SwitchGame(PROCESS_WAVES);
        Tick();
        ASSERT_NE(Waves(), nullptr);
        EXPECT_EQ(Waves()->waveNumber, c.wave) << "map " << c.map;
        // The mode pads the list in the settings themselves, so a later save of the next wave has
        // a slot to write to.
        EXPECT_EQ(context->setting->waveModeScores.size(), 8u);
        EXPECT_FALSE(Waves()->roster.empty()) << "map " << c.map << " has bots to fight";
        screen.reset();
    }
}

TEST_F(WavesMode, RosterIsTheWaveOfTheMapLevelledByWaveAndMode)
{
    for (int hardcore : {0, 1}) {
        StartIn(PROCESS_WAVES, kGrass, 9, [&](Setting& s) {
            s.waveModeScores[0] = 3;
            s.selectedSpeedMode = hardcore;
        });
        // The wave rolled again from a known roll, and the map's wave rolled from the same one
        // (the rolls pick the bots; the order they come in is the mode's own).
        WavesGame* waves = Waves();
        ASSERT_NE(waves, nullptr);
        // Seeding both generators alike gives them the same sequence of rolls. GenerateBots must
        // therefore draw its rolls in the same order as the factory call below, and an extra roll
        // before that would break the comparison.
        std::srand(77);
        waves->GenerateBots();
        BotFactory factory;
        // The first generation has used up rolls, so the sequence is wound back before the second.
        std::srand(77);
        std::vector<std::vector<BotDef>> sets = factory.GenerateWaveBots(kGrass);
        ASSERT_FALSE(sets.empty());
        // The factory returns the wave as separate sets with the bosses last. They are joined
        // here, because the mode keeps one flat roster and remembers the size of the boss set.
        std::vector<BotDef> expected;
        for (auto const& set : sets)
            expected.insert(expected.end(), set.begin(), set.end());
        // Wave 3 gives (3 - 1) * 3 = 6, and the hardcore mode adds 20 to make 26.
        BotFactory::SetBotLevel(expected, hardcore ? 26 : 6);
        EXPECT_EQ(waves->waveSize, static_cast<int>(expected.size()));
        EXPECT_EQ(waves->bossSetSize, static_cast<int>(sets.back().size()));
        EXPECT_EQ(screentest::Recipes(waves->roster), screentest::Recipes(expected));
        // Hardcore forces fast spawning and locks the setting; the normal mode leaves it slow and
        // open to change.
        EXPECT_EQ(waves->spawnSetting->isFastSpawning, hardcore == 1);
        EXPECT_EQ(waves->spawnSetting->isLocked, hardcore == 1);
        screen.reset();
    }
}

TEST_F(WavesMode, BotsComeAtMostThreeAtATimeAndBossesWaitForAClearField)
{
    StartIn(PROCESS_WAVES, kGrass, 4);
    WavesGame* waves = Waves();
    // Nothing before the first spawn timer of 180 frame units.
    Ticks(170);
    EXPECT_TRUE(Enemies().empty());
    // The empty field after 170 ticks gives the lower bound, and the sum below gives the upper
    // one: 180 frame units plus two ticks of slack.
    const int first = TickUntil([&] { return !Enemies().empty(); }, 200);
    EXPECT_LE(170 + first, 182);
    Ragdoll* bot = Enemies().front();
    EXPECT_FLOAT_EQ(bot->dyingTime, 100.0f);
    EXPECT_FLOAT_EQ(bot->bone->MaxHealth(), bot->bone->Health());

    // Nobody fights back: the field fills up to three and no more.
    waves->spawnSetting->isFastSpawning = true;
    // The flag was written directly, so the mode has to be told that the pace changed, as the
    // setting would tell it.
    waves->DidSpawningSpeedChange();
    size_t most = 0;
    // At the fast delay of 60 frame units this is time for about ten arrivals, so a maximum of
    // three shows the limit at work and not a shortage of time.
    for (int i = 0; i < 600; ++i) {
        Tick();
        most = std::max(most, Enemies().size());
    }
    EXPECT_EQ(most, 3u);

    // Only the boss set left: no boss while anyone is up.
    waves->roster.erase(waves->roster.begin(), waves->roster.end() - waves->bossSetSize);
    // The roster holds the bots still to come, so its size stays put for as long as no boss
    // enters.
    const size_t before = waves->roster.size();
    // The loop starts at 1 to leave one bot standing. From then on only the size of this copy is
    // used, since the felled bots leave the field during the ticks.
    std::vector<Ragdoll*> up = Enemies();
    for (size_t i = 1; i < up.size(); ++i)
        Fell(up[i]);
    // Several fast delays pass here, so a boss that did not wait for the last bot would have
    // entered by now.
    Ticks(200);
    ASSERT_EQ(Enemies().size(), 1u);
    EXPECT_EQ(waves->roster.size(), before);
    EXPECT_EQ(waves->killCount, static_cast<int>(up.size()) - 1);
}

TEST_F(WavesMode, BossTimeWhenTheLastNormalBotLeaves)
{
    StartIn(PROCESS_WAVES, kGrass, 6);
    WavesGame* waves = Waves();
    TickUntil([&] { return !Enemies().empty(); }, 300);
    ASSERT_EQ(Enemies().size(), 1u);
    // Bosses sit at the end of the roster, so erasing from the front leaves just them. The
    // subtraction needs at least bossSetSize entries, which holds while no boss has entered yet.
    waves->roster.erase(waves->roster.begin(), waves->roster.end() - waves->bossSetSize);
    Fell(Enemies().front());
    // A felled bot stays on the field for a few ticks, and the announcement is looked for once it
    // has left.
    TickUntil([&] { return Enemies().empty(); }, 30);
    ASSERT_TRUE(Enemies().empty());

    const std::vector<std::string> texts = SceneTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Boss Time");
    // The handle is -1 while no boss music plays, so it is checked before it is used for a lookup.
    ASSERT_GE(waves->bossMusic, 0) << "the boss music plays";
    PlayedSound* music = context->soundManager->FindPlaying(waves->bossMusic);
    ASSERT_NE(music, nullptr);
    EXPECT_LT(music->volume, 0.1f) << "and fades in";
    // The first boss 60 frame units after the announcement.
    const int wait = TickUntil([&] { return !Enemies().empty(); }, 100);
    // The window allows a few ticks either side of the 60 frame units.
    EXPECT_GE(wait, 55);
    EXPECT_LE(wait, 62);
    Ticks(150);
    // The sound is looked up by its handle each time instead of keeping the earlier pointer across
    // ticks. The volume first rises close to full and then settles at 0.6.
    EXPECT_GT(context->soundManager->FindPlaying(waves->bossMusic)->volume, 0.9f);
    Ticks(200);
    EXPECT_NEAR(context->soundManager->FindPlaying(waves->bossMusic)->volume, 0.6f, 1e-3f);

    // The last boss falls: the music stops and the game slows down and speeds up again.
    waves->roster.clear();
    // With the roster empty nobody can replace these bosses, so the last of them to fall ends the
    // wave.
    for (Ragdoll* boss : LivingEnemies())
        Fell(boss);
    // Both checks come before any tick: the fall itself stops the music and starts the slow-down.
    EXPECT_EQ(waves->bossMusic, -1);
    EXPECT_NE(waves->slowDownTween, 0);
    Tick();
    EXPECT_NEAR(WORLD_SPEED_RATIO, 0.1f, 0.02f);
    Ticks(125);
    // Once the tween is over its handle is zero and the speed is back at the mode's own gameSpeed,
    // which need not be 1.
    EXPECT_EQ(waves->slowDownTween, 0);
    EXPECT_FLOAT_EQ(WORLD_SPEED_RATIO, waves->gameSpeed);
}

TEST_F(WavesMode, ClearedWaveStartsTheNextAndSavesIt)
{
    StartIn(PROCESS_WAVES, kDesert, 8, [](Setting& s) { s.waveModeScores[3] = 2; });
    WavesGame* waves = Waves();
    TickUntil([&] { return !Enemies().empty(); }, 300);
    waves->roster.clear();
    // The roster was emptied while this bot was still up, which makes its fall the last of the
    // wave. The kill counts at once, while the wave number moves on some ticks later.
    Fell(Enemies().front());
    ASSERT_EQ(waves->killCount, 1);
    TickUntil([&] { return waves->waveNumber == 3; }, 30);
    EXPECT_EQ(waves->waveNumber, 3);
    EXPECT_EQ(waves->killCount, 0);
    EXPECT_FALSE(waves->roster.empty());
    EXPECT_EQ(SavedFile().waveModeScores[3], 3) << "saved at once";
    EXPECT_EQ(SceneTexts().back(), "Wave 3");
    EXPECT_EQ(screen->GetScene()->spaceFireworks->ships.size(), 1u) << "the cleared wave is celebrated";
    // The next wave's first bot comes 300 frame units of game time later (the game slowed
    // down as the wave's last bot fell).
    const int wait = TickUntil([&] { return !LivingEnemies().empty(); }, 500);
    // The wait is counted in ticks, and a slowed tick passes less game time. So 300 units take at
    // least 300 ticks, with up to 120 more allowed for the slow-down.
    EXPECT_GE(wait, 300);
    EXPECT_LE(wait, 420);
}

TEST_F(WavesMode, WhatTheFightGainedIsKeptWhenTheGameLeaves)
{
    struct Case {
        const char* how;
        void (AppDelegate::*leave)();
    } const cases[] = {{"to the background", &AppDelegate::OnEnterBackground}, {"window closed", &AppDelegate::OnQuit}};
    for (Case const& c : cases) {
        StartIn(PROCESS_WAVES, kGrass, 3, [](Setting& s) { s.coin = 100; });
        Ticks(30);
        Waves()->TakeCoin(250);
        // The file must still hold the old amount here; otherwise the 100 + 250 = 350 below would
        // not prove that leaving wrote it.
        ASSERT_EQ(SavedFile().coin, 100) << c.how << ": nothing saved the coins yet";
        AppDelegate app;
        (app.*c.leave)();
        EXPECT_EQ(SavedFile().coin, 350) << c.how;
        app.OnEnterForeground();
        screen.reset();
    }
}

TEST_F(WavesMode, TheOpenWeaponMenuTakesTheHudsWeaponRowsPlace)
{
    StartIn(PROCESS_WAVES, kGrass, 3);
    Frames(60);
    WeaponBag* bag = Waves()->weaponBag.get();
    ASSERT_FALSE(bag->items.empty());
    GameImage* picture = bag->items[0]->iconSprite->CurrentImage();
    ASSERT_NE(picture, nullptr);
    const std::string icon = picture->name;
    // Counts how often the weapon's picture is drawn in a single frame. The record is cleared
    // first, and each call also moves the game on by a frame.
    const auto drawnIcons = [&] {
        ClearDrawn();
        Frame();
        const std::vector<std::string> drawn = DrawnPictures();
        return std::count(drawn.begin(), drawn.end(), icon);
    };
    const auto alone = drawnIcons();
    // At least one drawing is required, or the equal counts below could hold with nothing drawn at
    // all.
    ASSERT_GE(alone, 1);
    screen->WeaponMenuAction();
    // The frames let the menu finish opening before the count. A row drawn together with the
    // menu's slot would raise the number.
    Frames(40);
    EXPECT_EQ(drawnIcons(), alone) << "the menu's slot shows the weapon in place of the HUD's row";
    screen->ResumeWeaponAction();
    Frames(40);
    EXPECT_EQ(drawnIcons(), alone) << "and the row comes back";
}

TEST_F(WavesMode, SkipGemClearsTheFieldAndJumpsToTheWave)
{
    StartIn(PROCESS_WAVES, kGrass, 3, [](Setting& s) { s.waveModeScores[0] = 2; });
    WavesGame* waves = Waves();
    waves->spawnSetting->isFastSpawning = true;
    waves->DidSpawningSpeedChange();
    // Two bots at least, so the gem is seen to fell more than one.
    TickUntil([&] { return Enemies().size() >= 2; }, 400);
    waves->UseGem(GEM_SKIP);
    // The jump is put off by a timer. Until it fires the roster is empty, so no bot enters, and
    // the felled bots are still on the field with no health left.
    EXPECT_NE(waves->goToWaveTimer, 0);
    EXPECT_TRUE(waves->roster.empty());
    for (Ragdoll* bot : Enemies())
        EXPECT_LE(bot->bone->Health(), 0.0f);
    Ticks(40);
    EXPECT_EQ(waves->goToWaveTimer, 0);
    EXPECT_EQ(waves->waveNumber, 3) << "a saved wave below 4 skips to 3";
    EXPECT_EQ(SavedFile().waveModeScores[0], 3);
    EXPECT_FALSE(waves->roster.empty());
}

TEST_F(WavesMode, ScoreLevelsUpOnlyPastTheTarget)
{
    StartIn(PROCESS_WAVES, kGrass, 3, [](Setting& s) {
        s.level = 2;
        s.score = 2500;
        s.targetScore = 3000;
    });
    WavesGame* waves = Waves();
    // 2500 + 500 lands exactly on 3000 and keeps the level. The next 120 points make 3120, and
    // taking off the old target leaves 120 towards the 6000 of level 3.
    waves->DidScore(500);
    EXPECT_EQ(context->setting->level, 2) << "landing on the target is not enough";
    EXPECT_EQ(context->setting->score, 3000);
    EXPECT_TRUE(waves->magicBoltPlugin->bolts.empty());
    waves->DidScore(120);
    EXPECT_EQ(context->setting->level, 3);
    EXPECT_EQ(context->setting->score, 120);
    EXPECT_EQ(context->setting->targetScore, 6000);
    // Scoring raises the level and saves it, but the new stats wait for the bolt. The test calls
    // GrantLevel itself instead of waiting for the strike.
    EXPECT_EQ(waves->magicBoltPlugin->bolts.size(), 1u);
    const Setting saved = SavedFile();
    EXPECT_EQ(saved.level, 3);
    EXPECT_EQ(saved.score, 120);
    EXPECT_EQ(saved.targetScore, 6000);

    // The level bolt strikes: the stats of level 3, mana full, a bubble and a boost.
    Player()->bone->SetMana(0.0f);
    waves->GrantLevel(Player());
    EXPECT_FLOAT_EQ(Player()->bone->MaxHealth(), CampaignGame::PlayerHealth(3));
    EXPECT_FLOAT_EQ(Player()->bone->Mana(), CampaignGame::PlayerMana(3));
    EXPECT_EQ(Bubbles().back(), "I reach level 3");
}

TEST_F(WavesMode, GemsByTheTable)
{
    StartIn(PROCESS_WAVES, kGrass, 3);
    WavesGame* waves = Waves();
    const std::vector<GemInfo> gems = waves->GetGems();
    ASSERT_EQ(gems.size(), 3u);
    EXPECT_EQ(gems[0].type, GEM_HEALTH_POTION);
    EXPECT_EQ(gems[0].cost, 5);
    EXPECT_EQ(gems[1].type, GEM_MANA_POTION);
    EXPECT_EQ(gems[1].cost, 3);
    EXPECT_EQ(gems[2].type, GEM_CUSTOM);
    EXPECT_EQ(gems[2].cost, 0);

    RDBone* body = Player()->bone;
    // The potion picks its bubble by the health it finds before healing, so the text changes
    // somewhere above 50 and no higher than 100.
    const struct {
        float health;
        char const* bubble;
    } potions[] = {{50.0f, "Phewww, I'm almost die"}, {100.0f, "I'm healing"}};
    for (auto const& c : potions) {
        body->SetHealth(c.health);
        waves->UseGem(GEM_HEALTH_POTION);
        EXPECT_FLOAT_EQ(body->Health(), body->MaxHealth());
        EXPECT_EQ(Bubbles().back(), c.bubble);
    }
    body->SetMana(10.0f);
    waves->UseGem(GEM_MANA_POTION);
    EXPECT_FLOAT_EQ(body->Mana(), body->MaxMana());
    waves->UseGem(GEM_LEVEL_UP);
    // A fresh save has the base strength of 47, and the gem applies the same 0.3 boost as
    // PlayerStrength.
    EXPECT_FLOAT_EQ(body->Strength(), 47.0f * 1.3f);
    EXPECT_EQ(Bubbles().back(), "I'm stronger now");
    waves->UseGem(GEM_X2_SCORE);
    EXPECT_EQ(waves->levelScorePlugin->spotsPerFighter, 2);
}

TEST_F(WavesMode, CustomBotFacesAndANullFaceLeavesTheFactorysFace)
{
    StartIn(PROCESS_WAVES, kGrass, 3, [](Setting& s) {
        // The cat (picked), a look without a face picture (picked), a custom picture never
        // loaded (picked), and one not picked.
        s.customBots = {{SKIN_TYPE_DEFAULT, 0, true}, {7, 0, true}, {SKIN_TYPE_CUSTOM, 42, true},
                        {SKIN_TYPE_DEFAULT, 0, false}};
    });
    WavesGame* waves = Waves();
    waves->UseGem(GEM_CUSTOM);
    // The unpicked entry is dropped and the saved list is walked from its end, so the third entry
    // comes first.
    ASSERT_EQ(waves->customBots.size(), 3u);
    EXPECT_EQ(waves->customBots[0].skinType, SKIN_TYPE_CUSTOM) << "taken from the last saved entry";

    RDSkin skin;
    // The address is kept to show that a refused face leaves the very same sprite in place, not an
    // equal copy.
    GameSprite* factoryFace = skin.skinSprite.get();
    EXPECT_FALSE(BotFace::ApplyFace(&skin, {7, 0, true}));
    EXPECT_FALSE(BotFace::ApplyFace(&skin, {SKIN_TYPE_CUSTOM, 42, true}));
    EXPECT_EQ(skin.skinSprite.get(), factoryFace);
    EXPECT_FALSE(skin.customSkin);
    // The three channels differ, so the blue checked below shows that the face takes its colour
    // from the body.
    skin.bodyColor = GameColor(0.2f, 0.4f, 0.6f, 1.0f);
    EXPECT_TRUE(BotFace::ApplyFace(&skin, {SKIN_TYPE_DEFAULT, 0, true}));
    EXPECT_TRUE(skin.customSkin);
    EXPECT_NE(skin.skinSprite, nullptr);
    EXPECT_FLOAT_EQ(skin.faceColor.b, 0.6f);

    // The bots of the fight get one of the faces, or keep their own.
    waves->spawnSetting->isFastSpawning = true;
    waves->DidSpawningSpeedChange();
    TickUntil([&] { return Enemies().size() >= 3; }, 400);
    for (Ragdoll* bot : Enemies())
        EXPECT_NE(bot->skin->skinSprite, nullptr);
}

TEST_F(WavesMode, ProgressBarFill)
{
    StartIn(PROCESS_WAVES, kGrass, 3);
    WavesGame* waves = Waves();
    // The fill is kills over normal bots, that is size less bosses: 2 / (10 - 2) = 0.25. Kills
    // beyond that are capped at full, as with 9 of 8. With no normal bots the divisor would be
    // zero, and the bar counts as full.
    const struct {
        int size;
        int bosses;
        int kills;
        float fill;
    } cases[] = {{3, 3, 0, 1.0f}, {3, 3, 2, 1.0f}, {0, 0, 0, 1.0f}, {10, 2, 2, 0.25f}, {10, 2, 8, 1.0f},
                 {10, 2, 9, 1.0f}, {10, 2, 0, 0.0f}, {4, 1, 1, 1.0f / 3.0f}};
    for (auto const& c : cases) {
        waves->waveSize = c.size;
        waves->bossSetSize = c.bosses;
        waves->killCount = c.kills;
        EXPECT_FLOAT_EQ(waves->ProgressFraction(), c.fill) << c.size << " " << c.bosses << " " << c.kills;
    }
}

TEST_F(WavesMode, SeededRunOfAFewWavesToGameOverIsReadBackFromTheSave)
{
    StartIn(PROCESS_WAVES, kDesert, 21, [](Setting& s) {
        s.coin = 500;
        s.level = 1;
    });
    WavesGame* waves = Waves();
    waves->spawnSetting->isFastSpawning = true;
    waves->DidSpawningSpeedChange();
    // Every bot that lands falls at once.
    int frames = 0;
    int most = 0;
    // The frame limit turns a fight that stalls into a failed assertion instead of an endless
    // loop.
    while (waves->waveNumber < 4 && frames < 20000) {
        for (Ragdoll* bot : LivingEnemies())
            Fell(bot);
        Tick();
        ++frames;
        // Enemies() also counts felled bots that have not left yet, so the limit of three is
        // checked against these too.
        most = std::max(most, static_cast<int>(Enemies().size()));
    }
    EXPECT_LE(most, 3);
    ASSERT_EQ(waves->waveNumber, 4) << "after " << frames << " frames";
    EXPECT_EQ(SavedFile().waveModeScores[3], 4);

    // The player falls for good: the revive offer opens, then the game is over.
    Fell(Player());
    Ticks(120);
    EXPECT_TRUE(waves->lostView->isShown);
    // The extra coins exist only in memory at this point, so finding them in the file shows that
    // GameOver saves.
    context->setting->coin += 7;
    waves->GameOver();
    EXPECT_EQ(SceneTexts().back(), "GAME OVER");
    const Setting saved = SavedFile();
    EXPECT_FALSE(saved.invalid);
    EXPECT_EQ(saved.waveModeScores.size(), 8u);
    EXPECT_EQ(saved.waveModeScores[3], 4);
    EXPECT_EQ(saved.waveModeScores[0], 1) << "other maps keep their wave";
    EXPECT_EQ(saved.coin, context->setting->coin);
    EXPECT_EQ(saved.level, context->setting->level);
    EXPECT_EQ(saved.score, context->setting->score);
}

}  // namespace
