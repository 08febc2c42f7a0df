#pragma once

// The main screen as the game makes it: on the fighter tests' engine and context, with save
// data and a writable directory of the test's own, so that no test reads or writes the
// player's real save file.
#include "tests/fighters/ai_bot_scene.h"

#include "app/data/Config.h"
#include "app/data/DefaultSetting.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "platform/FileSystem.h"
#include "screens/MenuSupport.h"
#include "screens/ScreenMain.h"
#include "tests/screens/arena_screen.h"
#include "tests/screens/screen_loop.h"
#include "tests/support/TestFiles.h"

#include <functional>
#include <memory>
#include <string>

namespace screentest {

class ScreenScene : public ai_test::BotScene {
protected:
    ScreenScene() : savedWritable(platform::FileSystem::WritablePath())
    {
        platform::FileSystem::SetWritablePath(dir.Path());
        context->setting = new Setting();
    }
    ~ScreenScene() override
    {
        screen.reset();
        platform::FileSystem::SetWritablePath(savedWritable);
    }

    // Writes a current save file: first-run values changed by `edit`.
    void WriteSave(std::function<void(Setting&)> const& edit)
    {
        Setting s;
        InitDefaultSetting(s, Config());
        s.invalid = false;
        edit(s);
        ASSERT_TRUE(s.Save("setting.dat"));
    }
    // Makes and starts the screen, which loads the save file.
    void Start()
    {
        screen = std::make_unique<ScreenMain>();
        screen->StartScreen();
    }
    // The same on the practice arena, whatever map is saved.
    void StartOnArena()
    {
        screen = std::make_unique<ArenaOnlyScreen>();
        screen->StartScreen();
    }
    // One tick of the game loop: the screen, every tween and timer, the drawing, the input.
    void Frame() { PlayFrame(*screen, *context); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Finger 0 of the input record goes down or up at the menu-view point p, as the platform
    // reports a mouse button.
    void Touch(b2Vec2 p, bool down) { screentest::Touch(*context, p, down); }
    // Finger 0 down at p for a frame, then up for a frame.
    void Tap(b2Vec2 p)
    {
        Touch(p, true);
        Frame();
        Touch(p, false);
        Frame();
    }
    // The save file as a fresh load reads it.
    Setting SavedFile() const
    {
        Setting s;
        s.Load("setting.dat");
        return s;
    }

    testsupport::ScopedTempDir dir;
    std::string savedWritable;
    std::unique_ptr<ScreenMain> screen;
};

}  // namespace screentest
