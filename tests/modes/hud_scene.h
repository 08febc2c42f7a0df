#pragma once

// The scene the modes' HUD objects are tested on: the plug-in test scene (800 x 600 screen of
// 80 x 60 world units, a real world with fighters on flat ground at y = 0, drawn pictures read
// back in world units) with saved settings in a temporary writable folder. The camera shows
// the world at zoom 1 round the origin, so screen space and world space coincide. Frames run
// the action managers the way the game tick does.

#include "app/GameContext.h"
#include "app/data/Setting.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "platform/FileSystem.h"
#include "tests/support/TestFiles.h"
#include "tests/world_plugins/plugin_scene.h"

#include <functional>
#include <string>

namespace hud_test {

class HudScene : public plugin_test::PluginScene {
protected:
    HudScene() : savedWritable(platform::FileSystem::WritablePath())
    {
        platform::FileSystem::SetWritablePath(dir.Path());
        context->setting = new Setting();
    }
    ~HudScene() override { platform::FileSystem::SetWritablePath(savedWritable); }

    Setting* setting() { return context->setting; }

    // One frame of the tweens and timers, then `step`, then the input rolls over.
    void Frame(const std::function<void()>& step = {})
    {
        GameActionManager::Process();
        if (step)
            step();
        context->input->ResetInput();
    }
    void Frames(int n, const std::function<void()>& step = {})
    {
        for (int i = 0; i < n; ++i)
            Frame(step);
    }

    // Finger 0 goes down at a screen point for one frame of `step`, and up there in the next.
    void Tap(b2Vec2 at, const std::function<void()>& step)
    {
        SetFinger(0, 1, at, at);
        Frame(step);
        SetFinger(0, 2, at, at);
        Frame(step);
    }

    bool SaveFileExists() const { return platform::FileSystem::Exists(dir.Path() + "setting.dat"); }

    testsupport::ScopedTempDir dir;
    std::string savedWritable;
};

}  // namespace hud_test
