#include "platform/Engine.h"

#include "platform/Director.h"
#include "platform/FileSystem.h"
#include "platform/GLView.h"
#include "platform/Program.h"
#include "platform/RenderTexture.h"
#include "platform/Renderer.h"
#include "platform/backend/Backend.h"
#include "platform/backend/NullBackend.h"
#include "platform/backend/SdlBackend.h"

#if __has_include("platform/audio/AudioEngine.h")
#include "platform/audio/AudioEngine.h"
#define PLATFORM_HAS_AUDIO 1
#else
#define PLATFORM_HAS_AUDIO 0
#endif

#if __has_include("platform/text/GlyphAtlas.h")
#include "platform/text/BitmapFont.h"
#include "platform/text/GlyphAtlas.h"
#define PLATFORM_HAS_TEXT 1
#else
#define PLATFORM_HAS_TEXT 0
#endif

#include <ctime>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

namespace {
Engine* gEngine = nullptr;
constexpr double kDisplayPeriod = 1.0 / 60.0;
// How often freed heap pages are handed back to the system.
constexpr long kTrimEveryFrames = 600;
}  // namespace

Engine* Engine::Current() { return gEngine; }

unsigned Engine::StartupSeed() {
    if (gEngine && gEngine->options_.seeded) return gEngine->options_.seed;
    return unsigned(std::time(nullptr));
}

Engine::Engine(const EngineOptions& options) : options_(options) {
    if (options_.width <= 0) options_.width = 1280;
    if (options_.height <= 0) options_.height = 720;
    if (options_.fps < 0) options_.fps = 0;
    gEngine = this;
    NoteDrawSetupChange();
}

Engine::~Engine() {
    Shutdown();
    if (gEngine == this) gEngine = nullptr;
    NoteDrawSetupChange();
}

bool Engine::Start() {
    if (started_) return true;
    gEngine = this;
    if (!options_.dataDir.empty()) {
        FileSystem::SetWritablePath(options_.dataDir);
    } else {
        FileSystem::WritablePath();
    }
    Director::Get().Reset();
    if (options_.backend == BackendKind::Null) {
        backend_.reset(new NullBackend());
    } else {
        backend_.reset(new SdlBackend());
    }
    // Another backend: a run of quads set up with the last one must not go on.
    NoteDrawSetupChange();
    if (!backend_->Start(options_)) {
        backend_.reset(new NullBackend());
        NoteDrawSetupChange();
        return false;
    }
    Director::Get().GetRenderer().SetRecording(options_.backend == BackendKind::Null);
#if PLATFORM_HAS_AUDIO
    AudioEngine::Init(options_.backend == BackendKind::Null ? AudioEngine::Backend::Null
                                                            : AudioEngine::Backend::Sdl);
    AudioEngine::SetPathResolver([](const std::string& path) { return FileSystem::FullPath(path); });
#endif
    started_ = true;
    quit_ = false;
    background_ = false;
    framesRun_ = 0;
    lastTime_ = -1.0;
    screenshotTaken_ = false;
    screenshotFailed_ = false;
    return true;
}

bool Engine::Launch(std::unique_ptr<Application> application) {
    if (!started_ || !application) return false;
    application_ = std::move(application);
    attributes_ = ContextAttributes{};
    application_->ConfigureContext(attributes_);
    return application_->OnLaunch();
}

void Engine::PostEvent(InputEvent event) { pending_.push_back(std::move(event)); }

void Engine::Deliver(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    Scene* scene = Director::Get().RunningScene();
    Layer* layer = scene && scene->IsRunning() ? scene->GetLayer() : nullptr;
    switch (event.kind) {
    case Kind::TouchBegan:
    case Kind::TouchMoved:
    case Kind::TouchEnded:
    case Kind::TouchCancelled:
        if (!layer || !layer->AreTouchesEnabled() || event.touches.empty()) return;
        if (event.kind == Kind::TouchBegan) layer->OnTouchesBegan(event.touches);
        if (event.kind == Kind::TouchMoved) layer->OnTouchesMoved(event.touches);
        if (event.kind == Kind::TouchEnded) layer->OnTouchesEnded(event.touches);
        if (event.kind == Kind::TouchCancelled) layer->OnTouchesCancelled(event.touches);
        return;
    case Kind::KeyPressed:
    case Kind::KeyReleased:
        if (!layer || !layer->IsKeyboardEnabled()) return;
        if (event.kind == Kind::KeyPressed) layer->OnKeyPressed(event.keyCode);
        else layer->OnKeyReleased(event.keyCode);
        return;
    case Kind::Background:
        // Minimising and losing focus often come together: the game hears it once.
        if (background_) return;
        background_ = true;
        if (application_) application_->OnEnterBackground();
        return;
    case Kind::Foreground:
        if (!background_) return;
        background_ = false;
        if (application_) application_->OnEnterForeground();
        return;
    case Kind::Quit:
        if (!quit_ && application_) application_->OnQuit();
        quit_ = true;
        return;
    }
}

float Engine::NextFrameTime() {
    if (options_.fps > 0) return 1.0f / float(options_.fps);
    const double now = backend_->Now();
    Director& director = Director::Get();
    double dt = kDisplayPeriod;
    // The first frame, and the first after a restart, get one display period instead of the time
    // the game did not run.
    if (lastTime_ >= 0.0 && !director.clockRestarted_) dt = now - lastTime_;
    director.clockRestarted_ = false;
    lastTime_ = now;
    return float(dt);
}

void Engine::Frame(float dt, bool last) {
    Director& director = Director::Get();
    Renderer& renderer = director.GetRenderer();
    director.BeginFrame(dt);
    renderer.BeginFrame();
#if PLATFORM_HAS_AUDIO
    AudioEngine::Tick(dt);
#endif
    // The design resolution maps onto the whole window: projection in design points, viewport in
    // window pixels (the same numbers unless the game chose another design size).
    const Size frame = director.GetView() ? director.GetView()->FrameSize() : director.VisibleSize();
    renderer.SetScreenSize(director.VisibleSize());
    renderer.SetScreenViewport(int(frame.width), int(frame.height));
    if (backend_->HasWindow()) backend_->BeginScreenFrame(int(frame.width), int(frame.height));
    Scene* scene = director.RunningScene();
    Layer* layer = scene && scene->IsRunning() ? scene->GetLayer() : nullptr;
    if (layer && layer->IsUpdateScheduled()) layer->Update(dt);
    // Update may have replaced the scene.
    scene = director.RunningScene();
    layer = scene && scene->IsRunning() ? scene->GetLayer() : nullptr;
    if (layer) layer->Draw(renderer);
    // Targets left begun at the end of a frame would swallow the next frame's screen drawing.
    while (RenderTexture* target = renderer.CurrentTarget()) target->End();
    renderer.RunQueuedCallbacks();
    if (last && !options_.screenshot.empty() && !screenshotTaken_) {
        screenshotTaken_ = true;
        screenshotFailed_ = !SaveScreenshot(options_.screenshot);
    }
    if (backend_->HasWindow()) backend_->Present();
}

void Engine::Pace(double frameStart) {
    if (backend_->Kind() == BackendKind::Null) return;
    if (options_.offscreen && options_.fps > 0 && !options_.realTime) return;
    double period = options_.fps > 0 ? 1.0 / options_.fps : kDisplayPeriod;
    if (options_.fps == 0 && backend_->PresentWaitsForDisplay() && Director::Get().IsAnimating()) return;
    const double left = period - (backend_->Now() - frameStart);
    if (left > 0.0) backend_->Sleep(left);
}

bool Engine::RunFrame() {
    if (!started_ || quit_) return false;
    const double frameStart = backend_->Now();
    backend_->PollEvents(*this);
    std::vector<InputEvent> events;
    events.swap(pending_);
    for (const InputEvent& event : events) {
        Deliver(event);
        if (quit_) break;
    }
    Director& director = Director::Get();
    if (quit_ || director.IsQuitRequested()) {
        quit_ = true;
        // A closed window still leaves its last picture when one was asked for.
        if (!options_.screenshot.empty() && !screenshotTaken_ && director.IsAnimating()) {
            Frame(NextFrameTime(), true);
        }
        return false;
    }
    ++framesRun_;
#ifdef __GLIBC__
    // Freed blocks in the middle of the heap stay resident until the allocator is asked to give
    // their pages back; pictures and glyphs met, sounds and fights come and go all through a run,
    // so without this the resident size creeps up by some 10 MB over the first half hour. Every
    // ten seconds at 60 frames a second: the walk over the free blocks takes well under a
    // millisecond.
    if (framesRun_ % kTrimEveryFrames == 0) malloc_trim(0);
#endif
    const bool last = options_.frames > 0 && framesRun_ >= options_.frames;
    if (director.IsAnimating()) {
        Frame(NextFrameTime(), last);
    } else if (last && !options_.screenshot.empty() && !screenshotTaken_) {
        screenshotTaken_ = true;
        screenshotFailed_ = !SaveScreenshot(options_.screenshot);
    }
    Pace(frameStart);
    if (last || director.IsQuitRequested()) quit_ = true;
    return !quit_;
}

void Engine::Run() {
    while (RunFrame()) {
    }
}

bool Engine::SaveScreenshot(const std::string& path) {
    if (!started_ || path.empty()) return false;
    GLView* view = Director::Get().GetView();
    const Size size = view ? view->FrameSize() : Size{float(options_.width), float(options_.height)};
    Image image;
    if (!backend_->ReadScreen(int(size.width), int(size.height), image)) return false;
    return image.SavePng(path);
}

void Engine::Shutdown() {
    if (!started_) return;
    Director& director = Director::Get();
    director.EndScene();
    application_.reset();
#if PLATFORM_HAS_AUDIO
    AudioEngine::End();
#endif
    Program::ReleaseStandard();
#if PLATFORM_HAS_TEXT
    BitmapFont::ReleaseAll();
    GlyphAtlas::ReleaseAll();
#endif
    director.Reset();
    backend_->Stop();
    pending_.clear();
    started_ = false;
}

}  // namespace platform
