/*
 * Tests the frame clock of GameContext and the tick of GameManager. The clock tests feed frame
 * times to MeasureFrameTime and check the factor it derives once a second. The tick tests run
 * GameLoopProcess on a manager whose screens write each call into a shared log, so the order of
 * ending, creating, starting, updating, drawing and deleting can be compared line by line. The log
 * and the global context must be in place before the first tick and stay until the manager is
 * deleted, since deleting it deletes its screen too.
 */
#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameManager.h"
#include "app/AdsService.h"
#include "app/GameNotification.h"
#include "app/GameService.h"
#include "app/InterstitialAdsItem.h"
#include "app/graphics/GameCamera.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "platform/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------
// Frame factor

struct FrameRateCase {
    int fps;
    // The expected value is 60 divided by the frame rate, limited to 1: 144 gives 60 / 144 =
    // 0.4166667, while 30 would give 2 and stays at 1.
    float factorAfterFirstSecond;
};

class FrameFactorTest : public ::testing::TestWithParam<FrameRateCase> {};

TEST_P(FrameFactorTest, FirstSecondRunsAtOneThenFollowsTheCountedFrames)
{
    const FrameRateCase c = GetParam();
    GameContext context;
    const float dt = 1.0f / static_cast<float>(c.fps);

    // Stops one frame short of a full second, so the factor still has its starting value of 1 here
    // whatever the frame rate.
    for (int frame = 1; frame < c.fps; ++frame) {
        context.MeasureFrameTime(dt);
        ASSERT_FLOAT_EQ(context.frameFactor, 1.0f) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(context.frameTime, dt);

    // Five whole seconds: the factor must not wander as the fractions carry over.
    for (int second = 1; second <= 5; ++second) {
        // The frames of the first second, apart from its last, were already fed above, so that
        // round adds only the closing frame.
        if (second > 1) {
            for (int frame = 1; frame < c.fps; ++frame)
                context.MeasureFrameTime(dt);
        }
        context.MeasureFrameTime(dt);
        EXPECT_NEAR(context.frameFactor, c.factorAfterFirstSecond, 1e-5f) << "second " << second;
        // The counter starts over when a second closes; frames left in it would inflate the next
        // count and lower the factor.
        EXPECT_EQ(context.frameCounter, 0) << "second " << second;
    }
}

// At 60 frames a second and below the game takes no bigger steps: a slow device plays
// slower. Above it the steps shrink so that a second of play stays a second.
INSTANTIATE_TEST_SUITE_P(FrameRates, FrameFactorTest,
                         ::testing::Values(FrameRateCase{30, 1.0f}, FrameRateCase{60, 1.0f},
                                           FrameRateCase{90, 0.6666667f}, FrameRateCase{120, 0.5f},
                                           FrameRateCase{144, 0.4166667f}),
                         [](const ::testing::TestParamInfo<FrameRateCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique, hence "30fps" and so on.
                             return std::to_string(info.param.fps) + "fps";
                         });

TEST(FrameFactor, ChangesOnlyOnceASecondAndKeepsTheFraction)
{
    GameContext context;
    // A second of 1/120 s frames, then frames of 1/30 s: the factor reflects the second that
    // just ended, counted from where the previous second ended.
    for (int i = 0; i < 120; ++i)
        context.MeasureFrameTime(1.0f / 120.0f);
    EXPECT_NEAR(context.frameFactor, 0.5f, 1e-6f);
    // 29 frames of 1/30 s do not complete a second, so the factor from the 120 frames before, 60 /
    // 120 = 0.5, still holds.
    for (int i = 0; i < 29; ++i) {
        context.MeasureFrameTime(1.0f / 30.0f);
        ASSERT_NEAR(context.frameFactor, 0.5f, 1e-6f) << i;
    }
    context.MeasureFrameTime(1.0f / 30.0f);
    // The thirtieth frame closes a second of 30 frames, and 60 / 30 = 2 is limited to 1.
    EXPECT_FLOAT_EQ(context.frameFactor, 1.0f);
}

TEST(FrameFactor, ALongFrameKeepsOnlyTheFractionOfItsSeconds)
{
    GameContext context;
    // One frame spans two whole seconds and a quarter. Both seconds are taken off at once, leaving
    // 0.25 in the timer, and the single counted frame gives the limited factor of 1.
    context.MeasureFrameTime(2.25f);
    EXPECT_FLOAT_EQ(context.frameFactor, 1.0f);
    EXPECT_NEAR(context.secondTimer, 0.25f, 1e-6f);
    EXPECT_EQ(context.frameCounter, 0);
}

// ---------------------------------------------------------------------------------------
// Screens and the tick

std::vector<std::string>* gLog = nullptr;

// Needs gLog to point at a vector, which holds only between the fixture's SetUp and the end of its
// TearDown.
void Log(const std::string& line)
{
    gLog->push_back(line);
}

// A screen that writes every call into the shared log and can ask for a switch from
// inside its own Update.
class LoggingScreen : public GameScreen {
public:
    explicit LoggingScreen(int id) : id(id) { Log(Name("create")); }
    ~LoggingScreen() override { Log(Name("delete")); }

    void StartScreen() override { Log(Name("start")); }
    void EndScreen() override { Log(Name("end")); }
    void PreProcess() override { Log(Name("pre")); }
    void Update() override
    {
        Log(Name("update"));
        // The request is cleared after it is passed on, so a screen asks for one switch and not
        // for another in each following update.
        if (requestOnUpdate != kNoRequest) {
            delegate->ChangeScreen(requestOnUpdate, nullptr);
            requestOnUpdate = kNoRequest;
        }
    }
    void Draw(GameGraphic*) override { Log(Name("draw")); }

    // A value apart from the ids in use; -1 would not do, as that is the id of the first loading
    // screen.
    static constexpr int kNoRequest = -100;
    int requestOnUpdate = kNoRequest;

private:
    std::string Name(const char* what) const { return std::string(what) + " " + std::to_string(id); }
    int id;
};

// A manager whose screens are logging screens; ids above 10 have no screen.
class LoggingManager : public GameManager {
public:
    // The manager takes ownership of the returned screen and deletes it at the next switch or in
    // its own destructor. The pointer in last is only borrowed: for an id above 10 it keeps its
    // old value, although the manager deletes that screen in the same tick.
    GameScreen* SwitchScreen(int screenId) override
    {
        Log("switch " + std::to_string(screenId));
        if (screenId > 10)
            return nullptr;
        last = new LoggingScreen(screenId);
        return last;
    }
    LoggingScreen* last = nullptr;
};

class TickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        float insets[4] = {0, 0, 0, 0};
        // The 1280 x 720 view set here is what puts the screen centre at (640, 360) in the
        // projection test.
        InitEnvironmentVariable(1280, 720, insets, 240);
        gLog = &log;
        context = new GameContext();
        GAME_CONTEXT = context;
        context->InitContext();
        // The null backend stands in for real sound output, and the tests look at the recorded
        // calls instead.
        platform::AudioEngine::Init(platform::AudioEngine::Backend::Null);
    }

    void TearDown() override
    {
        // The manager goes first: its destructor deletes the current screen, which still writes to
        // gLog, and takes its observers out of the context's notification centre. A test that
        // already deleted it leaves null here, which delete ignores.
        delete manager;
        manager = nullptr;
        delete context;
        GAME_CONTEXT = nullptr;
        gLog = nullptr;
    }

    // Runs one tick and returns what it logged.
    std::vector<std::string> Tick()
    {
        // Clearing first means the result holds the lines of this tick alone, without those of
        // earlier ticks or of calls made between them.
        log.clear();
        manager->GameLoopProcess();
        return log;
    }

    // Counts over the whole record of audio calls, not since the last check, so the expected
    // numbers in a test are running totals.
    int AudioCalls(platform::AudioEngine::Call::Kind kind) const
    {
        int n = 0;
        for (const auto& call : platform::AudioEngine::Calls())
            n += call.kind == kind ? 1 : 0;
        return n;
    }

    std::vector<std::string> log;
    GameContext* context = nullptr;
    // Made together with the fixture object, before SetUp has created the context or set gLog. No
    // screen exists until the first tick.
    LoggingManager* manager = new LoggingManager();
};

using Lines = std::vector<std::string>;

TEST_F(TickTest, FirstTickStartsTheFirstLoadingScreen)
{
    // A new manager has a switch to id -1 waiting, so its first tick makes and starts that screen
    // and then plays it in the same tick. The second tick shows that the switch happens only once.
    EXPECT_EQ(Tick(), (Lines{"switch -1", "create -1", "start -1", "pre -1", "update -1", "draw -1"}));
    EXPECT_EQ(Tick(), (Lines{"pre -1", "update -1", "draw -1"}));
}

TEST_F(TickTest, SwitchAskedDuringUpdateWaitsForTheNextTickAndKeepsTheOrder)
{
    Tick();
    manager->last->requestOnUpdate = 1;
    // The old screen still draws in the tick that asked for the switch.
    EXPECT_EQ(Tick(), (Lines{"pre -1", "update -1", "draw -1"}));
    // The old screen ends before the new one is made, and goes only after the new one started.
    EXPECT_EQ(Tick(), (Lines{"end -1", "switch 1", "create 1", "start 1", "delete -1", "pre 1", "update 1",
                             "draw 1"}));
    EXPECT_EQ(manager->screen, manager->last);
    // The new screen must have the manager as its delegate, since its Update asks for switches
    // through that pointer.
    EXPECT_EQ(manager->screen->delegate, manager);
    EXPECT_FALSE(manager->switchPending);
}

TEST_F(TickTest, ChangeScreenOutsideATickOnlyRecordsTheRequest)
{
    Tick();
    log.clear();
    manager->ChangeScreen(1, nullptr);
    // An empty log shows that the old screen was neither ended nor replaced within the call
    // itself.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager->nextScreen, 1);
    EXPECT_TRUE(manager->switchPending);
}

TEST_F(TickTest, SwitchResetsTheGameSpeedAndTheView)
{
    Tick();
    WORLD_SPEED_RATIO = 0.3f;
    context->camera->zoom = 2.0f;
    context->camera->BackupCamera();
    // A tick without a switch comes first, to show that the reset belongs to the switch and that
    // ordinary ticks leave a slowed game alone.
    Tick();
    EXPECT_FLOAT_EQ(WORLD_SPEED_RATIO, 0.3f);

    manager->ChangeScreen(1, nullptr);
    Tick();
    EXPECT_FLOAT_EQ(WORLD_SPEED_RATIO, 1.0f);
    EXPECT_FLOAT_EQ(context->camera->zoom, 1.0f);
    EXPECT_TRUE(context->camera->backups.empty());
}

TEST_F(TickTest, SwitchToAnIdWithoutAScreenLeavesTicksThatOnlyRollTheInputOver)
{
    Tick();
    manager->ChangeScreen(42, nullptr);
    // The old screen is ended and deleted even though no new one comes, and nothing is updated or
    // drawn for the missing screen.
    EXPECT_EQ(Tick(), (Lines{"end -1", "switch 42", "delete -1"}));
    EXPECT_EQ(manager->screen, nullptr);

    context->input->TouchBegan(0, 5, 5);
    EXPECT_TRUE(Tick().empty());
    // The touch state is back at 0 after a tick without a screen, so a touch is not left over for
    // a screen made later.
    EXPECT_EQ(context->input->fingers[0].state, 0);
}

TEST_F(TickTest, FingersAreProjectedIntoCameraSpaceBeforeTheScreenUpdates)
{
    Tick();
    // The screen centre is world (0, 0) at zoom 1.
    context->input->TouchBegan(0, 640, 360);
    // The camera moves after the touch began, so the expected (3, -2) can only come from a
    // projection made during the tick with the current camera.
    context->camera->centre.Set(3.0f, -2.0f);
    manager->GameLoopProcess();
    EXPECT_NEAR(context->input->fingers[0].camX, 3.0f, 1e-4f);
    EXPECT_NEAR(context->input->fingers[0].camY, -2.0f, 1e-4f);
}

TEST_F(TickTest, SuspendedLoopStillDrawsAndRollsTheInputOver)
{
    Tick();
    manager->NotificationCallback(NATIVE_DID_PAUSE, nullptr);
    EXPECT_TRUE(manager->suspended);

    context->input->TouchBegan(0, 10, 10);
    EXPECT_EQ(Tick(), (Lines{"draw -1"}));
    EXPECT_EQ(context->input->fingers[0].state, 0);
    // The position of this tick has become the previous one, which shows that the rollover ran
    // while the screen was suspended.
    EXPECT_FLOAT_EQ(context->input->fingers[0].prevX, 10);

    // A switch asked meanwhile is still made: only the screen's play stands still.
    manager->ChangeScreen(1, nullptr);
    // Suspension drops only the "pre" and "update" lines; the new screen is created, started and
    // drawn in the usual order.
    EXPECT_EQ(Tick(), (Lines{"end -1", "switch 1", "create 1", "start 1", "delete -1", "draw 1"}));

    manager->NotificationCallback(NATIVE_DID_RESUME, nullptr);
    EXPECT_FALSE(manager->suspended);
    EXPECT_EQ(Tick(), (Lines{"pre 1", "update 1", "draw 1"}));
}

TEST_F(TickTest, TweensAndAdvertisingTimersStandStillWhileSuspended)
{
    Tick();
    GAME_SERVICE = new GameService(new AdsService());
    // No Java side reports readiness in this test, so the flag is set by hand to let the
    // advertising timers count.
    GAME_SERVICE->ads->ready = true;
    GameActionManager actions;
    float value = 0.0f;
    ActionItemDef def;
    def.startValue = 0.0f;
    def.endValue = 100.0f;
    // A long duration keeps the tween unfinished through the few ticks run here, so the value can
    // still grow after the resume.
    def.duration = 100.0f;
    actions.AddAction(value, def, nullptr);
    Tick();
    Tick();
    // The tween writes straight into the variable passed to AddAction. This copy and the one of
    // the timer are the marks that five suspended ticks must not move.
    const float running = value;
    const float adTimer = GAME_SERVICE->ads->interstitial->timer;
    EXPECT_GT(running, 0.0f);

    manager->NotificationCallback(NATIVE_DID_PAUSE, nullptr);
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_FLOAT_EQ(value, running);
    EXPECT_FLOAT_EQ(GAME_SERVICE->ads->interstitial->timer, adTimer);

    manager->NotificationCallback(NATIVE_DID_RESUME, nullptr);
    Tick();
    EXPECT_GT(value, running);
    EXPECT_GT(GAME_SERVICE->ads->interstitial->timer, adTimer);
    // TearDown does not delete the service, so it is done here while the context it was registered
    // with still exists. The global is cleared so that ticks of later tests do not use a deleted
    // service.
    delete GAME_SERVICE;
    GAME_SERVICE = nullptr;
}

TEST_F(TickTest, AudioIsPausedOnceForTwoPausesAndNotResumedWithoutOne)
{
    using Kind = platform::AudioEngine::Call::Kind;
    // A resume without a pause before it must not reach the audio engine.
    manager->NotificationCallback(NATIVE_DID_RESUME, nullptr);
    EXPECT_EQ(AudioCalls(Kind::ResumeAll), 0);

    manager->NotificationCallback(NATIVE_DID_PAUSE, nullptr);
    manager->NotificationCallback(NATIVE_DID_PAUSE, nullptr);
    // The second pause finds the loop already suspended and adds no further call.
    EXPECT_EQ(AudioCalls(Kind::PauseAll), 1);

    manager->NotificationCallback(NATIVE_DID_RESUME, nullptr);
    manager->NotificationCallback(NATIVE_DID_RESUME, nullptr);
    EXPECT_EQ(AudioCalls(Kind::ResumeAll), 1);
    EXPECT_FALSE(manager->suspended);
}

TEST_F(TickTest, NativePauseAndResumeArriveThroughTheNotificationCentre)
{
    Tick();
    context->notification->AddObserver(manager, NATIVE_DID_PAUSE);
    context->notification->AddObserver(manager, NATIVE_DID_RESUME);

    // Both arrive from the Java side within one frame and are delivered in order by the
    // next update's flush.
    context->notification->NativeCallback(NATIVE_DID_PAUSE);
    // NativeCallback only queues the id, and GameLoopProcess does not deliver it: this tick still
    // plays in full, and only the flush after it suspends the loop.
    EXPECT_EQ(Tick(), (Lines{"pre -1", "update -1", "draw -1"}));
    context->notification->FlushNativeCallback();
    EXPECT_EQ(Tick(), (Lines{"draw -1"}));
    context->notification->NativeCallback(NATIVE_DID_RESUME);
    context->notification->FlushNativeCallback();
    EXPECT_EQ(Tick(), (Lines{"pre -1", "update -1", "draw -1"}));
}

TEST_F(TickTest, DeletingTheManagerDeletesItsScreenAndItsRegistrations)
{
    Tick();
    context->notification->AddObserver(manager, NATIVE_DID_PAUSE);
    // The lines of the first tick are dropped, so that the log shows only what the deletion
    // causes.
    log.clear();
    delete manager;
    manager = nullptr;
    EXPECT_EQ(log, (Lines{"delete -1"}));
    // An observer left behind would be a pointer to the deleted manager, and the notification
    // posted next would call through it.
    EXPECT_TRUE(context->notification->observers.empty());
    // A pause arriving afterwards reaches nobody.
    context->notification->PostNotification(NATIVE_DID_PAUSE, nullptr);
}

}  // namespace
