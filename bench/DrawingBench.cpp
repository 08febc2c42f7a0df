// What one frame of heavy drawing costs on the CPU side: queuing sprites and labels through
// GameGraphic (null backend with the test recording off, so no GPU time is measured; batching
// still runs), and one save and one load of the save file. bench_FrameSubmitBench measures the
// same through the real GL backend.
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "bench/BenchMain.h"
#include "platform/Director.h"
#include "platform/Renderer.h"
#include "platform/TestHost.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The constructor body needs the host, camera and graphic already built, which the member order
// ensures. On destruction the order reverses, so the image goes first and the host last.
struct DrawingWorld {
    DrawingWorld() : host(1280, 720, 60) {
        float insets[4] = {0, 0, 0, 0};
        InitEnvironmentVariable(1280.0f, 720.0f, insets, 240);
        platform::Director::Get().GetRenderer().SetRecording(false);
        graphic.BindCamera(&camera);
        camera.UpdateCamera();
        graphic.text.SetFont("comic_sans.ttf");
        graphic.text.SetFontSize(2.0f);
        image = std::make_unique<GameImage>("GameData/Graphic/game_images/skin/stick/head/head0.png",
                                            "game_images/skin/stick/head/head0", 176, 176, true);
    }
    platform::TestHost host;
    GameCamera camera;
    GameGraphic graphic;
    std::unique_ptr<GameImage> image;
};

// Built on the first call, so after the options are read and only if a benchmark that needs it
// runs. All benchmarks here share this one world, with its font and camera settings.
DrawingWorld& World() {
    static DrawingWorld world;
    return world;
}

void BM_QueueSprites(benchmark::State& state) {
    DrawingWorld& world = World();
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<GameSprite>> sprites;
    for (int i = 0; i < count; ++i) {
        auto sprite = std::make_unique<GameSprite>(world.image.get());
        // Spread over the visible part of the world so that nothing is culled.
        const b2Vec2 view = world.camera.viewSize;
        // Lays the sprites on a grid of 100 columns by 100 rows, from -0.5 to 0.49 of the view
        // around its centre. Sprite 250 is in column 50, row 2: x is the centre, y is 0.48 of the
        // view height below centre.y. From 10000 sprites on, positions would repeat.
        sprite->position.Set(world.camera.centre.x + view.x * ((i % 100) / 100.0f - 0.5f),
                             world.camera.centre.y + view.y * ((i / 100) % 100 / 100.0f - 0.5f));
        sprite->angle = 0.01f * i;
        sprites.push_back(std::move(sprite));
    }
    // The sprites are made before this loop, so only starting the frame and queuing them is timed.
    for (auto _ : state) {
        platform::Director::Get().GetRenderer().BeginFrame();
        world.graphic.BeginFrame();
        for (auto& sprite : sprites) sprite->Draw(&world.graphic);
    }
    state.SetItemsProcessed(state.iterations() * count);
    // The picture belongs to World() and is used again when the library reruns this function; the
    // sprites were only given a raw pointer to it.
    for (auto& sprite : sprites) sprite->ClearImages();
}

// Labels keep their texts (`changing` false) or all show another number every frame.
void QueueLabels(benchmark::State& state, bool changing) {
    DrawingWorld& world = World();
    const int count = static_cast<int>(state.range(0));
    char text[32];
    int frame = 0;
    for (auto _ : state) {
        platform::Director::Get().GetRenderer().BeginFrame();
        world.graphic.BeginFrame();
        ++frame;
        for (int i = 0; i < count; ++i) {
            // With `changing`, label 999 shows 0 in frame 1, as (999 + 1) % 1000 is 0. At 1000
            // labels each frame therefore holds the same thousand numbers, each moved by one
            // label.
            std::snprintf(text, sizeof text, "%d", (i + (changing ? frame : 0)) % 1000);
            // Rows of 40 labels, 3 units apart, with 2 units between rows: label 999 is in column
            // 39, row 24, at (57, 18).
            world.graphic.DrawString(text, b2Vec2(-60.0f + (i % 40) * 3.0f, -30.0f + (i / 40) * 2.0f), 0.0f,
                                     TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, false, false, false);
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
void BM_QueueFixedLabels(benchmark::State& state) { QueueLabels(state, false); }
void BM_QueueChangingLabels(benchmark::State& state) { QueueLabels(state, true); }

Setting FilledSetting() {
    Setting setting;
    for (int i = 0; i < 40; ++i) {
        setting.weapons.push_back(i);
        setting.storyModeScores.push_back(i * 3);
    }
    setting.coin = 123456;
    return setting;
}

void BM_SaveSetting(benchmark::State& state) {
    // Called only for its side effect: the host and the environment are set up before any setting
    // is used.
    World();
    Setting setting = FilledSetting();
    for (auto _ : state) benchmark::DoNotOptimize(setting.Save("setting.dat"));
}

void BM_LoadSetting(benchmark::State& state) {
    World();
    // Written here, untimed, so that the load has a filled file even when the filter leaves out
    // the save benchmark.
    FilledSetting().Save("setting.dat");
    for (auto _ : state) {
        // A new object for each load, so no list carries over from the load before; making and
        // destroying it is part of the measured time.
        Setting setting;
        setting.Load("setting.dat");
        benchmark::DoNotOptimize(setting.coin);
    }
}

GAME_BENCH_REGISTER(RegisterDrawing) {
    // Fixes one iteration in a short run; otherwise the library picks the number itself.
    auto once = [](benchmark::internal::Benchmark* b) {
        if (bench::ShortRun()) b->Iterations(1);
    };
    once(benchmark::RegisterBenchmark("BM_QueueSprites", BM_QueueSprites)
             ->Arg(bench::Sized(10000, 100))
             ->Unit(benchmark::kMillisecond));
    once(benchmark::RegisterBenchmark("BM_QueueFixedLabels", BM_QueueFixedLabels)
             ->Arg(bench::Sized(1000, 10))
             ->Unit(benchmark::kMillisecond));
    once(benchmark::RegisterBenchmark("BM_QueueChangingLabels", BM_QueueChangingLabels)
             ->Arg(bench::Sized(1000, 10))
             ->Unit(benchmark::kMillisecond));
    once(benchmark::RegisterBenchmark("BM_SaveSetting", BM_SaveSetting)->Unit(benchmark::kMicrosecond));
    once(benchmark::RegisterBenchmark("BM_LoadSetting", BM_LoadSetting)->Unit(benchmark::kMicrosecond));
}

}  // namespace

GAME_BENCH_MAIN()
