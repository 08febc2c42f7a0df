// The play flow on its own: a flow over the menus and the battle scene of a started screen, but
// with managers of its own and a stage that notes what it asks of the screen (a mode, the player
// at the start) and a stand-in mode. A table of what each request routes where: the pause, the
// mode asked for, what the mode and the screen hear, and which timer runs; then what each timer
// does when it ends.

#include "screen_scene.h"

#include "app/GameNotification.h"
#include "app/ui/GameActionManager.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/GameProcess.h"
#include "screens/play/MainActionMenu.h"
#include "screens/play/PlayFlow.h"
#include "screens/play/RevengeMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A mode that notes what the flow asks of it.
class StandInMode : public GameProcess {
public:
    explicit StandInMode(std::vector<std::string>* log) : log(log) {}
    bool IsPausable() override { return pausable; }
    int GetLifeCount() override { return lives; }
    void GameOver() override { log->push_back("game over"); }
    void DoRevenge() override { log->push_back("revive"); }

    bool pausable = true;
    int lives = 0;

private:
    std::vector<std::string>* log;
};

class PlayFlowComponent : public screentest::ScreenScene {
protected:
    void SetUp() override
    {
        screentest::ScreenScene::SetUp();
        if (HasFatalFailure())
            return;
        WriteSave([](Setting& s) { s.level = 2; });
        StartOnArena();
        // The screen's own flow must not pause anything behind this one's back.
        context->paused = false;
        screen->GetPhysics()->enabled = true;
    }
    void TearDown() override
    {
        flow.reset();
        screenManager.reset();
        pauseProof.reset();
        context->paused = false;
        screentest::ScreenScene::TearDown();
    }
    // A new flow whose running mode is `running` and whose requests of the screen are noted.
    void NewFlow(ProcessMode running)
    {
        flow.reset();
        screenManager = std::make_unique<GameActionManager>();
        pauseProof = std::make_unique<GameActionManager>();
        pauseProof->runWhilePaused = true;
        log.clear();
        PlayFlow::Stage stage;
        stage.setting = context->setting;
        stage.screenManager = screenManager.get();
        stage.pauseProof = pauseProof.get();
        stage.titleMenu = screen->GetGameMenu();
        stage.actionBar = screen->GetActionMenu();
        stage.revengeMenu = screen->GetRevengeMenu();
        stage.scene = screen->GetScene();
        stage.physics = screen->GetPhysics();
        stage.process = [this] { return &mode; };
        stage.runningMode = [running] { return running; };
        stage.switchGame = [this](ProcessMode m) { log.push_back("switch to " + std::to_string(m)); };
        stage.placePlayerAtStart = [this] { log.push_back("player at start"); };
        flow = std::make_unique<PlayFlow>(stage);
        flow->Init();
    }
    // Ticks of the managers alone: the flow's timers and the menus' tweens.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            GameActionManager::Process();
    }
    bool Paused() const { return context->paused || !screen->GetPhysics()->enabled; }

    std::vector<std::string> log;
    StandInMode mode{&log};
    std::unique_ptr<GameActionManager> screenManager;
    std::unique_ptr<GameActionManager> pauseProof;
    std::unique_ptr<PlayFlow> flow;
};

std::string Words(std::vector<std::string> const& log)
{
    std::string all;
    for (std::string const& word : log)
        all += (all.empty() ? "" : ", ") + word;
    return all;
}

TEST_F(PlayFlowComponent, EachRequestRoutesToThePauseTheModeAskedForAndTheScreen)
{
    enum Timer { kNone, kResume, kBackToTitle, kPlayButton };
    struct Case {
        const char* what;
        ProcessMode running;
        bool pausable;
        int lives;
        std::function<void(PlayFlow&)> before;
        std::function<void(PlayFlow&)> request;
        bool paused;
        int asked;  // the mode asked for, -1 for none
        const char* heard;
        Timer timer;
    } const cases[] = {
        {"pause", PROCESS_WAVES, true, 0, {}, [](PlayFlow& f) { f.PauseAction(); }, true, -1, "", kNone},
        {"a mode that cannot pause", PROCESS_WAVES, false, 0, {}, [](PlayFlow& f) { f.PauseAction(); }, false, -1,
         "", kNone},
        {"resume waits", PROCESS_WAVES, true, 0, [](PlayFlow& f) { f.PauseAction(); },
         [](PlayFlow& f) { f.ResumeAction(); }, true, -1, "", kResume},
        {"play again", PROCESS_WAVES, true, 0, [](PlayFlow& f) { f.PauseAction(); },
         [](PlayFlow& f) { f.RestartAction(); }, false, PROCESS_WAVES, "player at start", kNone},
        {"the title menu", PROCESS_STORY, true, 0, [](PlayFlow& f) { f.PauseAction(); },
         [](PlayFlow& f) { f.GameMenuAction(); }, true, -1, "switch to 0", kResume},
        {"a revenge offer with lives", PROCESS_WAVES, true, 2, {}, [](PlayFlow& f) { f.OfferRevenge(); }, true, -1,
         "", kNone},
        {"a revenge offer without lives gives up", PROCESS_WAVES, true, 0, {},
         [](PlayFlow& f) { f.OfferRevenge(); }, false, -1, "game over", kBackToTitle},
        {"give up", PROCESS_WAVES, true, 2, [](PlayFlow& f) { f.OfferRevenge(); },
         [](PlayFlow& f) { f.GiveUpAction(); }, false, -1, "game over", kBackToTitle},
        {"a paid revival", PROCESS_WAVES, true, 2, [](PlayFlow& f) { f.OfferRevenge(); },
         [](PlayFlow& f) { f.DoRevenge(); }, false, -1, "revive", kPlayButton},
        {"slow motion", PROCESS_WAVES, true, 0, {},
         [](PlayFlow& f) {
             float frames = 90.0f;
             EXPECT_TRUE(f.Notify(NOTIFICATION_SLOW_MOTION, &frames));
         },
         false, -1, "", kPlayButton},
        {"a map loaded under the demo on its way", PROCESS_STORY, true, 0,
         [](PlayFlow& f) { f.SetPendingMode(PROCESS_DEMO); }, [](PlayFlow& f) { f.MapLoaded(); }, false,
         PROCESS_DEMO, "", kNone},
        {"a map loaded in a fight", PROCESS_STORY, true, 0, [](PlayFlow& f) { f.SetPendingMode(PROCESS_STORY); },
         [](PlayFlow& f) { f.MapLoaded(); }, false, -1, "", kNone},
    };
    for (Case const& c : cases) {
        NewFlow(c.running);
        mode.pausable = c.pausable;
        mode.lives = c.lives;
        if (c.before)
            c.before(*flow);
        log.clear();
        c.request(*flow);
        EXPECT_EQ(Paused(), c.paused) << c.what;
        const ProcessMode pending = flow->GetPendingMode();
        EXPECT_EQ(flow->TakeModeRequest() ? static_cast<int>(pending) : -1, c.asked) << c.what;
        EXPECT_EQ(Words(log), c.heard) << c.what;
        EXPECT_EQ(flow->GetResumeTimer() != 0, c.timer == kResume) << c.what;
        EXPECT_EQ(flow->GetBackToTitleTimer() != 0, c.timer == kBackToTitle) << c.what;
        EXPECT_EQ(flow->GetPlayButtonTimer() != 0, c.timer == kPlayButton) << c.what;
        context->paused = false;
        screen->GetPhysics()->enabled = true;
    }
}

TEST_F(PlayFlowComponent, EachTimerEndsInWhatItWasStartedFor)
{
    MainActionMenu* bar = screen->GetActionMenu();

    // Resume: the fight goes on a second after the overlay closed, not before.
    NewFlow(PROCESS_WAVES);
    flow->PauseAction();
    flow->ResumeAction();
    Ticks(static_cast<int>(PlayFlow::kResumeDelay) - 2);
    EXPECT_TRUE(Paused());
    Ticks(3);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(flow->GetResumeTimer(), 0);

    // Giving up: the overlay of the finished fight, without its tap to resume, and only after
    // the wait.
    NewFlow(PROCESS_WAVES);
    bar->shown = false;
    bar->tapToResume = true;
    flow->GiveUpAction();
    Ticks(static_cast<int>(PlayFlow::kBackToTitleDelay) - 2);
    EXPECT_FALSE(bar->shown);
    Ticks(3);
    EXPECT_TRUE(bar->shown);
    EXPECT_FALSE(bar->tapToResume);
    EXPECT_EQ(flow->GetBackToTitleTimer(), 0);

    // Slow motion: the pause button away for its length; going to the title menu calls its
    // return off.
    NewFlow(PROCESS_WAVES);
    float frames = 40.0f;
    flow->Notify(NOTIFICATION_SLOW_MOTION, &frames);
    flow->GameMenuAction();
    EXPECT_EQ(flow->GetPlayButtonTimer(), 0);
    EXPECT_FALSE(flow->Notify(NOTIFICATION_ENTER_BACKGROUND, nullptr));
}

}  // namespace
