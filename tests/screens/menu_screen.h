#pragma once

// The main screen with its menus, on the practice arena, running a stand-in mode that notes
// what the menus and rewards ask of it; optionally with the advertising service over the
// desktop stand-in of the Java side, which can simulate a network. Frames run in the game
// loop's order: the Java side's answers, the advertising service, the screen, the tweens.

#include "app/AdsService.h"
#include "app/GameService.h"
#include "app/NativeUtils.h"
#include "modes/GameProcess.h"
#include "platform/java/DesktopJavaSide.h"
#include "tests/screens/screen_scene.h"

#include <string>
#include <utility>
#include <vector>

namespace menu_screen_test {

// What the menus and rewards asked of the modes, over every mode built.
struct ModeLog {
    int revenges = 0;
    std::vector<int> gemsUsed;
    std::vector<float> zooms;
    std::vector<float> speeds;
};

// A mode that offers `gems`, weighs play time by `tick` and notes the calls.
class RecordingMode : public GameProcess {
public:
    RecordingMode(ModeLog* log, std::vector<GemInfo> gems, int tick, bool fixedZoom)
        : log(log), gems(std::move(gems)), tick(tick), fixedZoom(fixedZoom)
    {
    }
    int GetTimeTick() override { return tick; }
    std::vector<GemInfo> GetGems() override { return gems; }
    bool IsFixZoom() override { return fixedZoom; }
    void DoRevenge() override { ++log->revenges; }
    void UseGem(GemType type) override { log->gemsUsed.push_back(type); }
    void SetGameZoom(float zoom) override { log->zooms.push_back(zoom); }
    void SetGameSpeed(float speed) override { log->speeds.push_back(speed); }

private:
    ModeLog* log;
    std::vector<GemInfo> gems;
    int tick;
    bool fixedZoom;
};

class MenuScreen : public screentest::ArenaOnlyScreen {
public:
    ModeLog log;
    // What the modes built from now on are like.
    std::vector<GemInfo> gems;
    int tick = 1;
    bool fixedZoom = false;

protected:
    GameProcess* BuildProcess(ProcessMode) override { return new RecordingMode(&log, gems, tick, fixedZoom); }
};

class MenuScreenScene : public screentest::ScreenScene {
protected:
    ~MenuScreenScene() override
    {
        screen.reset();
        delete GAME_SERVICE;
        GAME_SERVICE = nullptr;
        NativeUtils::RegisterCallback(nullptr);
        Side().Reset(platform::JavaSideSettings());
    }

    // The screen, started; with `ads`, the advertising service over a Java side of those
    // settings (answers come at once), already told that the network is there.
    void StartScreen(platform::JavaSideSettings::Ads ads, bool withService = true)
    {
        Side().Reset(platform::JavaSideSettings());
        NativeUtils::RegisterCallback(context->notification);
        platform::JavaSideSettings settings;
        settings.ads = ads;
        settings.readyDelayMs = 0;
        settings.loadDelayMs = 0;
        settings.showMs = 0;
        settings.useChooser = false;
        Side().Reset(settings);
        if (withService)
            GAME_SERVICE = new GameService(new AdsService());
        modes = new MenuScreen();
        screen.reset(modes);
        screen->StartScreen();
        Side().NativesRegistered();
        Settle();
        AdsFrame();
    }
    // One frame of the game loop.
    void AdsFrame()
    {
        context->notification->FlushNativeCallback();
        if (GAME_SERVICE != nullptr)
            GAME_SERVICE->Update();
        Frame();
    }
    void AdsFrames(int n)
    {
        for (int i = 0; i < n; ++i)
            AdsFrame();
    }
    // Finger 0 down at the menu-view point `at` for a frame, then up for a frame.
    void TapAt(b2Vec2 at)
    {
        SetFinger(0, 1, at, at);
        AdsFrame();
        SetFinger(0, 2, at, at);
        AdsFrame();
    }
    // Waits for the Java side's answers, then lets one frame deliver them.
    void Answer()
    {
        Settle();
        AdsFrame();
    }
    static void Settle() { ASSERT_TRUE(Side().WaitIdle(5000)); }
    static platform::DesktopJavaSide& Side() { return platform::DesktopJavaSide::Instance(); }
    static int CountOf(char const* call)
    {
        int n = 0;
        for (std::string const& c : Side().Calls())
            n += c == call ? 1 : 0;
        return n;
    }
    AdsService* Ads() const { return GAME_SERVICE != nullptr ? GAME_SERVICE->ads : nullptr; }

    MenuScreen* modes = nullptr;  // the screen, as its own type
};

}  // namespace menu_screen_test
