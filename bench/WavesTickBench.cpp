// The game's tick in a real fight: the main screen started straight into the waves mode on a
// scenery map (6, the cave, and 9, the pirate ship), as `--mode waves --map N` starts it, with
// the player and 8, 16 or 32 armed bots of the mode's own roster brought in by the mode. Timed
// per tick is what the game loop runs between two draws: the camera, the screen's pre-process
// and update (the mode's update, the physics step, the speed force, the scene's update, the
// ragdoll world's update with the mode's and the standard plug-ins and every item, the fallen
// fighters, the camera and the ships) and the action timers. Interleaved with it, on the same
// world state just before each tick, the bare Box2D step (bench::TimeBareStep): every body
// saved, the world stepped without the game's contact listener, every body put back. A contact
// that first touches in that step skips its one begin call in the game's step; its pre-solve
// calls, which do the same work, still come every step.
//
// Nobody can be knocked out, so that the load stays the same: the recipes carry a huge life and
// the player's health is topped up between ticks. A bot that falls off the map is replaced by
// the mode from the roster, which is kept stocked. Counters are microseconds per tick, the mean
// and the median; `tick_per_bare_step` is the mean tick over the mean bare step and
// `median_ratio` the same of the medians. The draw is not timed (the null backend).
#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Config.h"
#include "app/data/DefaultSetting.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "bench/BenchArena.h"
#include "bench/BenchMain.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/factories/BotDef.h"
#include "fighters/physics/PhysicWorld.h"
#include "game/GameWiring.h"
#include "modes/ProcessMode.h"
#include "modes/WavesGame.h"
#include "modes/shared/BotSpawningSetting.h"
#include "platform/Director.h"
#include "platform/FileSystem.h"
#include "platform/Renderer.h"
#include "platform/TestHost.h"
#include "platform/audio/AudioEngine.h"
#include "screens/LaunchChoice.h"
#include "screens/ScreenMain.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kLife = 1e9f;
constexpr int kWarmup = 600;
// Shorter than the mode's first spawn delay: the company comes in only when the bench says.
constexpr int kStartTicks = 150;

// Weapons for the bots' two hands, melee, ranged and magic, cycled over the roster.
const RDItemTypeEnum kArms[][2] = {
    {ITEM_SWORD, ITEM_NONE},   {ITEM_GUN, ITEM_NONE},      {ITEM_FIRE, ITEM_FIRE},
    {ITEM_KATANA, ITEM_SABRE}, {ITEM_SHURIKEN, ITEM_NONE}, {ITEM_ICE, ITEM_ICE},
    {ITEM_AXE, ITEM_NONE},     {ITEM_KUNAI, ITEM_KUNAI},   {ITEM_LIGHTNING, ITEM_LIGHTNING},
    {ITEM_HAMMER, ITEM_NONE},  {ITEM_SNIPER, ITEM_NONE},   {ITEM_AIR, ITEM_AIR},
};

class WavesFight {
public:
    WavesFight(int map, int botCount) : host(1280, 720, 60), bots(botCount)
    {
        float insets[4] = {0, 0, 0, 0};
        InitEnvironmentVariable(1280.0f, 720.0f, insets, 240);
        platform::AudioEngine::Init(platform::AudioEngine::Backend::Null);
        // The null backend records every strip for tests; a game frame does not.
        platform::Director::Get().GetRenderer().SetRecording(false);
        WireGame();

        // A save of the bench's own, in a folder of its own, so that no real save is touched.
        char pattern[] = "/tmp/waves_tick_XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        dir = std::string(pattern) + "/";
        savedWritable = platform::FileSystem::WritablePath();
        platform::FileSystem::SetWritablePath(dir);
        {
            Setting s;
            InitDefaultSetting(s, Config());
            s.invalid = false;
            s.level = 10;
            s.waveModeScores.assign(8, 4);
            s.Save("setting.dat");
        }

        context = new GameContext();
        context->frameFactor = 1.0f;
        GAME_CONTEXT = context;
        context->InitContext();
        context->setting = new Setting();
        WORLD_SPEED_RATIO = 1.0f;

        std::srand(7);
        LAUNCH_CHOICE.mode = PROCESS_WAVES;
        LAUNCH_CHOICE.map = map;
        LAUNCH_CHOICE.stage = 1;
        screen = std::make_unique<ScreenMain>();
        screen->StartScreen();
        waves = dynamic_cast<WavesGame*>(screen->GetProcess());
        if (waves == nullptr)
            return;
        // The opening messages run out first, then the whole company comes in at once.
        for (int i = 0; i < kStartTicks; ++i)
            Tick();
        recipes = waves->roster;
        if (recipes.empty())
            return;
        for (size_t i = 0; i < recipes.size(); ++i) {
            BotDef& recipe = recipes[i];
            recipe.armed = true;
            recipe.life = kLife;
            recipe.leftHandItem = kArms[i % std::size(kArms)][0];
            recipe.rightHandItem = kArms[i % std::size(kArms)][1];
        }
        waves->maxAliveEnemies = bots;
        waves->spawnSetting->isFastSpawning = true;
        StockRoster();
        for (int i = waves->CountAliveEnemies(); i < bots; ++i)
            waves->SpawEnemyRagdoll();
        for (int i = 0; i < bench::Sized(kWarmup, 10); ++i) {
            KeepGoing();
            Tick();
        }
    }

    ~WavesFight()
    {
        screen.reset();
        RDSkin::ClearCanvasPool();
        GAME_CONTEXT = nullptr;
        delete context;
        LAUNCH_CHOICE = LaunchChoice();
        if (!dir.empty()) {
            platform::FileSystem::SetWritablePath(savedWritable);
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }

    WavesFight(WavesFight const&) = delete;
    WavesFight& operator=(WavesFight const&) = delete;

    bool Ready() const { return waves != nullptr && !recipes.empty(); }

    // What the game loop runs between two draws.
    void Tick()
    {
        context->camera->UpdateCamera();
        screen->PreProcess();
        screen->Update();
        GameActionManager::Process();
    }

    // Between ticks, untimed: the draw's frame start and the input reset the loop does, the
    // player kept standing, the roster kept stocked.
    void KeepGoing()
    {
        context->graphic->BeginFrame();
        context->input->ResetInput();
        if (Ragdoll* player = screen->GetPlayer(); player != nullptr && player->bone != nullptr)
            player->bone->health = player->bone->maxHealth = kLife;
        StockRoster();
    }

    PhysicWorld* Physics() const { return screen->GetPhysics(); }
    int Fighters() const { return static_cast<int>(screen->GetWorld()->ragdolls.size()); }
    int Enemies() const { return waves->CountAliveEnemies(); }
    int Items() const { return static_cast<int>(screen->GetWorld()->items.size()); }
    int HeldItems() const
    {
        int held = 0;
        for (Ragdoll* fighter : screen->GetWorld()->ragdolls)
            held += (fighter->leftItem != nullptr) + (fighter->rightItem != nullptr);
        return held;
    }

private:
    void StockRoster()
    {
        while (static_cast<int>(waves->roster.size()) < bots)
            waves->roster.insert(waves->roster.end(), recipes.begin(), recipes.end());
    }

    platform::TestHost host;
    int bots;
    std::string dir;
    std::string savedWritable;
    GameContext* context = nullptr;
    std::unique_ptr<ScreenMain> screen;
    WavesGame* waves = nullptr;
    std::vector<BotDef> recipes;
};

double Median(std::vector<double>& values)
{
    if (values.empty())
        return 0.0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void BM_WavesTick(benchmark::State& state)
{
    WavesFight fight(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!fight.Ready()) {
        bench::Fail(state, "the waves mode did not start with a roster");
        return;
    }
    std::vector<bench::BodyPose> poses;
    std::vector<double> bare;
    std::vector<double> tick;
    bare.reserve(static_cast<size_t>(state.max_iterations));
    tick.reserve(static_cast<size_t>(state.max_iterations));
    double enemies = 0.0;
    double items = 0.0;
    double held = 0.0;
    auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    for (auto _ : state) {
        fight.KeepGoing();
        bare.push_back(us(bench::TimeBareStep(fight.Physics(), poses)));
        const auto t0 = Clock::now();
        fight.Tick();
        const auto t1 = Clock::now();
        tick.push_back(us(t1 - t0));
        enemies += fight.Enemies();
        items += fight.Items();
        held += fight.HeldItems();
    }
    const double n = static_cast<double>(state.iterations());
    double bareSum = 0.0;
    double tickSum = 0.0;
    for (size_t i = 0; i < bare.size(); ++i) {
        bareSum += bare[i];
        tickSum += tick[i];
    }
    const double bareMedian = Median(bare);
    const double tickMedian = Median(tick);
    state.counters["bare_step_us"] = bareSum / n;
    state.counters["tick_us"] = tickSum / n;
    state.counters["tick_per_bare_step"] = tickSum / bareSum;
    state.counters["median_bare_us"] = bareMedian;
    state.counters["median_tick_us"] = tickMedian;
    state.counters["median_ratio"] = tickMedian / bareMedian;
    state.counters["enemies"] = enemies / n;
    state.counters["items"] = items / n;
    state.counters["held"] = held / n;
    state.counters["bodies"] = static_cast<double>(fight.Physics()->world->GetBodyCount());
}
GAME_BENCH_REGISTER(RegisterWavesTick)
{
    auto* b = benchmark::RegisterBenchmark("BM_WavesTick", BM_WavesTick)
                  ->ArgNames({"map", "bots"})
                  ->Unit(benchmark::kMicrosecond);
    if (bench::ShortRun())
        b->Args({6, 8})->Iterations(1);
    else
        b->ArgsProduct({{6, 9}, {8, 16, 32}})->Iterations(2000);
}

}  // namespace

GAME_BENCH_MAIN()
