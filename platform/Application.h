#pragma once

#include <string>

#include "platform/Types.h"

namespace platform {

// The game's application object. The start-up code creates exactly one (CreateGameApplication) and
// the engine calls these four callbacks on the game thread.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Fills the GL context attributes; called once before any window exists.
    virtual void ConfigureContext(ContextAttributes& attributes);
    // Called once after start-up: creates the view, sets the projection, runs the first scene.
    // False ends the run.
    virtual bool OnLaunch() = 0;
    // The window was minimised or lost focus.
    virtual void OnEnterBackground() = 0;
    // The window was restored or got focus back.
    virtual void OnEnterForeground() = 0;
    // The window is being closed: the last moment to keep what the run holds. Once, before
    // the scene is torn down.
    virtual void OnQuit() {}

    // The application alive now, or null.
    static Application* Current();
};

// The engine's start hook: deletes any earlier application and returns the new one, owned by the
// caller of the hook (desktop_main). Defined by the game's top (game/), which wires its floors first.
Application* CreateGameApplication();

// A command-line option of the game itself rather than of the engine, defined by the game:
// `name` with the argument after it (`value`, null after the last one). Answers how many
// arguments it took, 0 for a name the game does not know, or -1 for a value it refuses, with
// `wanted` saying what the option takes.
int ParseGameOption(const std::string& name, const char* value, std::string& wanted);
// Once every option is read: whether the game's options make sense together; false with
// `problem` saying what is missing (the run is then refused).
bool CheckGameOptions(std::string& problem);
// The usage lines of the game's own options.
const char* GameOptionsUsage();
// Whether the run, as its options chose it, must keep real time even offscreen with a fixed
// frame rate (a LAN peer lives in real time with the others).
bool GameKeepsRealTime();

}  // namespace platform
