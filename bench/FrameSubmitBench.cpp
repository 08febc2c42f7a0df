// What one frame costs to submit through the real GL backend (SDL offscreen, Mesa on the CPU):
// 10,000 sprites (or none) and 1,000 labels queued through GameGraphic, batched, handed to GL, the frame
// finished. Labels either keep their texts or all change every frame. The counter `cpu_ms` is the
// main thread's CPU time per frame up to the end of submission (queue, batch, draw calls), the
// benchmark's own time is the wall time of the whole frame with the driver's rasterising;
// `draw_calls` is per frame.
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "bench/BenchMain.h"
#include "platform/Director.h"
#include "platform/Engine.h"
#include "platform/GLView.h"
#include "platform/Renderer.h"
#include "platform/backend/Backend.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct GlWorld {
    GlWorld() {
        platform::EngineOptions options;
        options.offscreen = true;
        options.fps = 60;
        char dir[] = "/tmp/tamberk_bench_XXXXXX";
        options.dataDir = std::string(mkdtemp(dir)) + "/";
        engine = std::make_unique<platform::Engine>(options);
        if (!engine->Start()) std::abort();
        platform::GLView* view = platform::GLView::Create("TamberkGame");
        if (view == nullptr) std::abort();
        platform::Director::Get().SetView(view);
        platform::Director::Get().SetProjection2D();
        float insets[4] = {0, 0, 0, 0};
        InitEnvironmentVariable(1280.0f, 720.0f, insets, 240);
        graphic.BindCamera(&camera);
        camera.UpdateCamera();
        graphic.text.SetFont("comic_sans.ttf");
        graphic.text.SetFontSize(2.0f);
        image = std::make_unique<GameImage>("GameData/Graphic/game_images/skin/stick/head/head0.png",
                                            "game_images/skin/stick/head/head0", 176, 176, true);
        for (int i = 0; i < 10000; ++i) {
            auto sprite = std::make_unique<GameSprite>(image.get());
            // Spread over the visible part of the world so that nothing is culled.
            const b2Vec2 view = camera.viewSize;
            sprite->position.Set(camera.centre.x + view.x * ((i % 100) / 100.0f - 0.5f),
                                 camera.centre.y + view.y * ((i / 100) % 100 / 100.0f - 0.5f));
            sprite->angle = 0.01f * i;
            sprites.push_back(std::move(sprite));
        }
    }
    ~GlWorld() {
        for (auto& sprite : sprites) sprite->ClearImages();
        sprites.clear();
        image.reset();
    }

    // One frame; labels show `i + shift` (shift 0 every frame: fixed texts).
    void Frame(int spriteCount, int labels, int shift, double& cpuMs) {
        platform::Backend& backend = engine->GetBackend();
        const double start = ThreadCpuMs();
        backend.BeginScreenFrame(1280, 720);
        platform::Director::Get().GetRenderer().BeginFrame();
        graphic.BeginFrame();
        for (int i = 0; i < spriteCount; ++i) sprites[size_t(i)]->Draw(&graphic);
        char text[32];
        for (int i = 0; i < labels; ++i) {
            std::snprintf(text, sizeof text, "%d", (i + shift) % 1000);
            graphic.DrawString(text, b2Vec2(-60.0f + (i % 40) * 3.0f, -30.0f + (i / 40) * 2.0f), 0.0f,
                               TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, false, false, false);
        }
        backend.Flush();
        cpuMs += ThreadCpuMs() - start;
        backend.Present();  // finishes the frame offscreen
    }

    std::unique_ptr<platform::Engine> engine;
    GameCamera camera;
    GameGraphic graphic;
    std::unique_ptr<GameImage> image;
    std::vector<std::unique_ptr<GameSprite>> sprites;
};

GlWorld& World() {
    // Kept to the end (GL goes down with the process); only its data folder is removed.
    static GlWorld* world = [] {
        auto* made = new GlWorld();
        static const std::string dataDir = made->engine->Options().dataDir;
        std::atexit([] { std::filesystem::remove_all(dataDir); });
        return made;
    }();
    return *world;
}

void RunFrames(benchmark::State& state, bool changing) {
    GlWorld& world = World();
    const int spriteCount = static_cast<int>(state.range(0));
    const int labels = static_cast<int>(state.range(1));
    double warm = 0;
    for (int i = 0; i < bench::Sized(5, 1); ++i) world.Frame(spriteCount, labels, changing ? i : 0, warm);
    double cpuMs = 0;
    const long calls = world.engine->GetBackend().DrawCalls();
    int frame = 0;
    for (auto _ : state) world.Frame(spriteCount, labels, changing ? ++frame : 0, cpuMs);
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpuMs / n;
    state.counters["draw_calls"] = static_cast<double>(world.engine->GetBackend().DrawCalls() - calls) / n;
}

void BM_SpritesAndFixedLabels(benchmark::State& state) { RunFrames(state, false); }
void BM_SpritesAndChangingLabels(benchmark::State& state) { RunFrames(state, true); }
// Arguments: sprites, labels. Labels alone show what changing texts cost against fixed ones.
GAME_BENCH_REGISTER(RegisterFrames) {
    for (auto* b : {benchmark::RegisterBenchmark("BM_SpritesAndFixedLabels", BM_SpritesAndFixedLabels),
                    benchmark::RegisterBenchmark("BM_SpritesAndChangingLabels", BM_SpritesAndChangingLabels)}) {
        if (bench::ShortRun())
            b->Args({100, 10})->Iterations(1);
        else
            b->Args({10000, 1000})->Args({0, 1000})->Iterations(60);
        b->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

GAME_BENCH_MAIN()
