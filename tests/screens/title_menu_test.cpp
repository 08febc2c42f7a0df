// The title menu's parts on the null engine: the mode strip's taps and swipes, the map strip's
// locks from the story records and the unlock of a newly opened level, the belt's rank-up, tween
// ids that instant moves leave clear, and the whole menu over the demo driven through the input
// record as a mouse drives it.

#include "screen_scene.h"

#include "app/data/GameSoundManager.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/BlinkEffect.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/GameSlider.h"
#include "modes/PracticeGame.h"
#include "modes/GameProcess.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "screens/title/GameMapItem.h"
#include "screens/title/GameMapMenu.h"
#include "screens/title/GameMapMenuDelegate.h"
#include "screens/title/GameMenu.h"
#include "screens/title/GameModeItem.h"
#include "screens/title/GameModeMenu.h"
#include "screens/title/GameModeMenuDelegate.h"
#include "screens/title/GameProgress.h"
#include "screens/title/GameProgressDelegate.h"
#include "screens/MenuActionDelegate.h"
#include "screens/MenuSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Finger 0 as a menu reads it: a position in the menu view and a state.
Finger At(b2Vec2 p, int state)
{
    Finger f{};
    f.x = f.prevX = p.x;
    f.y = f.prevY = p.y;
    f.camX = p.x;
    f.camY = p.y;
    f.state = state;
    return f;
}

class TitleMenuScene : public screentest::ScreenScene {
protected:
    TitleMenuScene()
    {
        InitDefaultSetting(*context->setting, Config());
        // The double score is a flag of the run: a test before this one may have won it.
        if (CONFIG != nullptr)
            CONFIG->x2Score = false;
    }

    // Every tween and timer, n frames.
    static void Tick(int n)
    {
        for (int i = 0; i < n; ++i)
            GameActionManager::Process();
    }
    // The names of the sounds started since the last call.
    std::vector<std::string> Sounds()
    {
        std::vector<std::string> names;
        auto& playing = context->soundManager->playing;
        for (size_t i = heard; i < playing.size(); ++i)
            names.push_back(playing[i]->name);
        heard = playing.size();
        return names;
    }
    void Forget() { Sounds(); }

    // `won` levels won in a row with `stars` stars each, the rest not won.
    void Won(int won, int stars = 0)
    {
        std::vector<int>& scores = context->setting->storyModeScores;
        scores.assign(40, 0);
        std::fill(scores.begin(), scores.begin() + won, stars + 1);
    }

    size_t heard = 0;
};

// --- the strip of play modes ---

class ModeChoices : public GameModeMenuDelegate {
public:
    bool DidSelectMode(GamePlayMode mode, bool) override
    {
        asked.push_back(mode);
        return take;
    }
    std::vector<GamePlayMode> asked;
    bool take = true;
};

struct ModeTouch {
    const char* label;
    GamePlayMode start;
    bool take;
    // Finger 0 goes down at the first point, is held at the middle ones and goes up at the last.
    std::vector<b2Vec2> path;
    std::vector<GamePlayMode> asked;
    GamePlayMode chosen;
    // Where the strip comes to rest: minus 10 world units per item before the chosen one.
    float offset;
    bool click;
};

class ModeStrip : public TitleMenuScene, public ::testing::WithParamInterface<ModeTouch> {};

// The strip's items stand 10 apart at y = 16: practice, story, waves, LAN, shooting, meteor.
TEST_P(ModeStrip, ATouchChoosesWhatComesToRestInTheMiddle)
{
    const ModeTouch c = GetParam();
    ModeChoices owner;
    owner.take = c.take;
    GameModeMenu strip(&owner);
    strip.SelectMode(c.start);
    Forget();
    for (size_t i = 0; i < c.path.size(); ++i) {
        Finger f = At(c.path[i], i == 0 ? 1 : (i + 1 == c.path.size() ? 2 : 0));
        strip.ProcessFinger1(&f);
    }
    EXPECT_EQ(owner.asked, c.asked);
    EXPECT_EQ(strip.currentItem->mode, c.chosen);
    const std::vector<std::string> sounds = Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "button"), c.click ? 1 : 0);
    Tick(static_cast<int>(GameModeMenu::kSnapTime) + 1);
    EXPECT_EQ(strip.snapTweenId, 0);
    EXPECT_NEAR(strip.stripOffset, c.offset, 1e-3f);
    EXPECT_NEAR(strip.currentItem->picture->position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(strip.currentItem->picture->size.x, 10.0f, 1e-3f);
    EXPECT_FALSE(strip.touching);
    EXPECT_EQ(strip.candidateItem, nullptr);
}

const float kRow = GameModeMenu::kRowY;

INSTANTIATE_TEST_SUITE_P(
    Table, ModeStrip,
    ::testing::Values(
        ModeTouch{"a tap on the current mode", PLAY_MODE_PRACTICE, true, {{0, kRow}, {0, kRow}}, {},
                  PLAY_MODE_PRACTICE, 0.0f, false},
        ModeTouch{"a tap on the next mode", PLAY_MODE_PRACTICE, true, {{10, kRow}, {10, kRow}}, {PLAY_MODE_STORY},
                  PLAY_MODE_STORY, -10.0f, true},
        ModeTouch{"a tap that wanders 3 units", PLAY_MODE_PRACTICE, true,
                  {{10, kRow}, {13, kRow}, {13, kRow}}, {PLAY_MODE_STORY}, PLAY_MODE_STORY, -10.0f, true},
        ModeTouch{"a swipe two to the left", PLAY_MODE_PRACTICE, true,
                  {{0, kRow}, {-4, kRow}, {-20, kRow}, {-24, kRow}, {-24, kRow}}, {PLAY_MODE_WAVES},
                  PLAY_MODE_WAVES, -20.0f, false},
        ModeTouch{"a swipe short of half a gap goes back", PLAY_MODE_STORY, true,
                  {{0, kRow}, {-4, kRow}, {-8.5f, kRow}, {-8.5f, kRow}}, {}, PLAY_MODE_STORY, -10.0f, false},
        ModeTouch{"a swipe past the last mode", PLAY_MODE_PRACTICE, true,
                  {{0, kRow}, {-4, kRow}, {-104, kRow}, {-104, kRow}}, {PLAY_MODE_METEOR}, PLAY_MODE_METEOR, -50.0f,
                  false},
        ModeTouch{"a swipe past the first mode", PLAY_MODE_WAVES, true,
                  {{0, kRow}, {4, kRow}, {84, kRow}, {84, kRow}}, {PLAY_MODE_PRACTICE}, PLAY_MODE_PRACTICE, 0.0f,
                  false},
        ModeTouch{"a refused mode snaps back", PLAY_MODE_PRACTICE, false, {{10, kRow}, {10, kRow}},
                  {PLAY_MODE_STORY}, PLAY_MODE_PRACTICE, 0.0f, true},
        ModeTouch{"a touch above the row", PLAY_MODE_PRACTICE, true, {{10, kRow + 6}, {-30, kRow + 6}, {-30, kRow + 6}},
                  {}, PLAY_MODE_PRACTICE, 0.0f, false},
        ModeTouch{"a saved choice the strip does not offer", PLAY_MODE_DEMO, true, {{0, kRow}, {0, kRow}}, {},
                  PLAY_MODE_PRACTICE, 0.0f, false}),
    [](const ::testing::TestParamInfo<ModeTouch>& info) {
        std::string name = info.param.label;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(TitleMenuScene, ATouchBetweenThePicturesCatchesTheGlidingStrip)
{
    ModeChoices owner;
    GameModeMenu strip(&owner);
    Finger down = At({10, kRow}, 1);
    strip.ProcessFinger1(&down);
    Finger up = At({10, kRow}, 2);
    strip.ProcessFinger1(&up);
    Tick(5);
    ASSERT_NE(strip.snapTweenId, 0);
    const float caught = strip.stripOffset;
    ASSERT_LT(caught, -1.0f);
    ASSERT_GT(caught, -10.0f);
    // Half way between practice and story: no picture there.
    Finger grab = At({caught + 5.5f, kRow}, 1);
    strip.ProcessFinger1(&grab);
    EXPECT_EQ(strip.snapTweenId, 0) << "the glide is stopped, its id cleared";
    EXPECT_TRUE(strip.dragging) << "no threshold for a moving strip";
    Tick(10);
    EXPECT_FLOAT_EQ(strip.stripOffset, caught);
    Finger move = At({caught + 6.5f, kRow}, 0);
    strip.ProcessFinger1(&move);
    EXPECT_NEAR(strip.stripOffset, caught + 1.0f, 1e-4f);
}

// --- the strip of story levels ---

class MapChoices : public GameMapMenuDelegate {
public:
    void DidSelectMap(SceneMapEnum map) override { maps.push_back(map); }
    void DidScrollMap(float fraction) override { scrolls.push_back(fraction); }
    std::vector<SceneMapEnum> maps;
    std::vector<float> scrolls;
};

struct LockCase {
    const char* label;
    std::vector<int> scores;
    std::vector<int> open;  // every other level is locked
    int current;            // where the story opens
};

class MapLocks : public TitleMenuScene, public ::testing::WithParamInterface<LockCase> {};

TEST_P(MapLocks, ALevelIsOpenOnceTheOneBeforeItIsWon)
{
    const LockCase c = GetParam();
    context->setting->storyModeScores = c.scores;
    MapChoices owner;
    GameMapMenu strip(&owner);
    ASSERT_EQ(strip.items.size(), 40u);
    strip.SetPlayMode(PLAY_MODE_STORY, false);
    for (GameMapItem* item : strip.items) {
        const bool open = std::find(c.open.begin(), c.open.end(), item->index) != c.open.end();
        EXPECT_EQ(item->IsLocked(), !open) << "level " << item->index;
    }
    EXPECT_EQ(strip.currentItem->index, c.current);
    EXPECT_NEAR(strip.currentItem->mapPicture->position.x, 0.0f, 1e-3f);
    ASSERT_FALSE(owner.maps.empty());
    EXPECT_EQ(owner.maps.back(), strip.currentItem->map);
    EXPECT_NEAR(owner.scrolls.back(), c.current / 39.0f, 1e-4f);
    // Outside the story nothing is locked.
    strip.SetPlayMode(PLAY_MODE_WAVES, false);
    for (GameMapItem* item : strip.items)
        EXPECT_FALSE(item->IsLocked()) << "level " << item->index;
}

std::vector<int> Levels(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

std::vector<int> Scores(std::vector<int> head)
{
    head.resize(40, 0);
    return head;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MapLocks,
    ::testing::Values(LockCase{"nothing won", Scores({}), {0}, 0},
                      LockCase{"the first won without a star", Scores({1}), {0, 1}, 1},
                      LockCase{"a whole cycle won", Scores(std::vector<int>(8, 3)), Levels(0, 8), 8},
                      LockCase{"a level won after a gap", Scores({2, 0, 4}), {0, 1, 3}, 3},
                      // Everything won: the story opens on the same map in the last cycle.
                      LockCase{"every level won", std::vector<int>(40, 4), Levels(0, 39), 32}),
    [](const ::testing::TestParamInfo<LockCase>& info) {
        std::string name = info.param.label;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(TitleMenuScene, TouchingALockedLevelGlidesBackToTheLastOpenOne)
{
    Won(0);
    MapChoices owner;
    GameMapMenu strip(&owner);
    strip.SetPlayMode(PLAY_MODE_STORY, false);
    ASSERT_EQ(strip.currentItem->index, 0);
    // Level 1 stands 19.8 to the right, locked.
    const b2Vec2 level1(GameMapMenu::kItemGap, GameMapMenu::kRowY);
    Finger down = At(level1, 1);
    strip.Finger1TouchDown(level1);
    EXPECT_EQ(strip.candidateItem, strip.items[1]);
    strip.Finger1TouchUp(level1);
    (void)down;
    EXPECT_EQ(strip.currentItem, strip.items[0]);
    EXPECT_EQ(owner.maps.back(), SCENE_MAP_GRASS);
    Tick(static_cast<int>(GameMapMenu::kGlideTime) + 1);
    EXPECT_NEAR(strip.stripOffset, 0.0f, 1e-3f);

    // Open, the same touch chooses it.
    Won(1);
    strip.Finger1TouchDown(level1);
    strip.Finger1TouchUp(level1);
    EXPECT_EQ(strip.currentItem, strip.items[1]);
    EXPECT_EQ(owner.maps.back(), SCENE_MAP_GATE);
    Tick(static_cast<int>(GameMapMenu::kGlideTime) + 1);
    EXPECT_NEAR(strip.stripOffset, -GameMapMenu::kItemGap, 1e-3f);
}

TEST_F(TitleMenuScene, LeavingTheStoryKeepsOneCycleInTheWindow)
{
    Won(10);
    MapChoices owner;
    GameMapMenu strip(&owner);
    strip.SetPlayMode(PLAY_MODE_STORY, false);
    ASSERT_EQ(strip.currentItem->index, 10);
    strip.SetPlayMode(PLAY_MODE_METEOR, true);
    EXPECT_EQ(strip.windowFirst, 8);
    EXPECT_EQ(strip.windowLast, 15);
    for (GameMapItem* item : strip.items)
        EXPECT_FLOAT_EQ(item->targetAlpha, item->index >= 8 && item->index <= 15 ? 1.0f : 0.0f) << item->index;
    // A swipe far to the left stops at the window's last item, however far the strip goes.
    strip.Finger1TouchDown({0, GameMapMenu::kRowY});
    strip.Finger1TouchMove({-4, GameMapMenu::kRowY});
    strip.Finger1TouchMove({-204, GameMapMenu::kRowY});
    EXPECT_EQ(strip.candidateItem, strip.items[15]);
    strip.Finger1TouchUp({-204, GameMapMenu::kRowY});
    EXPECT_EQ(owner.maps.back(), SCENE_MAP_CITY);
}

// Back in the story, the cycle of the level it opens on takes the place of the cycle on show,
// so that no picture jumps (the same maps stand in the same places); the level then glides in.
TEST_F(TitleMenuScene, EnteringTheStoryPutsTheOpenCycleWhereTheWindowStood)
{
    Won(10);
    MapChoices owner;
    GameMapMenu strip(&owner);
    strip.SetPlayMode(PLAY_MODE_WAVES, false);
    ASSERT_EQ(strip.windowFirst, 0);
    const b2Vec2 desert(3.0f * GameMapMenu::kItemGap, GameMapMenu::kRowY);
    strip.Finger1TouchDown(desert);
    strip.Finger1TouchUp(desert);
    Tick(static_cast<int>(GameMapMenu::kGlideTime) + 1);
    ASSERT_EQ(strip.currentItem->index, 3);

    strip.SetPlayMode(PLAY_MODE_STORY, true);
    EXPECT_EQ(strip.currentItem->index, 10) << "the last open level";
    EXPECT_NEAR(strip.items[11]->mapPicture->position.x, 0.0f, 1e-3f) << "the desert of the open cycle in the middle";
    EXPECT_EQ(strip.items[11]->map, strip.items[3]->map);
    for (GameMapItem* item : strip.items)
        EXPECT_FLOAT_EQ(item->alpha, item->index >= 8 && item->index <= 15 ? 1.0f : 0.0f) << item->index;
    Tick(static_cast<int>(GameMapMenu::kGlideTime) + 1);
    EXPECT_NEAR(strip.items[10]->mapPicture->position.x, 0.0f, 1e-3f);

    // Out and back in on the open level itself: it stays where it is.
    strip.SetPlayMode(PLAY_MODE_METEOR, true);
    Tick(static_cast<int>(GameMapMenu::kGlideTime) + 1);
    strip.SetPlayMode(PLAY_MODE_STORY, true);
    EXPECT_NEAR(strip.items[10]->mapPicture->position.x, 0.0f, 1e-3f);
}

// A won level opens the next one: it becomes current at once, waits with its lock and flames
// for its map, and once the map is there the lock fades after 30 frames, over 60, with the two
// unlock sounds; then the picture pulses.
TEST_F(TitleMenuScene, AFirstWinOpensTheNextLevelWhenItsMapHasLoaded)
{
    context->setting->selectedGame = PLAY_MODE_STORY;
    Won(0);
    MenuActionDelegate screen;
    GameMenu menu(&screen);
    ASSERT_EQ(menu.mapMenu->currentItem->index, 0);
    Won(1, 2);
    menu.ProcessUpdate();
    GameMapItem* opened = menu.mapMenu->currentItem;
    EXPECT_EQ(opened->index, 1);
    EXPECT_TRUE(opened->willUnlock);
    EXPECT_NE(opened->fireAura, nullptr);
    EXPECT_EQ(context->setting->selectedMap, SCENE_MAP_GATE);
    EXPECT_EQ(SavedFile().selectedMap, SCENE_MAP_GATE) << "saved at once";
    EXPECT_NEAR(menu.progress->storyRatio, 1.0f / 40.0f, 1e-6f);
    Tick(200);
    EXPECT_TRUE(opened->willUnlock) << "waits for its map";
    Forget();
    opened->UnlockIfNeeded();
    const std::vector<std::string> sounds = Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "throw_fire"), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "unlock_map"), sounds.end());
    Tick(30);
    EXPECT_FLOAT_EQ(opened->lockPicture->opacity, 1.0f);
    Tick(30);
    EXPECT_NEAR(opened->lockPicture->opacity, 0.5f, 0.02f);
    Tick(31);
    EXPECT_EQ(opened->unlockTweenId, 0);
    EXPECT_EQ(opened->fireAura, nullptr);
    ASSERT_NE(opened->unlockBlink, nullptr);
    EXPECT_NE(opened->unlockBlink->pulseAction, 0);
    // Nothing new since: the next update changes nothing.
    menu.ProcessUpdate();
    EXPECT_EQ(menu.mapMenu->currentItem, opened);
    // Sliding the menu away ends the pulse.
    menu.Slide(b2Vec2(WORLD_WIDTH, 0.0f), false);
    EXPECT_EQ(opened->unlockBlink, nullptr);
    EXPECT_FALSE(menu.shown);
}

TEST_F(TitleMenuScene, TheRecordsTimeReadsInMinutesAndSeconds)
{
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {9, "00:09"}, {65, "01:05"}, {599, "09:59"}, {600, "10:00"}, {6000, "100:00"}};
    for (const Case& c : cases) {
        char text[32];
        GameMapItem::FormatTime(c.seconds, text, sizeof(text));
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

// --- the belt on the progress bar ---

class BeltDrags : public GameProgressDelegate {
public:
    void DidChangeProcess(float fraction, bool released) override { drags.push_back({fraction, released}); }
    std::vector<std::pair<float, bool>> drags;
};

std::string BeltOf(GameProgress const& bar)
{
    GameImage const* image = bar.beltBlink->sprite->CurrentImage();
    return image != nullptr ? image->name : "";
}

struct RankUp {
    const char* label;
    std::vector<int> before;
    std::vector<int> after;
    float delay;
    const char* oldBelt;
    const char* newBelt;
};

class RankUps : public TitleMenuScene, public ::testing::WithParamInterface<RankUp> {};

// The old belt waits, grows five times and fades in 30 frames; the new one shrinks in from five
// times its width in 30; then "level_up" and the pulse.
TEST_P(RankUps, TheOldBeltGoesAndTheNewOneLands)
{
    const RankUp c = GetParam();
    context->setting->storyModeScores = c.before;
    BeltDrags owner;
    GameProgress bar(&owner);
    bar.Show(false);
    EXPECT_EQ(BeltOf(bar), c.oldBelt);
    EXPECT_FALSE(bar.IsRankUp());
    context->setting->storyModeScores = c.after;
    EXPECT_TRUE(bar.IsRankUp());
    bar.UpdateProgress();
    EXPECT_FALSE(bar.IsRankUp()) << "the rank is taken in at once";
    ASSERT_NE(bar.rankUpTweenId, 0);
    EXPECT_TRUE(bar.IsRankingUp());
    Forget();

    const int wait = static_cast<int>(c.delay);
    Tick(wait);
    EXPECT_EQ(BeltOf(bar), c.oldBelt);
    EXPECT_FLOAT_EQ(bar.beltWidth, GameProgress::kBeltWidth) << "still waiting";
    EXPECT_FLOAT_EQ(bar.beltOpacity, 1.0f);
    Tick(16);
    EXPECT_GT(bar.beltWidth, 3.0f * GameProgress::kBeltWidth) << "growing, eased out";
    EXPECT_LT(bar.beltOpacity, 0.5f);
    Tick(15);
    EXPECT_EQ(bar.rankUpTweenId, 0);
    ASSERT_NE(bar.switchTweenId, 0);
    EXPECT_EQ(BeltOf(bar), c.newBelt);
    EXPECT_NEAR(bar.beltWidth, 5.0f * GameProgress::kBeltWidth, 0.5f);
    EXPECT_LT(bar.beltOpacity, 0.05f);
    Tick(15);
    EXPECT_GT(bar.beltWidth, 4.0f * GameProgress::kBeltWidth) << "shrinking, eased in";
    EXPECT_TRUE(Sounds().empty());
    Tick(16);
    EXPECT_EQ(bar.switchTweenId, 0);
    EXPECT_FLOAT_EQ(bar.beltWidth, GameProgress::kBeltWidth);
    EXPECT_FLOAT_EQ(bar.beltOpacity, 1.0f);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"level_up"});
    EXPECT_NE(bar.beltBlink->pulseAction, 0);
    EXPECT_FALSE(bar.IsRankingUp());
}

std::vector<int> Cycles(int complete, int stars)
{
    std::vector<int> v(40, 0);
    std::fill(v.begin(), v.begin() + 8 * complete, stars + 1);
    return v;
}

std::vector<int> AllButOneStar()
{
    std::vector<int> v(40, 4);
    v[39] = 3;
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RankUps,
    ::testing::Values(RankUp{"the first cycle", Scores(std::vector<int>(7, 1)), Cycles(1, 0), 120.0f,
                             "game_images/achieve/achv_belt0", "game_images/achieve/achv_belt1"},
                      RankUp{"the fourth cycle", Cycles(3, 2), Cycles(4, 2), 120.0f,
                             "game_images/achieve/achv_belt3", "game_images/achieve/achv_belt4"},
                      RankUp{"the last cycle", Cycles(4, 1), Cycles(5, 1), 40.0f, "game_images/achieve/achv_belt4",
                             "game_images/achieve/achv_belt5"},
                      RankUp{"the last star", AllButOneStar(), std::vector<int>(40, 4), 40.0f,
                             "game_images/achieve/achv_belt5", "game_images/achieve/achv_warrior"}),
    [](const ::testing::TestParamInfo<RankUp>& info) {
        std::string name = info.param.label;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(TitleMenuScene, TheBarShowsTheOpenPartAndTheBeltDragsTheStrip)
{
    Won(8);
    BeltDrags owner;
    GameProgress bar(&owner);
    EXPECT_FLOAT_EQ(bar.storyRatio, 0.2f);
    EXPECT_FLOAT_EQ(bar.upperLimit, 8.0f) << "up to the first level not won";
    EXPECT_FLOAT_EQ(bar.slider->value, 8.0f);
    bar.Show(false);
    // The belt is grabbed where the finger holds it and stops at the limit.
    GameInput* input = context->input;
    const b2Vec2 knob = bar.slider->knob->position;
    Finger& f = input->fingers[0];
    f = At(knob + b2Vec2(1.0f, 0.0f), 1);
    bar.slider->ProcessInput(input);
    EXPECT_EQ(f.state, 0) << "taken";
    f = At(knob + b2Vec2(-70.0f * 4.0f / 39.0f + 1.0f, 0.0f), 0);
    f.prevX -= 1.0f;
    bar.slider->ProcessInput(input);
    ASSERT_FALSE(owner.drags.empty());
    EXPECT_NEAR(owner.drags.back().first, 4.0f / 39.0f, 1e-4f);
    EXPECT_FALSE(owner.drags.back().second);
    f = At(knob + b2Vec2(30.0f, 0.0f), 0);
    f.prevX -= 1.0f;
    bar.slider->ProcessInput(input);
    EXPECT_NEAR(bar.slider->value, 8.0f, 1e-4f) << "not beyond the first level not won";
    f = At(knob + b2Vec2(30.0f, 0.0f), 2);
    bar.slider->ProcessInput(input);
    EXPECT_TRUE(owner.drags.back().second);
    EXPECT_NEAR(owner.drags.back().first, 8.0f / 39.0f, 1e-4f);

    Won(0);
    bar.Refresh();
    EXPECT_FLOAT_EQ(bar.upperLimit, 0.0f) << "nothing won: the belt cannot move";
    EXPECT_FLOAT_EQ(bar.slider->value, 0.0f);
}

// A mode chosen and left again before the bar has finished fading: the bar ends as the last
// choice asked, turning back from where it is, and no fade is left running.
TEST_F(TitleMenuScene, TheBarEndsAsTheLastChoiceAskedEvenMidFade)
{
    Won(8);
    context->setting->selectedGame = PLAY_MODE_PRACTICE;
    MenuActionDelegate screen;
    GameMenu menu(&screen);
    GameProgress* bar = menu.progress;
    ASSERT_FALSE(bar->shown);
    const int fade = static_cast<int>(GameProgress::kFadeTime) + 1;

    menu.DidSelectMode(PLAY_MODE_STORY, true);
    Tick(5);
    menu.DidSelectMode(PLAY_MODE_WAVES, true);
    Tick(fade);
    EXPECT_FALSE(bar->shown) << "waves without the story's bar";
    EXPECT_FLOAT_EQ(bar->panelHeight, 0.0f);
    EXPECT_FALSE(bar->IsAnimating());

    menu.DidSelectMode(PLAY_MODE_STORY, true);
    Tick(fade);
    menu.DidSelectMode(PLAY_MODE_SHOOTING, true);
    Tick(5);
    const float midway = bar->panelHeight;
    ASSERT_GT(midway, 0.0f);
    ASSERT_LT(midway, GameProgress::kPanelHeight);
    menu.DidSelectMode(PLAY_MODE_STORY, true);
    EXPECT_NEAR(bar->panelHeight, midway, 1e-5f) << "no jump";
    Tick(fade);
    EXPECT_TRUE(bar->shown) << "the story with its bar";
    EXPECT_FLOAT_EQ(bar->panelAlpha, 1.0f);
    EXPECT_FLOAT_EQ(bar->panelHeight, GameProgress::kPanelHeight);
    EXPECT_FALSE(bar->IsAnimating());
}

// --- tween ids that instant moves leave clear ---

class Requests : public MenuActionDelegate {
public:
    void PlayAction() override { ++plays; }
    void DidSelectMap(SceneMapEnum map) override { maps.push_back(map); }
    int plays = 0;
    std::vector<SceneMapEnum> maps;
};

class TitleMenuInput : public TitleMenuScene {
protected:
    // Finger 0 down and up at the menu-view point p, one frame each, read by the menu.
    void Tap(GameMenu& menu, b2Vec2 p)
    {
        Touch(p, true);
        menu.Update(context->input);
        context->input->ResetInput();
        Touch(p, false);
        menu.Update(context->input);
        context->input->ResetInput();
    }
};

TEST_F(TitleMenuInput, InstantMovesLeaveNoTweenTheMenuWaitsFor)
{
    Requests screen;
    GameMenu menu(&screen);
    const b2Vec2 play = menu.playButton->sprite->position;

    menu.Slide(b2Vec2(0.0f, 0.0f), true);
    ASSERT_NE(menu.slideTweenId, 0);
    Tap(menu, play);
    EXPECT_EQ(screen.plays, 0) << "no input while sliding";
    menu.Slide(b2Vec2(0.0f, 0.0f), false);
    EXPECT_EQ(menu.slideTweenId, 0);
    Tap(menu, play);
    EXPECT_EQ(screen.plays, 1);

    // The belt's rank-up cut short by an instant hide.
    context->setting->selectedGame = PLAY_MODE_STORY;
    menu.DidSelectMode(PLAY_MODE_STORY, false);
    Won(8);
    menu.progress->UpdateProgress();
    ASSERT_TRUE(menu.progress->IsRankingUp());
    Tap(menu, menu.playButton->sprite->position);
    EXPECT_EQ(screen.plays, 1) << "no buttons while the belt ranks up";
    menu.progress->Hide(false);
    EXPECT_FALSE(menu.progress->IsRankingUp());
    EXPECT_EQ(menu.progress->rankUpTweenId, 0);
    Tap(menu, menu.playButton->sprite->position);
    EXPECT_EQ(screen.plays, 2);

    // An unlock stopped before it ran.
    GameMapItem* item = menu.mapMenu->items[3];
    item->WillUnlock();
    item->UnlockIfNeeded();
    ASSERT_NE(item->unlockTweenId, 0);
    item->StopUnlock();
    EXPECT_EQ(item->unlockTweenId, 0);
    Tick(100);
    EXPECT_EQ(item->unlockBlink, nullptr) << "a stopped unlock never pulses";
}

TEST_F(TitleMenuInput, TheDifficultyButtonsAndTheDoubleScoreOffer)
{
    class Speed : public MenuActionDelegate {
    public:
        void SpeedModeAction(SpeedMode mode) override { modes.push_back(mode); }
        void X2ScoreRequest() override { ++videos; }
        std::vector<SpeedMode> modes;
        int videos = 0;
    } screen;
    context->setting->level = 3;
    GameMenu menu(&screen);
    Tap(menu, menu.hardcoreButton->sprite->position + b2Vec2(0.0f, -3.5f));
    EXPECT_EQ(screen.modes, std::vector<SpeedMode>{SPEED_MODE_HARDCORE}) << "the touch reaches 2 units below";
    Tap(menu, menu.normalButton->sprite->position);
    EXPECT_EQ(screen.modes, (std::vector<SpeedMode>{SPEED_MODE_HARDCORE, SPEED_MODE_NORMAL}));
    Tick(40);
    ASSERT_NE(menu.x2ScoreButton, nullptr);
    Tap(menu, menu.x2ScoreButton->sprite->position);
    EXPECT_EQ(screen.videos, 0) << "offered from level 4";
    context->setting->level = 4;
    Tap(menu, menu.x2ScoreButton->sprite->position);
    EXPECT_EQ(screen.videos, 1);
}

// --- the title menu on the main screen, by mouse ---

class TitleMenuOnScreen : public TitleMenuScene {
protected:
    GameMenu* Menu() const { return screen->GetGameMenu(); }
};

TEST_F(TitleMenuOnScreen, AFirstRunPlaysTheTutorialWithTheTitleMenuAway)
{
    Start();
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_TUTORIAL);
    EXPECT_FALSE(Menu()->shown);
    EXPECT_FLOAT_EQ(Menu()->menuAlpha, 0.0f);
    // The tutorial asking for the demo hands over to the story under the title menu.
    screen->SwitchGame(PROCESS_DEMO);
    EXPECT_EQ(context->setting->level, 1);
    EXPECT_EQ(context->setting->selectedGame, PLAY_MODE_STORY);
    EXPECT_EQ(Menu()->modeMenu->currentItem->mode, PLAY_MODE_STORY);
    EXPECT_TRUE(Menu()->shown);
    EXPECT_TRUE(Menu()->progress->shown);
    EXPECT_NE(Menu()->fadeInId, 0);
    Frames(31);
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_DEMO);
    EXPECT_EQ(Menu()->fadeInId, 0);
    EXPECT_FLOAT_EQ(Menu()->menuAlpha, 1.0f);
    EXPECT_EQ(SavedFile().level, 1);
}

TEST_F(TitleMenuOnScreen, TheMouseChoosesAModeAndAMapAndPlays)
{
    WriteSave([](Setting& s) { s.level = 2; });
    Start();
    ASSERT_EQ(screen->GetProcessMode(), PROCESS_DEMO);
    ASSERT_TRUE(Menu()->shown);
    EXPECT_EQ(screen->GetExtendVariable(EXTEND_GAME_MENU), Menu());
    EXPECT_EQ(screen->GetScene()->FilmLevel(), 1.0f) << "the demo under the film cover";
    Frames(20);

    // The waves card, two to the right of the current practice card.
    Tap(b2Vec2(20.0f, GameModeMenu::kRowY));
    Frames(31);
    EXPECT_EQ(context->setting->selectedGame, PLAY_MODE_WAVES);
    // The gate, one to the right on the map strip.
    Tap(b2Vec2(GameMapMenu::kItemGap, GameMapMenu::kRowY));
    EXPECT_EQ(context->setting->selectedMap, SCENE_MAP_GATE);
    EXPECT_EQ(screen->GetScene()->nextMap, SCENE_MAP_GATE);
    // The map is still on its way: play waits.
    Tap(Menu()->playButton->sprite->position);
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_DEMO);
    Frames(90);
    ASSERT_EQ(screen->GetScene()->sceneMap->mapId, SCENE_MAP_GATE);
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_DEMO) << "the demo goes on on the new map";

    Tap(Menu()->playButton->sprite->position);
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_WAVES);
    EXPECT_NE(Menu()->fadeOutId, 0);
    Frames(31);
    EXPECT_FALSE(Menu()->shown);
    EXPECT_EQ(Menu()->fadeOutId, 0);
    EXPECT_EQ(SavedFile().selectedGame, PLAY_MODE_WAVES);
    EXPECT_EQ(SavedFile().selectedMap, SCENE_MAP_GATE);
}

TEST_F(TitleMenuOnScreen, PracticeIsPlayedFromTheMenu)
{
    WriteSave([](Setting& s) { s.level = 2; });
    Start();
    Frames(5);
    Tap(Menu()->playButton->sprite->position);
    EXPECT_EQ(typeid(*screen->GetProcess()), typeid(PracticeGame));
    Frames(31);
    EXPECT_LT(screen->GetScene()->FilmLevel(), 0.01f) << "the film cover is gone";
}

TEST_F(TitleMenuOnScreen, TheDifficultyKeepsEachOnesRecords)
{
    WriteSave([](Setting& s) {
        s.level = 2;
        s.selectedGame = PLAY_MODE_STORY;
        s.storyModeScores = Cycles(1, 1);
        s.storyModeScoresNormal = s.storyModeScores;
        s.gunModeScore = 33;
    });
    Start();
    Frames(5);
    EXPECT_EQ(BeltOf(*Menu()->progress), "game_images/achieve/achv_belt1");
    Tap(Menu()->hardcoreButton->sprite->position);
    Setting* s = context->setting;
    EXPECT_EQ(s->selectedSpeedMode, SPEED_MODE_HARDCORE);
    EXPECT_EQ(s->storyModeScores, std::vector<int>(40, 0));
    EXPECT_EQ(s->gunModeScore, 10);
    EXPECT_EQ(BeltOf(*Menu()->progress), "game_images/achieve/achv_belt0") << "the other records at once";
    EXPECT_EQ(Menu()->mapMenu->currentItem->index, 0);
    Frames(40);
    Tap(Menu()->normalButton->sprite->position);
    EXPECT_EQ(s->storyModeScores, Cycles(1, 1));
    EXPECT_EQ(s->gunModeScore, 33);
    EXPECT_EQ(SavedFile().selectedSpeedMode, SPEED_MODE_NORMAL);
    EXPECT_EQ(Menu()->mapMenu->currentItem->index, 8);
}

}  // namespace
