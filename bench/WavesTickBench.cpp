// The game's tick in a real fight: the main screen started straight into the waves mode on a
// scenery map (6, the cave, and 9, the pirate ship), as `--mode waves --map N` starts it, with
// the player and 8, 16 or 32 armed bots of the mode's own roster brought in by the mode. Timed
// per tick is what the game loop runs between two draws: the camera, the screen's pre-process
// and update (the mode's update, the physics step, the speed force, the scene's update, the
// ragdoll world's update with the mode's and the standard plug-ins and every item, the fallen
// fighters, the camera and the ships) and the action timers. Beside it, on exactly the same
// state, the bare Box2D step (the world stepped as the game steps it, without the game's contact
// listener): each is run in a copy of the process made just before the tick (fork), so both
// start from the whole world as it is, contacts, warm-start and joint impulses, sleep timers and
// broad-phase boxes included, and neither disturbs the fight, which this process then ticks on
// itself. A third copy takes the bare step again: the calibration row, two identical steps that
// must read alike (`calibration`, their ratio, 1.00 within 0.05). Each copy first takes its own
// copy of every writable page, so that no page is copied inside the timing; the page faults left
// inside the timed part are counted (`faults_bare`, `faults_tick`: memory newly allocated).
// Times are the thread's CPU time, which load on the machine barely moves.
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
#include "bench/SameState.h"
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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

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

// FNV-1a over every body's position, angle and velocities as they are stored, in the world's
// order: any difference in the fight, down to the last bit of one body, changes it.
std::uint64_t FightHash(b2World const* world)
{
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    for (b2Body const* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        b2Vec2 const p = body->GetPosition();
        b2Vec2 const v = body->GetLinearVelocity();
        mix(p.x);
        mix(p.y);
        mix(body->GetAngle());
        mix(v.x);
        mix(v.y);
        mix(body->GetAngularVelocity());
    }
    return hash;
}

class WavesFight {
public:
    WavesFight(int map, int botCount) : host(1280, 720, 60), bots(botCount)
    {
        // Without the game's data the mode still starts, on a map with nothing of its own in
        // it: another fight, measured as if it were this one. The data is found next to the
        // program (or through GAME_ASSET_ROOT), as the game finds it; a run that finds none fails.
        if (!platform::FileSystem::CheckGameData(problem))
            return;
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
    // Why the fight did not start, when the game's data was not found.
    std::string const& Problem() const { return problem; }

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
            player->bone->ResetHealth(kLife);
        StockRoster();
    }

    PhysicWorld* Physics() const { return screen->GetPhysics(); }
    b2World const* World() const { return screen->GetPhysics()->world; }
    int Fighters() const { return static_cast<int>(screen->GetWorld()->Ragdolls().size()); }
    int Enemies() const { return waves->CountAliveEnemies(); }
    int Items() const { return static_cast<int>(screen->GetWorld()->Items().size()); }
    int HeldItems() const
    {
        int held = 0;
        for (Ragdoll* fighter : screen->GetWorld()->Ragdolls())
            held += (fighter->LeftItem() != nullptr) + (fighter->RightItem() != nullptr);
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
    std::string problem;
    std::string dir;
    std::string savedWritable;
    GameContext* context = nullptr;
    std::unique_ptr<ScreenMain> screen;
    WavesGame* waves = nullptr;
    std::vector<BotDef> recipes;
};

// Every timed tick runs three copies of the process, made from the same state just before the
// game's own tick: one takes the bare step, one the whole tick, one the bare step again (the
// calibration: two identical bare steps, which must read alike). Their order turns from tick to
// tick, so none is always first. Then this process runs the tick itself, untimed, and the fight
// goes on exactly as it would unmeasured.
void BM_WavesTick(benchmark::State& state)
{
    WavesFight fight(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!fight.Problem().empty()) {
        bench::Fail(state, fight.Problem().c_str());
        return;
    }
    if (!fight.Ready()) {
        bench::Fail(state, "the waves mode did not start with a roster");
        return;
    }
    std::vector<double> bare, tick, again, here;
    double bareFaults = 0.0, tickFaults = 0.0, hereFaults = 0.0;
    double enemies = 0.0, items = 0.0, held = 0.0;
    int turn = 0;
    int const map = static_cast<int>(state.range(0));
    int const bots = static_cast<int>(state.range(1));
    auto printFight = [&](int ticks) {
        std::fprintf(stderr, "fight map %d bots %d after %d timed ticks: %d bodies, hash %016llx\n", map, bots,
                     ticks, fight.World()->GetBodyCount(),
                     static_cast<unsigned long long>(FightHash(fight.World())));
    };
    printFight(0);
    int ticks = 0;
    for (auto _ : state) {
        fight.KeepGoing();
        bench::Timed runs[3];
        if (!bench::TimeBareTickBare(fight.Physics(), [&] { fight.Tick(); }, turn, runs[0], runs[1], runs[2])) {
            bench::Fail(state, "a copy of the fight did not report its time");
            return;
        }
        turn = (turn + 1) % 3;
        bare.push_back(runs[0].us);
        tick.push_back(runs[1].us);
        again.push_back(runs[2].us);
        bareFaults += static_cast<double>(runs[0].faults);
        tickFaults += static_cast<double>(runs[1].faults);
        // The tick itself, here, after the same preparation as in the copies: the check that a
        // copy times what this process would.
        bench::OwnEveryPage();
        long const faults = bench::MinorFaults();
        double const start = bench::ThreadCpuUs();
        fight.Tick();
        here.push_back(bench::ThreadCpuUs() - start);
        hereFaults += static_cast<double>(bench::MinorFaults() - faults);
        enemies += fight.Enemies();
        items += fight.Items();
        held += fight.HeldItems();
        if (++ticks % 100 == 0 || ticks == static_cast<int>(state.max_iterations))
            printFight(ticks);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_step_us"] = bench::Sum(bare) / n;
    state.counters["tick_us"] = bench::Sum(tick) / n;
    state.counters["tick_per_bare_step"] = bench::Sum(tick) / bench::Sum(bare);
    state.counters["median_bare_us"] = bench::Median(bare);
    state.counters["median_tick_us"] = bench::Median(tick);
    state.counters["median_ratio"] = bench::Median(tick) / bench::Median(bare);
    state.counters["calibration"] = bench::Sum(again) / bench::Sum(bare);
    state.counters["tick_here_us"] = bench::Sum(here) / n;
    state.counters["tick_here_per_copy"] = bench::Sum(here) / bench::Sum(tick);
    state.counters["faults_here"] = hereFaults / n;
    state.counters["faults_bare"] = bareFaults / n;
    state.counters["faults_tick"] = tickFaults / n;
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
        b->ArgsProduct({{6, 9}, {8, 16, 32}})->Iterations(600);
}

}  // namespace

GAME_BENCH_MAIN()
