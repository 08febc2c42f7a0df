#pragma once

#include "platform/Application.h"

// The game's application object: the engine drives the run through its four callbacks.
class AppDelegate : public platform::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    // Asks for an RGBA 8/8/8/8 surface with 24-bit depth, 8-bit stencil, no multisampling.
    void ConfigureContext(platform::ContextAttributes& attributes) override;
    // Makes the window "TamberkGame" when there is none, selects the 2D projection, sets the
    // design resolution to the visible size and runs the game's scene.
    bool OnLaunch() override;
    // Stops the frame callbacks and the audio; the notification centre goes inactive after
    // telling the game, which saves its progress.
    void OnEnterBackground() override;
    // Restarts the frame callbacks and the audio; the notification centre comes back.
    void OnEnterForeground() override;
    // A closing window is the game's last trip to the background: the same save runs.
    void OnQuit() override;
};
