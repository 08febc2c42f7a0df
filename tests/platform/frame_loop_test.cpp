/*
 * Checks the order in which a frame delivers input, sound callbacks, update and draw, and what
 * happens on background, close and scene changes. A LoggingLayer, run directly or launched by a
 * LoggingApplication, writes a line to a shared Log for each callback. The tests feed input to a
 * TestHost, step a number of frames and compare the log with the expected lines. Layers and
 * applications hold the log by reference and write to it even while being destroyed, so a test
 * must declare the log before the host.
 */
#include "platform/Application.h"
#include "platform/Director.h"
#include "platform/Engine.h"
#include "platform/GLView.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/TestHost.h"
#include "platform/audio/AudioEngine.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Gives one text for the whole callback, with id, x and y for each touch, such as "began 0@10,20".
// Whole numbers print without decimals, so 700 stays "700" beside "100.5".
std::string Describe(const char* what, const std::vector<platform::Touch>& touches) {
    std::ostringstream out;
    out << what;
    for (const platform::Touch& t : touches) out << " " << t.id << "@" << t.location.x << "," << t.location.y;
    return out.str();
}

// Logs every callback it gets, in order.
class LoggingLayer : public platform::Layer {
public:
    // The two flags decide whether Init registers for touches and keys, so a test can show that an
    // unregistered layer hears nothing.
    LoggingLayer(Log& log, bool touches = true, bool keys = true) : log_(log), touches_(touches), keys_(keys) {}
    ~LoggingLayer() override { log_.push_back("layer destroyed"); }

    bool Init() override {
        log_.push_back("init");
        ScheduleUpdate();
        if (touches_) EnableTouches();
        if (keys_) EnableKeyboard();
        return true;
    }
    void Update(float dt) override {
        std::ostringstream out;
        // The stream prints six significant digits, so 1/60 appears as "0.0166667" in the expected
        // logs. The unrounded value goes into dts for tests that compare rates.
        out << "update " << dt;
        log_.push_back(out.str());
        dts.push_back(dt);
    }
    void Draw(platform::Renderer&) override { log_.push_back("draw"); }
    void OnTouchesBegan(const std::vector<platform::Touch>& t) override { log_.push_back(Describe("began", t)); }
    void OnTouchesMoved(const std::vector<platform::Touch>& t) override { log_.push_back(Describe("moved", t)); }
    void OnTouchesEnded(const std::vector<platform::Touch>& t) override { log_.push_back(Describe("ended", t)); }
    void OnTouchesCancelled(const std::vector<platform::Touch>& t) override {
        log_.push_back(Describe("cancelled", t));
    }
    void OnKeyPressed(int code) override { log_.push_back("key down " + std::to_string(code)); }
    void OnKeyReleased(int code) override { log_.push_back("key up " + std::to_string(code)); }

    std::vector<float> dts;

private:
    Log& log_;
    bool touches_;
    bool keys_;
};

// An application that behaves like the game's: makes the view, runs a logging layer, and stops the
// frame callbacks while in the background.
class LoggingApplication : public platform::Application {
public:
    explicit LoggingApplication(Log& log) : log_(log) {}
    ~LoggingApplication() override { log_.push_back("application destroyed"); }

    bool OnLaunch() override {
        platform::Director& director = platform::Director::Get();
        director.SetView(platform::GLView::Create("TamberkGame"));
        director.SetProjection2D();
        // Ownership passes down the chain: the scene takes the layer and the director takes the
        // scene, which leaves the application holding no pointer to either.
        director.RunWithScene(std::make_unique<platform::Scene>(std::make_unique<LoggingLayer>(log_)));
        return true;
    }
    void OnEnterBackground() override {
        log_.push_back("background");
        // This call is what stops the update and draw lines in the background, so the update count
        // in the background test depends on it.
        platform::Director::Get().StopAnimation();
    }
    void OnEnterForeground() override {
        log_.push_back("foreground");
        platform::Director::Get().StartAnimation();
    }
    void OnQuit() override { log_.push_back("quit"); }

private:
    Log& log_;
};

// Only the entries of `log` that are not per-frame update/draw lines.
Log Events(const Log& log) {
    Log out;
    for (const std::string& line : log) {
        // rfind with position 0 tests whether the line starts with "update", because the time step
        // follows on the same line. "draw" is always the complete line.
        if (line.rfind("update", 0) != 0 && line != "draw") out.push_back(line);
    }
    return out;
}

TEST(FrameLoop, InputArrivesBeforeUpdateAndDrawOfTheSameFrame) {
    Log log;
    platform::TestHost host(1280, 720, 60);
    host.RunLayer(std::make_unique<LoggingLayer>(log));
    // A first frame runs and the log is cleared, so "init" and the first update do not appear in
    // the comparison.
    host.Step(1);
    log.clear();
    host.TouchBegan(0, 10, 20);
    host.TouchMoved(0, 15, 25);
    host.KeyPressed(65);
    host.Step(1);
    EXPECT_EQ(log, (Log{"began 0@10,20", "moved 0@15,25", "key down 65", "update 0.0166667", "draw"}));
}

TEST(FrameLoop, TouchesKeepIdsLocationsAndCancelledStaysCancelled) {
    Log log;
    platform::TestHost host;
    host.RunLayer(std::make_unique<LoggingLayer>(log));
    host.TouchBegan(0, 1, 2);
    // A second finger goes down while the first is still held, with a gap in the numbering. Ids
    // must come through as given and each event must carry its own finger.
    host.TouchBegan(2, 100.5f, 700);
    host.TouchEnded(0, 3, 4);
    host.TouchCancelled(2, 5, 6);
    host.KeyReleased(1073741906);  // an arrow key: codes beyond 255 pass unchanged
    host.Step(1);
    EXPECT_EQ(Events(log), (Log{"init", "began 0@1,2", "began 2@100.5,700", "ended 0@3,4", "cancelled 2@5,6",
                                "key up 1073741906"}));
}

TEST(FrameLoop, ListenersGetNothingUntilRegistered) {
    Log log;
    platform::TestHost host;
    // Updates and draws still run for this layer, but Events() leaves them out, so "init" remains
    // as the only entry.
    host.RunLayer(std::make_unique<LoggingLayer>(log, false, false));
    host.TouchBegan(0, 1, 2);
    host.KeyPressed(32);
    host.Step(2);
    EXPECT_EQ(Events(log), (Log{"init"}));
}

TEST(FrameLoop, FixedFrameRateGivesOneOverNEveryFrame) {
    const int rates[] = {30, 60, 90, 120};
    for (int fps : rates) {
        Log log;
        platform::TestHost host(640, 480, fps);
        // The layer itself has been handed over, and the returned pointer is only for looking at
        // it while the host is alive.
        LoggingLayer* layer = host.RunLayer(std::make_unique<LoggingLayer>(log));
        host.Step(5);
        ASSERT_EQ(layer->dts.size(), 5u) << fps;
        for (float dt : layer->dts) EXPECT_FLOAT_EQ(dt, 1.0f / float(fps)) << fps;
        EXPECT_FLOAT_EQ(platform::Director::Get().FrameTime(), 1.0f / float(fps));
        // The count is 5 for every rate, so it starts again from zero with each new host and does
        // not carry over from the round before.
        EXPECT_EQ(platform::Director::Get().FrameCount(), 5);
    }
}

TEST(FrameLoop, StoppedAnimationSkipsCallbacksButStillTakesInput) {
    Log log;
    platform::TestHost host;
    host.RunLayer(std::make_unique<LoggingLayer>(log));
    // Stopped before the first frame, so three steps must leave no update or draw in the log,
    // while the touch still arrives.
    platform::Director::Get().StopAnimation();
    host.TouchBegan(1, 5, 5);
    host.Step(3);
    EXPECT_EQ(log, (Log{"init", "began 1@5,5"}));
    platform::Director::Get().StartAnimation();
    host.Step(1);
    EXPECT_EQ(log.back(), "draw");
}

TEST(FrameLoop, BackgroundAndForegroundReachTheApplicationOnceEach) {
    Log log;
    {
        platform::TestHost host;
        ASSERT_TRUE(host.Launch(std::make_unique<LoggingApplication>(log)));
        host.Step(1);
        // Minimise and focus loss arrive together on desktop: the game hears one background.
        host.EnterBackground();
        // The repeated call must be absorbed, and so must the repeated foreground calls below, or
        // the log would hold more than one line of each.
        host.EnterBackground();
        host.Step(2);
        host.EnterForeground();
        host.EnterForeground();
        host.Step(1);
        host.EnterForeground();  // already in front
        host.Step(1);
        EXPECT_EQ(Events(log), (Log{"init", "background", "foreground"}));
        // Nothing was updated while in the background.
        size_t updates = 0;
        for (const std::string& line : log) updates += line.rfind("update", 0) == 0;
        // One frame before the background and one after each of the last two foreground calls make
        // three. The two frames stepped in the background add none.
        EXPECT_EQ(updates, 3u);
    }
}

TEST(FrameLoop, ClosingTellsTheGameOnceEndsTheLoopAndDestroysTheLayerBeforeTheApplication) {
    Log log;
    {
        // The host lives in an inner block, so its destruction has already written the last log
        // lines when they are compared below.
        platform::TestHost host;
        ASSERT_TRUE(host.Launch(std::make_unique<LoggingApplication>(log)));
        host.Step(2);
        host.Close();
        // A second close before the next frame must not bring a second "quit".
        host.Close();
        host.Step(5);
        EXPECT_TRUE(host.Closed());
        size_t updates = 0;
        for (const std::string& line : log) updates += line.rfind("update", 0) == 0;
        // Both updates come from Step(2) before the close, so the five later steps ran no frame.
        EXPECT_EQ(updates, 2u) << "no frame runs after the close";
    }
    // The game hears of the close once, while its scene can still save.
    EXPECT_EQ(Events(log), (Log{"init", "quit", "layer destroyed", "application destroyed"}));
}

// Replaces the running scene from its own Update.
class SwitchingLayer : public platform::Layer {
public:
    explicit SwitchingLayer(Log& log) : log_(log) {}
    ~SwitchingLayer() override { log_.push_back("first destroyed"); }
    bool Init() override {
        ScheduleUpdate();
        return true;
    }
    void Update(float) override {
        // log_ is read to build the new layer before the call starts, and nothing of this layer is
        // used afterwards, so the call may end its life.
        platform::Director::Get().RunWithScene(
            std::make_unique<platform::Scene>(std::make_unique<LoggingLayer>(log_)));
    }

private:
    Log& log_;
};

TEST(FrameLoop, SceneReplacedDuringUpdateTearsDownTheOldLayerFirst) {
    Log log;
    platform::TestHost host;
    host.RunLayer(std::make_unique<SwitchingLayer>(log));
    host.Step(1);
    // The entries are read by index below, so a shorter log must end the test first.
    ASSERT_GE(log.size(), 2u);
    // The old layer is gone before the new one runs Init, so two layers are never set up at the
    // same time.
    EXPECT_EQ(log[0], "first destroyed");
    EXPECT_EQ(log[1], "init");
    EXPECT_EQ(log.back(), "draw") << "the new layer draws in the same frame";
}

// A PCM WAV of `samples` 16-bit mono samples at 1000 Hz.
std::vector<uint8_t> TinyWav(int samples) {
    std::vector<uint8_t> b;
    // WAV numbers are stored with the low byte first: 1000 becomes E8 03 00 00.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    const uint32_t data = uint32_t(samples) * 2;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after its own eight bytes: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header make 36, plus the samples. Ten samples give 36 + 20
    // = 56.
    u32(36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk is 16 bytes long: PCM, one channel, 1000 samples and 2000 bytes per second,
    // 2 bytes per sample frame, 16 bits per sample. The byte rate must stay equal to the sample
    // rate times the frame size.
    u32(16);
    u16(1);
    u16(1);
    u32(1000);
    u32(2000);
    u16(2);
    u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(data);
    // Zero samples are silence, as only the length of the sound matters here.
    b.resize(b.size() + data, 0);
    return b;
}

TEST(FrameLoop, SoundFinishCallbacksArriveAtTheStartOfAFrameBeforeUpdate) {
    Log log;
    platform::TestHost host(640, 480, 60);
    host.RunLayer(std::make_unique<LoggingLayer>(log));
    const std::string wav = host.DataDir() + "blip.wav";
    // Ten samples at 1000 Hz last 10 ms, less than one frame of 16.7 ms, so a single step is
    // enough for the sound to finish.
    ASSERT_TRUE(testsupport::WriteBytes(wav, TinyWav(10)));  // 10 ms
    const int id = platform::AudioEngine::Play(wav);
    ASSERT_GE(id, 0);
    platform::AudioEngine::SetFinishCallback(id, [&](int, const std::string&) { log.push_back("finished"); });
    // Drops "init", so the log holds only what the one frame below produces.
    log.clear();
    host.Step(1);
    EXPECT_EQ(log, (Log{"finished", "update 0.0166667", "draw"}));
}

}  // namespace

namespace {

// Runs the full registration for updates, touches and keys before it reports failure, so the test
// shows that registrations already made have no effect once Init returns false.
class RefusingLayer : public LoggingLayer {
public:
    using LoggingLayer::LoggingLayer;
    bool Init() override {
        LoggingLayer::Init();
        return false;
    }
};

TEST(FrameLoop, LayerWhoseInitFailsGetsNoCallbacks) {
    Log log;
    platform::TestHost host;
    host.RunLayer(std::make_unique<RefusingLayer>(log));
    host.TouchBegan(0, 1, 1);
    host.Step(2);
    // The host is still alive at this point. The log has no "layer destroyed", so the refused
    // layer still exists and is merely left out of the frames.
    EXPECT_EQ(log, (Log{"init"}));
}

TEST(FrameLoop, ClosedWindowStillLeavesTheAskedForScreenshot) {
    testsupport::ScopedTempDir dir;
    Log log;
    {
        // Built on the Engine directly, because the screenshot path is one of its start options.
        // The inner block ends the engine before the picture is looked for.
        platform::EngineOptions options;
        options.backend = platform::BackendKind::Null;
        options.width = 16;
        options.height = 8;
        options.fps = 30;
        options.dataDir = dir.Path();
        options.screenshot = dir.Path() + "closing.png";
        platform::Engine engine(options);
        ASSERT_TRUE(engine.Start());
        ASSERT_TRUE(engine.Launch(std::make_unique<LoggingApplication>(log)));
        ASSERT_TRUE(engine.RunFrame());
        engine.PostEvent(platform::InputEvent{platform::InputEvent::Kind::Quit, {}, 0});
        // The frame that takes the quit event already returns false, so a caller's loop ends
        // without another round.
        EXPECT_FALSE(engine.RunFrame());
        EXPECT_FALSE(engine.RunFrame()) << "stays ended";
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Read only after the engine is gone, so the picture may be written as late as its shutdown
    // and still count.
    EXPECT_TRUE(testsupport::ReadPngFile(dir.Path() + "closing.png", w, h, rgba));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(Events(log), (Log{"init", "quit", "layer destroyed", "application destroyed"}));
}

}  // namespace
