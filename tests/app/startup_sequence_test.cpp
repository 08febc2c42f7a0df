#include "app/AppDelegate.h"
#include "app/EntryGameScene.h"
#include "app/GameContext.h"
#include "app/GameController.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/graphics/ScreenShot.h"
#include "app/ui/GameInput.h"
#include "app/ScreenLoading.h"
#include "app/data/Config.h"
#include "app/data/DefaultSetting.h"
#include "app/data/Setting.h"
#include "platform/Director.h"
#include "platform/FileSystem.h"
#include "platform/GLView.h"
#include "platform/TestHost.h"
#include "platform/audio/AudioEngine.h"
#include "screens/ScreenMain.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// What a screen saw of finger slots and how often it was called.
struct Seen {
    int state[3];
    float x[3];
    float y[3];
};

// Stands in for the real screens so that a test sees the input record during the tick,
// before the roll-over at its end.
class ProbeScreen : public GameScreen {
public:
    void StartScreen() override {}
    void Update() override
    {
        Seen s{};
        for (int i = 0; i < 3; ++i) {
            s.state[i] = GAME_CONTEXT->input->fingers[i].state;
            s.x[i] = GAME_CONTEXT->input->fingers[i].x;
            s.y[i] = GAME_CONTEXT->input->fingers[i].y;
        }
        seen.push_back(s);
    }
    void Draw(GameGraphic*) override { ++draws; }

    std::vector<Seen> seen;
    int draws = 0;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::AudioEngine::Init(platform::AudioEngine::Backend::Null);
        host = std::make_unique<platform::TestHost>(1280, 720, 60);
    }

    void TearDown() override { host.reset(); }

    bool Launch() { return host->Launch(std::make_unique<AppDelegate>()); }

    EntryGameScene* Layer() const
    {
        platform::Scene* scene = platform::Director::Get().RunningScene();
        return scene ? dynamic_cast<EntryGameScene*>(scene->GetLayer()) : nullptr;
    }

    // Runs the first tick (which starts the first screen), then puts a probe in its place.
    ProbeScreen* InstallProbe()
    {
        host->Step(1);
        GameController* controller = Layer()->controller;
        delete controller->screen;
        auto* probe = new ProbeScreen();
        probe->delegate = controller;
        controller->screen = probe;
        return probe;
    }

    std::unique_ptr<platform::TestHost> host;
};

TEST_F(StartupTest, LaunchBuildsTheWindowAndTheGlobalsInOrder)
{
    ASSERT_TRUE(Launch());
    platform::Director& director = platform::Director::Get();
    ASSERT_NE(director.GetView(), nullptr);
    EXPECT_EQ(director.GetView()->Name(), "TamberkGame");
    EXPECT_TRUE(director.IsProjection2D());
    EXPECT_FALSE(director.IsDepthTestEnabled());
    EXPECT_FLOAT_EQ(director.GetView()->DesignResolution().width, 1280.0f);
    EXPECT_FLOAT_EQ(director.GetView()->DesignResolution().height, 720.0f);
    EXPECT_EQ(director.GetView()->DesignPolicy(), 1);

    const platform::ContextAttributes& a = host->GetEngine().Attributes();
    EXPECT_EQ((std::vector<int>{a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.multisampling}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));

    EntryGameScene* layer = Layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->IsUpdateScheduled());
    EXPECT_TRUE(layer->AreTouchesEnabled());
    EXPECT_TRUE(layer->IsKeyboardEnabled());
    ASSERT_NE(GAME_CONTEXT, nullptr);
    ASSERT_NE(layer->controller, nullptr);
    EXPECT_FLOAT_EQ(SCREEN_WIDTH, 1280.0f);
    EXPECT_NEAR(WORLD_WIDTH, 113.7778f, 1e-3f);
    EXPECT_FLOAT_EQ(DEVICE_DPI_RATIO, 1.0f);

    // The controller waits for the Java side's pause and resume.
    GameNotification* centre = GAME_CONTEXT->notification;
    int pauses = 0;
    int resumes = 0;
    for (size_t i = 0; i < centre->ids.size(); ++i) {
        if (centre->observers[i] != layer->controller)
            continue;
        pauses += centre->ids[i] == NATIVE_DID_PAUSE;
        resumes += centre->ids[i] == NATIVE_DID_RESUME;
    }
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);

    // No screen before the first tick; the first tick starts one.
    EXPECT_EQ(layer->controller->screen, nullptr);
    host->Step(1);
    EXPECT_NE(layer->controller->screen, nullptr);
}

TEST(StartupHook, KeepsExactlyOneApplication)
{
    platform::Application* first = platform::CreateGameApplication();
    EXPECT_EQ(platform::Application::Current(), first);
    // The second call deletes the first: only one application exists at a time.
    platform::Application* second = platform::CreateGameApplication();
    EXPECT_EQ(platform::Application::Current(), second);
    delete second;
    EXPECT_EQ(platform::Application::Current(), nullptr);
}

TEST_F(StartupTest, RunGoesFromTheLoadingScreenToTheMainScreenByItself)
{
    ASSERT_TRUE(Launch());
    host->Step(1);
    GameController* controller = Layer()->controller;
    EXPECT_NE(dynamic_cast<ScreenLoading*>(controller->screen), nullptr);
    // The preload lists are spread over about a second and a half of play.
    for (int frame = 0; frame < 180 && dynamic_cast<ScreenMain*>(controller->screen) == nullptr; ++frame)
        host->Step(1);
    EXPECT_NE(dynamic_cast<ScreenMain*>(controller->screen), nullptr);
}

TEST_F(StartupTest, AnExistingViewKeepsItsName)
{
    platform::Director::Get().SetView(platform::GLView::Create("Elsewhere"));
    ASSERT_TRUE(Launch());
    EXPECT_EQ(platform::Director::Get().GetView()->Name(), "Elsewhere");
}

TEST_F(StartupTest, TeardownClearsTheGlobals)
{
    ASSERT_TRUE(Launch());
    host->Step(3);
    host.reset();
    EXPECT_EQ(GAME_CONTEXT, nullptr);
    EXPECT_EQ(GAME_SERVICE, nullptr);
}

TEST_F(StartupTest, MainScreenShowsABackgroundAndTheTitleMenu)
{
    ASSERT_TRUE(Launch());
    // A returning player: the title menu over the demo.
    Setting save;
    InitDefaultSetting(save, Config());
    save.invalid = false;
    save.level = 1;
    ASSERT_TRUE(save.Save("setting.dat"));
    host->Step(1);
    Layer()->controller->ChangeScreen(SCREEN_ID_MAIN, nullptr);
    // The first frame of the screen also draws the player's head into the title menu's canvas.
    host->Step(2);
    const std::vector<platform::DrawRecord>& frame = host->LastFrame();
    ASSERT_FALSE(frame.empty());
    // The first thing drawn (the battle's tiled background) covers the whole screen.
    const platform::DrawRecord& first = frame.front();
    ASSERT_EQ(first.kind, platform::DrawRecord::Kind::Strip);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const platform::Vec2& v : first.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_LE(minX, 0.0f);
    EXPECT_GE(maxX, 1280.0f);
    EXPECT_LE(minY, 0.0f);
    EXPECT_GE(maxY, 720.0f);

    // The difficulty buttons' labels: the title menu is up.
    const std::vector<platform::DrawRecord> labels = host->Labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "NORMAL");
    EXPECT_EQ(labels[1].text, "HARDCORE");
    EXPECT_GT(labels[0].contentSize.width, 0.0f);
}

TEST_F(StartupTest, EveryScreenSavesAScreenshotOfWhatItDraws)
{
    ASSERT_TRUE(Launch());
    host->Step(1);
    Layer()->controller->ChangeScreen(SCREEN_ID_MAIN, nullptr);
    host->Step(1);
    const int before = ScreenShot::counter;
    Layer()->controller->screen->TakeScreenShoot();
    EXPECT_EQ(ScreenShot::counter, before + 1);
    EXPECT_TRUE(platform::FileSystem::Exists(host->DataDir() + ScreenShot::FileName(before + 1)));
}

TEST_F(StartupTest, TouchesReachTheSlotsOneEventPerTick)
{
    ASSERT_TRUE(Launch());
    ProbeScreen* probe = InstallProbe();

    host->TouchBegan(0, 100, 200);
    host->TouchEnded(0, 110, 190);
    host->TouchBegan(1, 300, 50);
    host->TouchBegan(3, 500, 500);  // a fourth finger is not seen
    host->Step(1);
    host->TouchCancelled(1, 320, 60);  // reads as lifted
    host->Step(1);
    host->Step(1);

    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_EQ(probe->seen[0].state[0], 1);
    EXPECT_FLOAT_EQ(probe->seen[0].x[0], 100);
    EXPECT_EQ(probe->seen[0].state[1], 1);
    EXPECT_EQ(probe->seen[0].state[2], 0);
    EXPECT_EQ(probe->seen[1].state[0], 2);
    EXPECT_FLOAT_EQ(probe->seen[1].y[0], 190);
    EXPECT_EQ(probe->seen[1].state[1], 2);
    EXPECT_FLOAT_EQ(probe->seen[1].x[1], 320);
    EXPECT_EQ(probe->seen[2].state[0], 0);
    EXPECT_EQ(probe->seen[2].state[1], 0);
    for (const Seen& s : probe->seen)
        EXPECT_EQ(s.state[2], 0);
}

TEST_F(StartupTest, KeysReachTheRecord)
{
    ASSERT_TRUE(Launch());
    host->Step(1);
    host->KeyPressed(0x40000050);  // an arrow key code above 255
    host->Step(1);
    // Rolled over at the end of the tick: pressed in the previous frame.
    EXPECT_EQ(GAME_CONTEXT->input->keys[0x50], 3);
}

TEST_F(StartupTest, FrameFactorFollowsTheEngineClock)
{
    host.reset();
    host = std::make_unique<platform::TestHost>(1280, 720, 120);
    ASSERT_TRUE(Launch());
    host->Step(119);
    EXPECT_FLOAT_EQ(GAME_CONTEXT->frameFactor, 1.0f);
    host->Step(1);
    EXPECT_FLOAT_EQ(GAME_CONTEXT->frameFactor, 0.5f);
    EXPECT_FLOAT_EQ(GAME_CONTEXT->frameTime, 1.0f / 120.0f);
}

TEST_F(StartupTest, NativePauseFromAnotherThreadSuspendsUntilResume)
{
    ASSERT_TRUE(Launch());
    ProbeScreen* probe = InstallProbe();
    GameNotification* centre = GAME_CONTEXT->notification;

    std::thread([centre] { centre->NativeCallback(NATIVE_DID_PAUSE); }).join();
    host->Step(3);
    EXPECT_TRUE(probe->seen.empty());
    EXPECT_EQ(probe->draws, 3);

    // Input still rolls over while suspended: a tap made now is gone after the resume.
    host->TouchBegan(0, 5, 5);
    host->Step(1);
    std::thread([centre] { centre->NativeCallback(NATIVE_DID_RESUME); }).join();
    host->Step(1);
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->seen[0].state[0], 0);
}

TEST_F(StartupTest, BackgroundHoldsTheJavaSideCallbacksUntilForeground)
{
    ASSERT_TRUE(Launch());
    ProbeScreen* probe = InstallProbe();
    GameNotification* centre = GAME_CONTEXT->notification;

    host->EnterBackground();
    host->Step(1);
    EXPECT_FALSE(centre->active);
    EXPECT_FALSE(platform::Director::Get().IsAnimating());
    bool paused = false;
    for (const auto& call : platform::AudioEngine::Calls())
        paused = paused || call.kind == platform::AudioEngine::Call::Kind::PauseAll;
    EXPECT_TRUE(paused);

    // The Java side pauses meanwhile; the id waits for the return.
    centre->NativeCallback(NATIVE_DID_PAUSE);
    host->EnterForeground();
    host->Step(1);
    EXPECT_TRUE(centre->active);
    EXPECT_TRUE(platform::Director::Get().IsAnimating());
    EXPECT_TRUE(Layer()->controller->suspended);
    EXPECT_TRUE(probe->seen.empty());
}

}  // namespace
