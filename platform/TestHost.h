#pragma once

#include "platform/Application.h"
#include "platform/DrawRecord.h"
#include "platform/Engine.h"
#include "platform/Layer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A whole run on the null backend for unit tests: a fresh temporary writable directory, a fixed
// frame time, injected input. Destroying the host destroys the scene, then the application, then
// the directory.
//
//   platform::TestHost host(1280, 720, 60);
//   auto* layer = host.RunLayer(std::make_unique<MyLayer>());
//   host.TouchBegan(0, 100, 200);
//   host.Step(3);
//   EXPECT_EQ(host.Labels().size(), 1u);
class TestHost {
public:
    // A JPEG of `width` x `height` RGBA pixels (alpha dropped) at the given quality, for photo
    // import fixtures; empty on failure.
    static std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& rgba, int width, int height, int quality);

    explicit TestHost(int width = 1280, int height = 720, int fps = 60);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // Launches `application` (it makes its view and scene itself). False when OnLaunch failed.
    bool Launch(std::unique_ptr<Application> application);
    // Makes a view named "TamberkGame" when there is none and runs `layer` in a new scene (its
    // Init runs now). Returns the layer, owned by the scene.
    template <class L>
    L* RunLayer(std::unique_ptr<L> layer) {
        L* raw = layer.get();
        RunLayerImpl(std::move(layer));
        return raw;
    }

    // Runs `frames` frames of 1/fps seconds each. Stops early when the run ended (Closed()).
    void Step(int frames = 1);

    // Input for the start of the next frame; locations in points, origin bottom-left.
    void TouchBegan(int id, float x, float y);
    void TouchMoved(int id, float x, float y);
    void TouchEnded(int id, float x, float y);
    void TouchCancelled(int id, float x, float y);
    void KeyPressed(int keyCode);
    void KeyReleased(int keyCode);
    // Window changes for the start of the next frame.
    void EnterBackground();
    void EnterForeground();
    void Close();
    // True once the run has ended.
    bool Closed() const { return closed_; }

    // What the last frame drew, in order.
    const std::vector<DrawRecord>& LastFrame() const;
    // The label records of the last frame.
    std::vector<DrawRecord> Labels() const;
    // The temporary writable directory, with a trailing '/'.
    const std::string& DataDir() const { return dataDir_; }
    Engine& GetEngine() { return *engine_; }

private:
    void RunLayerImpl(std::unique_ptr<Layer> layer);
    void Post(InputEvent::Kind kind, int id, float x, float y);

    std::string dataDir_;
    std::unique_ptr<Engine> engine_;
    bool closed_ = false;
};

}  // namespace platform
