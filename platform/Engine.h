#pragma once

#include "platform/Application.h"
#include "platform/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Backend;

enum class BackendKind {
    Sdl,   // SDL2 window (or SDL's offscreen driver) with a GL ES 2 context, real audio
    Null,  // no GL, no audio device: records what is drawn, input is injected
};

struct EngineOptions {
    BackendKind backend = BackendKind::Sdl;
    bool offscreen = false;  // sdl: SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy
    int width = 1280;        // surface size in points (= pixels)
    int height = 720;
    int fps = 0;             // 0: real frame time at the display rate; N: dt = 1/N every frame
    long frames = 0;         // 0: run until the window closes; N: quit after N frames
    bool realTime = false;   // pace frames in real time even offscreen with --fps
    std::string dataDir;     // writable directory; "" for the default
    std::string screenshot;  // written as PNG from the last frame before quitting; "" for none
    std::string inputFile;   // recorded touches the game plays by frame (InputScript); "" for none
    std::string recordFile;  // where the game writes the touches it gets; "" for none
    bool seeded = false;     // true: StartupSeed gives `seed` instead of the time
    unsigned seed = 0;
};

// What can happen between frames: input and window changes.
struct InputEvent {
    enum class Kind {
        TouchBegan, TouchMoved, TouchEnded, TouchCancelled,
        KeyPressed, KeyReleased,
        Background, Foreground, Quit,
    };
    Kind kind = Kind::Quit;
    std::vector<Touch> touches;
    int keyCode = 0;
};

// Start-up, the frame loop and shut-down of one run, over the chosen backend. One engine at a time.
class Engine {
public:
    // The engine of this run, or null.
    static Engine* Current();
    // The seed for the random generator at start-up: --seed N when given, else the time.
    static unsigned StartupSeed();

    explicit Engine(const EngineOptions& options);
    // Shuts down if still running.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Sets up files, backend and audio. False when the backend cannot start (no video for sdl).
    bool Start();
    // Takes the application: asks its context attributes, then calls OnLaunch. False when launching
    // failed (the run should end).
    bool Launch(std::unique_ptr<Application> application);
    // One frame: input, audio tick, Update, Draw, completion callbacks, present. False once the loop
    // should end (window closed, quit asked, frame limit reached).
    bool RunFrame();
    // Frames until RunFrame says stop.
    void Run();
    // Writes what the screen shows now (the last frame) as an upright PNG. False on failure.
    bool SaveScreenshot(const std::string& path);
    // True when a screenshot was asked for (--screenshot) and none was written.
    bool ScreenshotFailed() const { return !options_.screenshot.empty() && (!screenshotTaken_ || screenshotFailed_); }
    // Ends the run: the scene (and its layer) is destroyed, then the application, then the audio
    // and the window.
    void Shutdown();

    // Queues an event for the start of the next frame (tests, and the sdl backend's event pump).
    void PostEvent(InputEvent event);

    const EngineOptions& Options() const { return options_; }
    // The context attributes the application asked for.
    const ContextAttributes& Attributes() const { return attributes_; }
    Backend& GetBackend() { return *backend_; }
    bool IsInBackground() const { return background_; }

private:
    void Deliver(const InputEvent& event);
    float NextFrameTime();
    void Frame(float dt, bool last);
    void Pace(double frameStart);

    EngineOptions options_;
    ContextAttributes attributes_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Application> application_;
    std::vector<InputEvent> pending_;
    bool started_ = false;
    bool quit_ = false;
    bool background_ = false;
    long framesRun_ = 0;
    double lastTime_ = -1.0;
    bool screenshotTaken_ = false;
    bool screenshotFailed_ = false;
};

}  // namespace platform
