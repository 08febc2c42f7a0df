/*
 * Sets up an engine on the null backend with a temporary directory and drives it by hand. Input
 * and window changes are posted to the engine as events, Step runs the frames, and LastFrame and
 * Labels then read what the renderer recorded. Once a frame reports the end of the run, closed_ is
 * set and Step runs no more.
 */
#include "platform/TestHost.h"

#include "platform/Director.h"
#include "platform/FileSystem.h"
#include "platform/GLView.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"

#include <SDL.h>
#include <SDL_image.h>

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

int RemoveEntry(const char* path, const struct stat* st, int flag, struct FTW* ftw) {
    (void)st;
    (void)flag;
    (void)ftw;
    std::remove(path);
    // Zero keeps the walk going, so an entry that cannot be removed does not stop the rest.
    return 0;
}

std::string MakeTemporaryDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tamberk_test_XXXXXX";
    // mkdtemp writes the final name over the X's in place, so it needs a writable buffer ending in
    // a zero byte. On failure the name is empty and the destructor has nothing to remove.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (!mkdtemp(buffer.data())) return "";
    return std::string(buffer.data()) + "/";
}

}  // namespace

TestHost::TestHost(int width, int height, int fps) : dataDir_(MakeTemporaryDir()) {
    EngineOptions options;
    options.backend = BackendKind::Null;
    options.width = width;
    options.height = height;
    options.fps = fps > 0 ? fps : 60;
    options.dataDir = dataDir_;
    engine_.reset(new Engine(options));
    engine_->Start();
}

TestHost::~TestHost() {
    // The engine goes first, so that nothing it runs while shutting down finds its directory gone.
    engine_.reset();
    // FTW_DEPTH visits the contents before their folder, which can only be removed once empty.
    // FTW_PHYS does not follow symbolic links, so what they point to outside the directory stays.
    if (!dataDir_.empty()) nftw(dataDir_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool TestHost::Launch(std::unique_ptr<Application> application) {
    return engine_->Launch(std::move(application));
}

void TestHost::RunLayerImpl(std::unique_ptr<Layer> layer) {
    Director& director = Director::Get();
    // A view that is already there is kept, so a second layer runs in the same one.
    if (!director.GetView()) director.SetView(GLView::Create("TamberkGame"));
    director.SetProjection2D();
    director.RunWithScene(std::unique_ptr<Scene>(new Scene(std::move(layer))));
}

void TestHost::Step(int frames) {
    for (int i = 0; i < frames && !closed_; ++i) {
        if (!engine_->RunFrame()) closed_ = true;
    }
}

// Each call posts an event with a single touch: two fingers moving together make two events.
void TestHost::Post(InputEvent::Kind kind, int id, float x, float y) {
    InputEvent event;
    event.kind = kind;
    event.touches.push_back(Touch{id, Vec2{x, y}});
    engine_->PostEvent(std::move(event));
}

void TestHost::TouchBegan(int id, float x, float y) { Post(InputEvent::Kind::TouchBegan, id, x, y); }
void TestHost::TouchMoved(int id, float x, float y) { Post(InputEvent::Kind::TouchMoved, id, x, y); }
void TestHost::TouchEnded(int id, float x, float y) { Post(InputEvent::Kind::TouchEnded, id, x, y); }
void TestHost::TouchCancelled(int id, float x, float y) {
    Post(InputEvent::Kind::TouchCancelled, id, x, y);
}

void TestHost::KeyPressed(int keyCode) {
    engine_->PostEvent(InputEvent{InputEvent::Kind::KeyPressed, {}, keyCode});
}

void TestHost::KeyReleased(int keyCode) {
    engine_->PostEvent(InputEvent{InputEvent::Kind::KeyReleased, {}, keyCode});
}

void TestHost::EnterBackground() { engine_->PostEvent(InputEvent{InputEvent::Kind::Background, {}, 0}); }
void TestHost::EnterForeground() { engine_->PostEvent(InputEvent{InputEvent::Kind::Foreground, {}, 0}); }
// closed_ does not change here, but in the Step whose frame reports the end.
void TestHost::Close() { engine_->PostEvent(InputEvent{InputEvent::Kind::Quit, {}, 0}); }

// Refers to the renderer's own list, which is cleared when the next frame begins; copy it to
// compare frames. Labels returns copies.
const std::vector<DrawRecord>& TestHost::LastFrame() const { return Director::Get().GetRenderer().Records(); }

std::vector<DrawRecord> TestHost::Labels() const {
    std::vector<DrawRecord> labels;
    for (const DrawRecord& record : LastFrame()) {
        if (record.kind == DrawRecord::Kind::Label) labels.push_back(record);
    }
    return labels;
}

std::vector<uint8_t> TestHost::EncodeJpeg(const std::vector<uint8_t>& rgba, int width, int height, int quality) {
    std::vector<uint8_t> out;
    if (rgba.size() != size_t(width) * size_t(height) * 4) return out;
    // The surface borrows the caller's pixels instead of copying them, so `rgba` has to outlive
    // it. SDL takes a non-const pointer, hence the cast.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return out;
    SDL_RWops* stream = SDL_RWFromFP(tmpfile(), SDL_TRUE);
    // The 0 leaves the stream open after saving, so that the JPEG can be read back from it. The
    // position after writing gives its size.
    if (stream && IMG_SaveJPG_RW(surface, stream, 0, quality) == 0) {
        const Sint64 size = SDL_RWtell(stream);
        out.resize(size_t(size > 0 ? size : 0));
        SDL_RWseek(stream, 0, RW_SEEK_SET);
        // A short read gives an empty result rather than a truncated picture.
        if (SDL_RWread(stream, out.data(), 1, out.size()) != out.size()) out.clear();
    }
    if (stream) SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    return out;
}

}  // namespace platform
