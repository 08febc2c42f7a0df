// The play flow of the main screen: every action of the action bar, the title menu and the
// revenge menu from each state it can be taken in; the pause's wait before the fight goes on;
// the action bar's tweens that an instant move must not leave behind; the next story level and
// the way back to the title menu; the end of the tutorial; and a whole round driven through the
// input record as the game loop reads a mouse.

#include "screen_scene.h"

#include "app/GameNotification.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/GameProcess.h"
#include "modes/StoryGame.h"
#include "modes/shared/LostView.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "screens/title/GameMapItem.h"
#include "screens/title/GameMapMenu.h"
#include "screens/title/GameMenu.h"
#include "screens/title/GameModeItem.h"
#include "screens/title/GameModeMenu.h"
#include "screens/title/GameProgress.h"
#include "screens/LaunchChoice.h"
#include "screens/play/MainActionMenu.h"
#include "screens/play/PlayFlow.h"
#include "screens/MenuSupport.h"
#include "screens/settings/RateView.h"
#include "screens/play/RevengeMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the modes the screen built were asked, over all of them.
struct FlowLog {
    std::vector<ProcessMode> built;
    int gameOvers = 0;
    int revenges = 0;
    // What the modes built from now on answer.
    bool pausable = true;
    int lives = 2;
};

class FlowMode : public GameProcess {
public:
    FlowMode(FlowLog* log, ProcessMode mode) : log(log), mode(mode) {}
    bool IsPausable() override { return log->pausable; }
    int GetLifeCount() override { return log->lives; }
    void GameOver() override { ++log->gameOvers; }
    void DoRevenge() override { ++log->revenges; }
    void InitProcess() override { log->built.push_back(mode); }

private:
    FlowLog* log;
    ProcessMode mode;
};

// The main screen on the practice arena (every map is the arena, loaded in 30 frames), starting
// in the demo under the title menu, with modes that only note what they are asked.
class FlowScreen : public screentest::ArenaOnlyScreen {
public:
    FlowLog log;

protected:
    ProcessMode FirstProcessMode() const override { return PROCESS_DEMO; }
    GameProcess* BuildProcess(ProcessMode mode) override { return new FlowMode(&log, mode); }
};

class PlayFlowScene : public screentest::ScreenScene {
protected:
    // The screen over a save of a returning player, changed by `edit`.
    template <class Edit>
    void StartFlow(Edit const& edit)
    {
        WriteSave([&](Setting& s) {
            s.level = 2;
            edit(s);
        });
        flow = new FlowScreen();
        screen.reset(flow);
        screen->StartScreen();
        Frames(5);
    }
    void StartFlow()
    {
        StartFlow([](Setting&) {});
    }

    static b2Vec2 At(GameButton const* button) { return button->sprite->position; }

    MainActionMenu* Bar() const { return screen->GetActionMenu(); }
    GameMenu* Title() const { return screen->GetGameMenu(); }
    GameMapMenu* Strip() const { return Title()->mapMenu; }
    bool Paused() const { return context->paused; }
    bool PhysicsRuns() const { return screen->GetPhysics()->enabled; }
    float Film() const { return screen->GetScene()->FilmLevel(); }
    bool MapLoaded() const
    {
        BattleScene* scene = screen->GetScene();
        return scene->sceneMap != nullptr && scene->sceneMap->mapId == scene->nextMap;
    }
    int Builds() const { return static_cast<int>(flow->log.built.size()); }
    void FramesUntilLoaded()
    {
        for (int i = 0; i < 200 && !MapLoaded(); ++i)
            Frame();
        ASSERT_TRUE(MapLoaded());
    }

    FlowScreen* flow = nullptr;
};

// --- every action from every state it can be taken in ---

enum class State {
    Title,       // the demo under the title menu
    Playing,     // a fight with the pause button
    Stubborn,    // a fight of a mode that may not be paused
    Paused,      // the pause overlay over the fight
    WonReplay,   // a story level won again: the next button, the records as the bar shows them
    WonFirst,    // a story level won for the first time: the records ahead of the bar
    WonLast,     // the last of the 40 levels won again
    WonRankUp,   // won again, with a belt waiting to be given
    Offered,     // the revenge menu over the lost fight
    NoLives,     // the revenge offer with no life left
    GivenUp,     // the pause overlay after giving up
};

enum class Act {
    Play,
    SelectMap,
    Pause,
    Resume,
    Restart,
    Menu,
    Next,
    Offer,
    GiveUp,
    Revenge,
};

struct Outcome {
    ProcessMode mode;
    int builds;  // modes built by the action and what follows it
    bool paused;
    float overlay;      // the pause overlay's opacity
    float pause;        // the pause button's opacity
    bool barShown;
    bool tapToResume;
    bool titleShown;
    float film;         // the film cover's level
    bool revengeShown;
};

struct FlowCase {
    const char* label;
    State state;
    Act act;
    int settle;  // frames after the action before the outcome is read
    Outcome out;
};

class PlayFlow : public PlayFlowScene, public ::testing::WithParamInterface<FlowCase> {
protected:
    // A story fight started from the title menu on level `level` of the strip.
    void StoryOn(int level)
    {
        Strip()->Sync(static_cast<float>(level) / 39.0f, true);
        Frames(70);
        ASSERT_TRUE(MapLoaded());
        ASSERT_EQ(Strip()->currentItem->index, level);
        screen->PlayAction();
        Frames(40);
        ASSERT_EQ(screen->GetProcessMode(), PROCESS_STORY);
    }
    void Reach(State state)
    {
        switch (state) {
        case State::Title: StartFlow([](Setting& s) { s.selectedGame = PLAY_MODE_WAVES; }); break;
        case State::Playing:
        case State::Stubborn:
            StartFlow([](Setting& s) { s.selectedGame = PLAY_MODE_WAVES; });
            flow->log.pausable = state == State::Playing;
            screen->PlayAction();
            Frames(40);
            break;
        case State::Paused:
            Reach(State::Playing);
            screen->PauseAction();
            Frames(40);
            break;
        case State::WonReplay:
        case State::WonFirst:
        case State::WonRankUp:
            // Five levels won with a star each; level 2 played again.
            StartFlow([](Setting& s) {
                s.selectedGame = PLAY_MODE_STORY;
                s.storyModeScores.assign(40, 0);
                std::fill(s.storyModeScores.begin(), s.storyModeScores.begin() + 5, 2);
            });
            StoryOn(2);
            if (state == State::WonFirst)
                context->setting->storyModeScores[5] = 1;  // the bar is one level behind
            if (state == State::WonRankUp)
                context->setting->storyModeScores[7] = 1;  // the first cycle's last level
            screen->GameEnd();
            Frames(20);
            break;
        case State::WonLast:
            StartFlow([](Setting& s) {
                s.selectedGame = PLAY_MODE_STORY;
                s.storyModeScores.assign(40, 2);
            });
            StoryOn(39);
            screen->GameEnd();
            Frames(20);
            break;
        case State::Offered:
        case State::NoLives:
            Reach(State::Playing);
            flow->log.lives = state == State::Offered ? 2 : 0;
            if (state == State::Offered) {
                screen->GetPlayFlow()->OfferRevenge();
                Frames(40);
            }
            break;
        case State::GivenUp:
            Reach(State::Offered);
            screen->GiveUpAction();
            Frames(160);
            break;
        }
    }
    void Do(Act act)
    {
        switch (act) {
        case Act::Play: screen->PlayAction(); break;
        case Act::SelectMap: screen->DidSelectMap(SCENE_MAP_CAVE); break;
        case Act::Pause: screen->PauseAction(); break;
        case Act::Resume: screen->ResumeAction(); break;
        case Act::Restart: screen->RestartAction(); break;
        case Act::Menu: screen->GameMenuAction(); break;
        case Act::Next: screen->GoNextAction(); break;
        case Act::Offer: screen->GetPlayFlow()->OfferRevenge(); break;
        case Act::GiveUp: screen->GiveUpAction(); break;
        case Act::Revenge: screen->GetPlayFlow()->DoRevenge(); break;
        }
    }
};

TEST_P(PlayFlow, TheActionLeavesTheScreenAsAPlayerExpects)
{
    const FlowCase c = GetParam();
    Reach(c.state);
    ASSERT_FALSE(HasFatalFailure());
    const int before = Builds();
    Do(c.act);
    Frames(c.settle);
    const Outcome& o = c.out;
    EXPECT_EQ(screen->GetProcessMode(), o.mode);
    EXPECT_EQ(Builds() - before, o.builds);
    EXPECT_EQ(Paused(), o.paused);
    EXPECT_EQ(PhysicsRuns(), !o.paused) << "the pause is the paused flag and the physics together";
    EXPECT_NEAR(Bar()->overlayAlpha, o.overlay, 1e-4f);
    EXPECT_NEAR(Bar()->pauseButton->opacity, o.pause, 1e-4f);
    EXPECT_EQ(Bar()->shown, o.barShown);
    EXPECT_EQ(Bar()->tapToResume, o.tapToResume);
    EXPECT_EQ(Title()->shown, o.titleShown);
    EXPECT_NEAR(Title()->menuAlpha, o.titleShown ? 1.0f : 0.0f, 1e-4f);
    EXPECT_NEAR(Film(), o.film, 1e-3f);
    EXPECT_EQ(screen->GetRevengeMenu()->shown, o.revengeShown);
    // Whatever the action, nothing is left running that a menu would wait for for ever.
    EXPECT_EQ(Bar()->fadeInId, 0);
    EXPECT_EQ(Bar()->fadeOutId, 0);
    EXPECT_EQ(Bar()->playTweenId, 0);
    EXPECT_EQ(Bar()->nextTweenId, 0);
    EXPECT_EQ(Bar()->slideTweenId, 0);
    EXPECT_EQ(Title()->fadeInId, 0);
    EXPECT_EQ(Title()->fadeOutId, 0);
    EXPECT_FALSE(screen->GetPlayFlow()->IsGoingNext());
}

constexpr ProcessMode kDemo = PROCESS_DEMO;
constexpr ProcessMode kWaves = PROCESS_WAVES;
constexpr ProcessMode kStory = PROCESS_STORY;

INSTANTIATE_TEST_SUITE_P(
    Table, PlayFlow,
    ::testing::Values(
        // label, state, action, settle, {mode, builds, paused, overlay, pause, bar, tap, title, film, revenge}
        FlowCase{"play from the title menu", State::Title, Act::Play, 40,
                 {kWaves, 1, false, 0, 1, true, true, false, 0, false}},
        FlowCase{"another map behind the title menu", State::Title, Act::SelectMap, 80,
                 {kDemo, 1, false, 0, 0, false, true, true, 1, false}},
        FlowCase{"pause a fight", State::Playing, Act::Pause, 40,
                 {kWaves, 0, true, 1, 0, true, true, false, 1, false}},
        FlowCase{"pause a fight that cannot wait", State::Stubborn, Act::Pause, 40,
                 {kWaves, 0, false, 1, 0, true, true, false, 1, false}},
        FlowCase{"resume", State::Paused, Act::Resume, 70, {kWaves, 0, false, 0, 1, true, true, false, 0, false}},
        FlowCase{"play again from the pause", State::Paused, Act::Restart, 40,
                 {kWaves, 1, false, 0, 1, true, true, false, 0, false}},
        FlowCase{"the title menu from the pause", State::Paused, Act::Menu, 40,
                 {kDemo, 1, false, 0, 0, false, true, true, 1, false}},
        FlowCase{"pause a won level", State::WonReplay, Act::Pause, 40,
                 {kStory, 0, true, 1, 0, true, true, false, 1, false}},
        FlowCase{"next after a level won again", State::WonReplay, Act::Next, 90,
                 {kStory, 1, false, 0, 1, true, true, false, 0, false}},
        // The bar goes with the overlay; its pause button waits for the next play.
        FlowCase{"next after a first win", State::WonFirst, Act::Next, 80,
                 {kDemo, 1, false, 0, 1, false, true, true, 1, false}},
        FlowCase{"next after the last level", State::WonLast, Act::Next, 40,
                 {kDemo, 1, false, 0, 1, false, true, true, 1, false}},
        FlowCase{"next with a belt waiting", State::WonRankUp, Act::Next, 40,
                 {kDemo, 1, false, 0, 1, false, true, true, 1, false}},
        FlowCase{"the revenge offer", State::Playing, Act::Offer, 40,
                 {kWaves, 0, true, 0, 1, true, true, false, 0, true}},
        FlowCase{"the revenge offer without lives", State::NoLives, Act::Offer, 160,
                 {kWaves, 0, false, 1, 1, true, false, false, 1, false}},
        FlowCase{"give up", State::Offered, Act::GiveUp, 160,
                 {kWaves, 0, false, 1, 1, true, false, false, 1, false}},
        FlowCase{"revenge", State::Offered, Act::Revenge, 540,
                 {kWaves, 0, false, 0, 1, true, true, false, 0, false}},
        FlowCase{"play again after giving up", State::GivenUp, Act::Restart, 40,
                 {kWaves, 1, false, 0, 1, true, true, false, 0, false}},
        FlowCase{"the title menu after giving up", State::GivenUp, Act::Menu, 40,
                 {kDemo, 1, false, 0, 1, false, true, true, 1, false}}),
    [](const ::testing::TestParamInfo<FlowCase>& info) {
        std::string name = info.param.label;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// --- the pause's wait ---

TEST_F(PlayFlowScene, AFightGoesOnAWholeSecondAfterThePauseAndAPauseInBetweenCallsItOff)
{
    StartFlow([](Setting& s) { s.selectedGame = PLAY_MODE_WAVES; });
    screen->PlayAction();
    Frames(40);
    screen->PauseAction();
    ASSERT_TRUE(Paused());
    EXPECT_EQ(SavedFile().selectedGame, PLAY_MODE_WAVES) << "saved at the pause";
    Frames(40);
    screen->ResumeAction();
    EXPECT_NE(screen->GetPlayFlow()->GetResumeTimer(), 0);
    Frames(30);
    EXPECT_TRUE(Paused());
    screen->PauseAction();
    EXPECT_EQ(screen->GetPlayFlow()->GetResumeTimer(), 0) << "the pending resume is called off";
    Frames(100);
    EXPECT_TRUE(Paused()) << "paused until the next resume";
    screen->ResumeAction();
    Frames(60);
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(PhysicsRuns());
    Frame();
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(PhysicsRuns());
    EXPECT_EQ(screen->GetPlayFlow()->GetResumeTimer(), 0);

    // Back to the title menu: the demo goes on at once.
    screen->PauseAction();
    Frames(40);
    screen->GameMenuAction();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(screen->GetPlayFlow()->GetResumeTimer(), 0);
}

TEST_F(PlayFlowScene, SlowMotionTakesThePauseButtonAwayForItsLengthButNotOverTheTitleMenu)
{
    StartFlow([](Setting& s) { s.selectedGame = PLAY_MODE_WAVES; });
    screen->PlayAction();
    Frames(40);
    float frames = 120.0f;
    context->notification->PostNotification(NOTIFICATION_SLOW_MOTION, &frames);
    Frames(40);
    EXPECT_NEAR(Bar()->pauseButton->opacity, 0.0f, 1e-4f);
    EXPECT_NE(screen->GetPlayFlow()->GetPlayButtonTimer(), 0);
    // A second one while it lasts starts the wait again.
    frames = 200.0f;
    context->notification->PostNotification(NOTIFICATION_SLOW_MOTION, &frames);
    Frames(150);
    EXPECT_NEAR(Bar()->pauseButton->opacity, 0.0f, 1e-4f);
    Frames(90);
    EXPECT_EQ(screen->GetPlayFlow()->GetPlayButtonTimer(), 0);
    EXPECT_NEAR(Bar()->pauseButton->opacity, 1.0f, 1e-4f);

    // Gone to the title menu while it lasts: the bar stays away.
    context->notification->PostNotification(NOTIFICATION_SLOW_MOTION, &frames);
    Frames(40);
    screen->GameMenuAction();
    EXPECT_EQ(screen->GetPlayFlow()->GetPlayButtonTimer(), 0);
    Frames(250);
    EXPECT_FALSE(Bar()->shown);
    EXPECT_TRUE(Title()->shown);
}

// --- tweens an instant move must not leave behind ---

TEST_F(PlayFlowScene, AnInstantShowOrHideNeverLeavesThePauseButtonDead)
{
    StartFlow([](Setting& s) { s.selectedGame = PLAY_MODE_WAVES; });
    screen->PlayAction();
    Frames(5);
    MainActionMenu* bar = Bar();
    // Each pair: a tween started, then cut short by the same move at once.
    struct Cut {
        const char* label;
        void (MainActionMenu::*animated)(bool);
        void (MainActionMenu::*instant)(bool);
    };
    for (Cut const& c : {Cut{"fade in, shown at once", &MainActionMenu::ShowPlayAction, &MainActionMenu::ShowPlayAction},
                         Cut{"fade out, shown at once", &MainActionMenu::HidePlayAction, &MainActionMenu::ShowPlayAction},
                         Cut{"next out, back at once", &MainActionMenu::ShowNextButton, &MainActionMenu::HideNextButton},
                         Cut{"side buttons, at once", &MainActionMenu::HideSideButton, &MainActionMenu::ShowSideButton}}) {
        Frames(40);
        (bar->*c.animated)(true);
        Frame();
        (bar->*c.instant)(false);
        bar->ShowPlayAction(false);
        EXPECT_EQ(bar->playTweenId, 0) << c.label;
        EXPECT_EQ(bar->sideTweenId, 0) << c.label;
        EXPECT_EQ(bar->nextTweenId, 0) << c.label;
        Tap(At(bar->pauseButton));
        EXPECT_TRUE(Paused()) << c.label << ": the pause button answers at once";
        screen->RestartAction();
        Frames(2);
    }

    // The overlay faded in while its fade-out still runs: the fade-out is stopped, not left
    // to be waited for.
    Frames(40);
    screen->PauseAction();
    Frames(40);
    screen->ResumeAction();
    Frames(5);
    screen->PauseAction();
    EXPECT_EQ(bar->fadeOutId, 0);
    Frames(31);
    EXPECT_NEAR(bar->overlayAlpha, 1.0f, 1e-4f);
    EXPECT_EQ(bar->fadeInId, 0);
    Tap(b2Vec2(-8.0f, 8.0f));
    EXPECT_NE(screen->GetPlayFlow()->GetResumeTimer(), 0) << "a tap on the overlay resumes";
}

// --- the next story level and the way back to the title menu ---

class StoryFlow : public PlayFlowScene {
protected:
    // The real main screen and story on the real maps, from the title menu.
    void StartStory(std::vector<int> scores)
    {
        WriteSave([&](Setting& s) {
            s.level = 2;
            s.rateCode = RateView::kRated;
            s.selectedGame = PLAY_MODE_STORY;
            s.storyModeScores = scores;
            s.storyModeScoresNormal = scores;
        });
        Start();
        Frames(5);
    }
    StoryGame* Story() const { return dynamic_cast<StoryGame*>(screen->GetProcess()); }
};

TEST_F(StoryFlow, NextPlaysTheFollowingLevelOfItsCycleAndRecordsIt)
{
    // The whole first cycle and the second's first level won; the strip opens on level 9.
    std::vector<int> scores(40, 0);
    std::fill(scores.begin(), scores.begin() + 9, 2);
    StartStory(scores);
    ASSERT_EQ(Strip()->currentItem->index, 9);
    FramesUntilLoaded();
    screen->PlayAction();
    Frame();
    ASSERT_NE(Story(), nullptr);
    EXPECT_EQ(Story()->stage, 2) << "the level's cycle, counted from 1";
    EXPECT_EQ(Story()->MapItem(), 9);

    // Level 9 won again (its record as the bar knows it): next moves the strip on by one.
    screen->GameEnd();
    Frames(15);
    EXPECT_NEAR(Bar()->nextButton->opacity, 1.0f, 1e-4f);
    const SceneMapEnum nextMap = Strip()->items[10]->map;
    screen->GoNextAction();
    EXPECT_EQ(Strip()->currentItem->index, 10);
    EXPECT_NEAR(Strip()->currentItem->mapPicture->position.x, 0.0f, 1e-3f) << "in the middle of the strip";
    EXPECT_EQ(screen->GetScene()->nextMap, nextMap);
    EXPECT_TRUE(screen->GetPlayFlow()->IsGoingNext());
    FramesUntilLoaded();
    Frame();
    EXPECT_FALSE(screen->GetPlayFlow()->IsGoingNext());
    ASSERT_NE(Story(), nullptr);
    EXPECT_EQ(Story()->MapItem(), 10) << "the next level, recorded where the strip stands";
    Frames(40);
    EXPECT_NEAR(Bar()->pauseButton->opacity, 1.0f, 1e-4f);
    EXPECT_NEAR(Bar()->nextButton->opacity, 0.0f, 1e-4f);
    EXPECT_LT(Film(), 0.01f);
}

TEST_F(StoryFlow, AFirstWinGoesBackToTheTitleMenuWithTheNewLevelOpened)
{
    std::vector<int> scores(40, 0);
    std::fill(scores.begin(), scores.begin() + 2, 2);
    StartStory(scores);
    ASSERT_EQ(Strip()->currentItem->index, 2);
    FramesUntilLoaded();
    screen->PlayAction();
    Frames(40);
    // The story writes level 2's first win.
    context->setting->storyModeScores[2] = 3;
    screen->GameEnd();
    Frames(15);
    screen->GoNextAction();
    EXPECT_TRUE(Title()->shown);
    EXPECT_FALSE(Bar()->shown);
    EXPECT_EQ(Strip()->currentItem->index, 3) << "the level just opened";
    EXPECT_TRUE(Strip()->currentItem->willUnlock);
    EXPECT_EQ(SavedFile().selectedMap, Strip()->currentItem->map);
    EXPECT_NEAR(Title()->progress->storyRatio, 3.0f / 40.0f, 1e-5f);
    // The map of the opened level comes first; the demo then starts on it.
    FramesUntilLoaded();
    Frames(40);
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_DEMO);
    EXPECT_NEAR(Title()->menuAlpha, 1.0f, 1e-4f);
    EXPECT_NEAR(Film(), 1.0f, 1e-3f) << "the demo under the film cover";
}

// --- the end of the tutorial ---

struct HandOver {
    const char* label;
    int level;        // saved before the tutorial
    int levelAfter;
    int selectedAfter;
    bool savedAtOnce;
};

class TutorialHandOver : public PlayFlowScene, public ::testing::WithParamInterface<HandOver> {};

TEST_P(TutorialHandOver, TheTitleMenuComesOnTheStoryAndPlayStartsIt)
{
    const HandOver c = GetParam();
    WriteSave([&](Setting& s) {
        s.level = c.level;
        s.selectedGame = PLAY_MODE_WAVES;
    });
    LAUNCH_CHOICE.mode = PROCESS_TUTORIAL;
    Start();
    LAUNCH_CHOICE = LaunchChoice();
    ASSERT_EQ(screen->GetProcessMode(), PROCESS_TUTORIAL);
    Frames(40);
    ASSERT_TRUE(Bar()->shown) << "the tutorial is played with the action bar";

    // The tutorial asks for the demo when it is over.
    screen->SwitchGame(PROCESS_DEMO);
    EXPECT_EQ(context->setting->level, c.levelAfter);
    EXPECT_EQ(context->setting->selectedGame, c.selectedAfter);
    EXPECT_EQ(SavedFile().level, c.savedAtOnce ? c.levelAfter : c.level);
    EXPECT_EQ(SavedFile().selectedGame, c.savedAtOnce ? PLAY_MODE_STORY : PLAY_MODE_WAVES);
    EXPECT_EQ(Title()->modeMenu->currentItem->mode, c.selectedAfter);
    EXPECT_TRUE(Title()->shown);
    EXPECT_TRUE(Title()->progress->shown) << "the story's bar";
    Frames(40);
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_DEMO);
    EXPECT_NEAR(Title()->menuAlpha, 1.0f, 1e-4f);
    EXPECT_NEAR(Bar()->pauseButton->opacity, 0.0f, 1e-4f) << "no pause button under the title menu";
    EXPECT_NEAR(Film(), 1.0f, 1e-3f);

    // Play starts the story on the level the strip shows.
    FramesUntilLoaded();
    Tap(At(Title()->playButton));
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_STORY);
    Frames(40);
    EXPECT_NEAR(Bar()->pauseButton->opacity, 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, TutorialHandOver,
                         ::testing::Values(HandOver{"a new player", 0, 1, PLAY_MODE_STORY, true},
                                           HandOver{"a returning player", 3, 3, PLAY_MODE_STORY, false}),
                         [](const ::testing::TestParamInfo<HandOver>& info) {
                             std::string name = info.param.label;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// --- a whole round by mouse ---

TEST_F(StoryFlow, ARoundByMouseFromTheTitleMenuThroughAPauseAndAWinBackToIt)
{
    std::vector<int> scores(40, 0);
    scores[0] = 2;
    StartStory(scores);
    FramesUntilLoaded();
    const int level = Strip()->currentItem->index;
    ASSERT_EQ(level, 1);

    Tap(At(Title()->playButton));
    ASSERT_EQ(screen->GetProcessMode(), PROCESS_STORY);
    Frames(200);
    StoryGame* story = Story();
    ASSERT_NE(story, nullptr);
    EXPECT_FALSE(Title()->shown);
    EXPECT_NEAR(Bar()->pauseButton->opacity, 1.0f, 1e-4f);

    // Pause: the overlay over the frozen fight.
    Tap(At(Bar()->pauseButton));
    EXPECT_TRUE(Paused());
    Frames(31);
    EXPECT_NEAR(Bar()->overlayAlpha, 1.0f, 1e-4f);
    const b2Vec2 head = screen->GetPlayer()->bone->Head()->GetPosition();
    Frames(20);
    EXPECT_EQ(screen->GetPlayer()->bone->Head()->GetPosition(), head);

    // A tap beside the overlay's buttons: the fight goes on a second later.
    Tap(b2Vec2(-8.0f, 8.0f));
    EXPECT_TRUE(Paused());
    Frames(61);
    EXPECT_FALSE(Paused());
    EXPECT_NEAR(Bar()->overlayAlpha, 0.0f, 1e-4f);

    // Every bot beaten: the level is won and the next button comes out.
    ASSERT_EQ(Story(), story);
    story->lostView->lifeCount = 2;
    story->roster.clear();
    story->killCount = story->waveSize - 1;
    for (Ragdoll* fighter : screen->GetWorld()->Ragdolls().ToVector()) {
        if (fighter->type != 2 || !fighter->active)
            continue;
        fighter->bone->SetHealth(0.0f);
        screen->GetProcess()->RagdollBeAttacked(fighter, nullptr, 1000.0f, fighter->GetPosition(), HIT_NORMAL, nullptr);
        fighter->dyingTime = std::min(fighter->dyingTime, 3.0f);
    }
    // The win is celebrated once the world has slowed down, with the next button.
    for (int i = 0; i < 600 && Bar()->nextButton->opacity < 1.0f; ++i)
        Frame();
    ASSERT_TRUE(story->won);
    EXPECT_EQ(context->setting->storyModeScores[static_cast<size_t>(level)], 3) << "two lives left: two stars";
    EXPECT_NEAR(Bar()->nextButton->opacity, 1.0f, 1e-4f);
    EXPECT_NEAR(Bar()->pauseButton->sprite->position.x, -4.0f, 1e-4f) << "the pause button stepped aside";

    // Next after a first win: the title menu, on the level just opened.
    Tap(At(Bar()->nextButton));
    EXPECT_TRUE(Title()->shown);
    EXPECT_EQ(Strip()->currentItem->index, level + 1);
    FramesUntilLoaded();
    Frames(40);
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_DEMO);
    EXPECT_FALSE(Bar()->shown);
    EXPECT_EQ(SavedFile().storyModeScores[static_cast<size_t>(level)], 3);

    // And from the title menu into the opened level, paused, and back by the menu button.
    Tap(At(Title()->playButton));
    ASSERT_EQ(screen->GetProcessMode(), PROCESS_STORY);
    EXPECT_EQ(Story()->MapItem(), level + 1);
    Frames(40);
    Tap(At(Bar()->pauseButton));
    Frames(31);
    Tap(At(Bar()->menuButton));
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_DEMO);
    EXPECT_FALSE(Paused());
    Frames(31);
    EXPECT_TRUE(Title()->shown);
    EXPECT_NEAR(Title()->slideOffset.x, 0.0f, 1e-4f);
    EXPECT_FALSE(Bar()->shown) << "the overlay slid away";
}

}  // namespace
