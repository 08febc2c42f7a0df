// The story mode on the main screen: the map item and stage, the level's bots, who may still
// die once the level is won or the player is dead, the stars and records of a cleared level,
// the rate request, and a saved story list too short for the item.

#include "tests/screens/campaign_scene.h"

#include "app/GameNotification.h"
#include "fighters/factories/BotFactory.h"
#include "modes/StoryGame.h"
#include "modes/shared/LostView.h"
#include "scene/decorations/SpaceFireworks.h"
#include "scene/SceneMessage.h"

#include <gtest/gtest.h>

namespace {

using screentest::CampaignScene;

constexpr int kGate = 5;   // the second campaign map
constexpr int kCave = 6;   // the third
constexpr int kCity = 11;  // the last

class RateRequests : public NotificationDelegate {
public:
    void NotificationCallback(int /*id*/, void* /*data*/) override { ++count; }
    int count = 0;
};

class StoryMode : public CampaignScene {
protected:
    StoryGame* Story() const { return ModeAs<StoryGame>(); }

    // Every bot of the level beaten with `lives` lives left in the revive offer.
    void Clear(int lives)
    {
        StoryGame* story = Story();
        story->lostView->lifeCount = lives;
        story->roster.clear();
        story->killCount = story->waveSize - 1;
        Fell(Enemies().front());
        TickUntil([&] { return Enemies().empty(); }, 30);
    }
    void StartUntilFirstBot(int map, int stage, std::function<void(Setting&)> const& edit = [](Setting&) {})
    {
        StartIn(PROCESS_STORY, map, 3, edit, stage);
        TickUntil([&] { return !Enemies().empty(); }, 300);
        ASSERT_FALSE(Enemies().empty());
    }
    SceneMessageText* Congratulation() const
    {
        for (std::unique_ptr<SceneMessage> const& entry : screen->GetScene()->sceneMessages->items) {
            auto* text = dynamic_cast<SceneMessageText*>(entry.get());
            if (text != nullptr && text->text == "CONGRATULATIONS")
                return text;
        }
        ADD_FAILURE() << "no congratulation";
        static SceneMessageText none("", 1.0f, GameColor(), b2Vec2(0.0f, 0.0f), 0.0f, 0.0f);
        return &none;
    }
    int ImagesShown() const
    {
        int n = 0;
        for (std::unique_ptr<SceneMessage> const& entry : screen->GetScene()->sceneMessages->items)
            n += dynamic_cast<SceneMessageImage*>(entry.get()) != nullptr;
        return n;
    }
};

TEST(StoryRules, BotLevelsByStage)
{
    const int levels[][3] = {{1, 0, 20}, {2, 10, 30}, {3, 20, 40}, {4, 30, 50}, {5, 50, 70}};
    for (auto const& row : levels) {
        EXPECT_EQ(StoryGame::StageBotLevel(row[0], false), row[1]) << row[0];
        EXPECT_EQ(StoryGame::StageBotLevel(row[0], true), row[2]) << row[0];
    }
}

TEST_F(StoryMode, MapItemStageAndTheLevelsBots)
{
    StartIn(PROCESS_STORY, kGate, 12, [](Setting& s) { s.selectedSpeedMode = 1; }, 3);
    StoryGame* story = Story();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->MapItem(), 17) << "the gate map at stage 3";
    EXPECT_EQ(story->waveSize, static_cast<int>(story->roster.size()));
    // The level's bots, generated again from the same rolls.
    std::srand(77);
    story->GenerateBots();
    std::srand(77);
    BotFactory factory;
    std::vector<std::vector<BotDef>> sets = factory.GenerateBots(kGate, 3);
    std::vector<BotDef> expected;
    for (auto const& set : sets)
        expected.insert(expected.end(), set.begin(), set.end());
    BotFactory::SetBotLevel(expected, 40);
    ASSERT_EQ(story->roster.size(), expected.size());
    EXPECT_EQ(story->bossSetSize, static_cast<int>(sets.back().size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(story->roster[i].botType, expected[i].botType) << i;
        EXPECT_FLOAT_EQ(story->roster[i].life, expected[i].life) << i;
    }
    EXPECT_EQ(SceneTexts(), (std::vector<std::string>{"On The Warrior Path", "FIGHT"}));
    const std::vector<GemInfo> gems = story->GetGems();
    ASSERT_EQ(gems.size(), 2u);
    EXPECT_EQ(gems[0].type, GEM_HEALTH_POTION);
    EXPECT_EQ(gems[1].type, GEM_MANA_POTION);
}

TEST_F(StoryMode, NobodyDiesOnceTheOtherSideHasLost)
{
    StartUntilFirstBot(kCave, 1);
    StoryGame* story = Story();
    // The player is dead: a bot hit to nothing keeps 1 health and counts as no kill.
    Fell(Player());
    Ragdoll* bot = Enemies().front();
    Fell(bot);
    EXPECT_FLOAT_EQ(bot->bone->Health(), 1.0f);
    EXPECT_EQ(story->killCount, 0);

    // The level is won: the player hit to nothing stays up at 1.
    Player()->bone->SetHealth(Player()->bone->MaxHealth());
    story->roster.clear();
    story->killCount = story->waveSize - 1;
    Fell(bot);
    EXPECT_TRUE(story->won);
    Fell(Player());
    EXPECT_FLOAT_EQ(Player()->bone->Health(), 1.0f);
}

TEST_F(StoryMode, StarsAndRecordsOfAClearedLevel)
{
    RateRequests rates;
    StartUntilFirstBot(kCave, 3, [](Setting& s) { s.rateCode = 0; });
    context->notification->AddObserver(&rates, NOTIFICATION_RATE_REQUEST);
    const size_t item = static_cast<size_t>(Story()->MapItem());
    EXPECT_EQ(item, 18u);
    Clear(3);
    EXPECT_EQ(SavedFile().storyModeScores[item], 4) << "three lives left: three stars";
    EXPECT_EQ(rates.count, 1) << "a first clear asks for a rating";
    EXPECT_EQ(ImagesShown(), 3);
    std::vector<std::string> texts = SceneTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "CONGRATULATIONS");
    EXPECT_EQ(screen->GetScene()->spaceFireworks->ships.size(), 1u) << "the win is celebrated";
    Ticks(200);  // the text has risen into place
    EXPECT_FLOAT_EQ(Congratulation()->position.y, 7.0f);
    context->notification->RemoveObserver(&rates, NOTIFICATION_RATE_REQUEST);

    // Again with one life left: the better result stays, and no second rating request.
    screen->SwitchGame(PROCESS_STORY);
    context->notification->AddObserver(&rates, NOTIFICATION_RATE_REQUEST);
    Tick();
    TickUntil([&] { return !LivingEnemies().empty(); }, 300);
    Clear(1);
    EXPECT_EQ(SavedFile().storyModeScores[item], 4);
    EXPECT_EQ(rates.count, 1);
    EXPECT_EQ(ImagesShown(), 1);
    context->notification->RemoveObserver(&rates, NOTIFICATION_RATE_REQUEST);
}

TEST_F(StoryMode, FirstClearWithoutLivesIsOneAndShowsNoStar)
{
    StartUntilFirstBot(kCave, 1, [](Setting& s) { s.rateCode = 1; });
    Clear(0);
    EXPECT_EQ(SavedFile().storyModeScores[2], 1);
    EXPECT_EQ(ImagesShown(), 0);
    Ticks(200);
    EXPECT_FLOAT_EQ(Congratulation()->position.y, 4.0f) << "lower without stars under it";
}

TEST_F(StoryMode, RateRequestOnTheLastMapOnlyForAPlayerWhoAskedForIt)
{
    const struct {
        int map;
        int rateCode;
        int requests;
    } cases[] = {{kCity, 2, 1}, {kCave, 2, 0}, {kCity, 1, 0}, {kCave, 0, 1}};
    for (auto const& c : cases) {
        RateRequests rates;
        StartUntilFirstBot(c.map, 1, [&](Setting& s) { s.rateCode = c.rateCode; });
        context->notification->AddObserver(&rates, NOTIFICATION_RATE_REQUEST);
        Clear(2);
        EXPECT_EQ(rates.count, c.requests) << "map " << c.map << " code " << c.rateCode;
        context->notification->RemoveObserver(&rates, NOTIFICATION_RATE_REQUEST);
        screen.reset();
    }
}

TEST_F(StoryMode, ShortSavedListIsPaddedBeforeTheResultIsStored)
{
    StartUntilFirstBot(kCity, 5);
    // A damaged list met in memory: three entries for forty items.
    context->setting->storyModeScores = {3, 0, 2};
    Clear(2);
    const Setting saved = SavedFile();
    ASSERT_EQ(saved.storyModeScores.size(), 40u);
    EXPECT_EQ(saved.storyModeScores[0], 3);
    EXPECT_EQ(saved.storyModeScores[39], 3) << "the city map at stage 5";
    EXPECT_EQ(saved.storyModeScores[38], 0);
}

}  // namespace
