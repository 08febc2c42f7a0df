#pragma once

// The character screen's pickers on the null engine: an 800 x 600 screen whose menu view is
// 80 x 60 world units (camera scale 10 at zoom 1, (0, 0) at the centre), the generated
// pictures, null audio, save data and a writable directory of the test's own, and finger 0
// written by hand in world units.

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "platform/FileSystem.h"
#include "platform/TestHost.h"
#include "platform/audio/AudioEngine.h"
#include "tests/support/SavedScreenGlobals.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace looks_test {

class LooksScene : public ::testing::Test {
protected:
    LooksScene() : host(800, 600, 60), savedWritable(platform::FileSystem::WritablePath())
    {
        savedScreen.Replace(800.0f, 600.0f, 80.0f, 60.0f);
        platform::AudioEngine::Init(platform::AudioEngine::Backend::Null);
        platform::FileSystem::SetWritablePath(dir.Path());
        savedContext = GAME_CONTEXT;
        savedSpeed = WORLD_SPEED_RATIO;
        WORLD_SPEED_RATIO = 1.0f;
        context = new GameContext();
        context->frameFactor = 1.0f;
        GAME_CONTEXT = context;
        context->InitContext();
        context->setting = new Setting();
        context->setting->invalid = false;
        graphic = context->graphic;
        input = context->input;
        context->camera->UpdateCamera();
    }
    ~LooksScene() override
    {
        GAME_CONTEXT = savedContext;
        WORLD_SPEED_RATIO = savedSpeed;
        delete context;
        platform::FileSystem::SetWritablePath(savedWritable);
        platform::AudioEngine::Init(platform::AudioEngine::Backend::Null);
        savedScreen.Restore();
    }

    // Finger 0 in this frame: its state and where it is (world units at zoom 1).
    void SetFinger(int state, b2Vec2 world)
    {
        Finger& f = input->fingers[0];
        f.prevX = f.x;
        f.prevY = f.y;
        f.x = world.x * 10.0f + 400.0f;
        f.y = world.y * 10.0f + 300.0f;
        f.state = state;
        context->camera->UpdateCamera();
    }
    void Down(b2Vec2 world) { SetFinger(1, world); }
    void MoveTo(b2Vec2 world) { SetFinger(0, world); }
    void Up(b2Vec2 world) { SetFinger(2, world); }
    void NoFinger() { input->fingers[0].state = 0; }

    // n ticks of every action manager.
    static void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            GameActionManager::Process();
    }

    // The save file as a fresh load reads it.
    Setting SavedFile() const
    {
        Setting s;
        s.Load("setting.dat");
        return s;
    }

    platform::TestHost host;
    testsupport::SavedScreenGlobals savedScreen;
    testsupport::ScopedTempDir dir;
    std::string savedWritable;
    GameContext* savedContext = nullptr;
    float savedSpeed = 1.0f;
    GameContext* context = nullptr;
    GameGraphic* graphic = nullptr;
    GameInput* input = nullptr;
};

// A picking strip (SkinTrade, ClothesTrade) of the scene, driven a frame at a time.
template <class Strip>
class StripScene : public LooksScene {
protected:
    // One frame: input, tweens, drawing; then the finger is held.
    void Frame()
    {
        strip->Update(context->input);
        Tick();
        strip->Draw(graphic);
        NoFinger();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Clicks the show button and lets the strip fade in.
    void Open()
    {
        Frame();
        const b2Vec2 button = strip->layout.showButton;
        Down(button);
        Frame();
        Up(button);
        Frame();
        ASSERT_TRUE(strip->open);
        Frames(31);
        ASSERT_EQ(strip->openTweenId, 0);
    }

    std::unique_ptr<Strip> strip;
};

}  // namespace looks_test
