// One whole battle tick: the player's fighter against N bots (1, 4, 8, 16, 32) in a walled arena,
// every bot armed by the factory from a mix of melee, ranged and magic kinds, more weapons lying
// to be picked up. Timed per tick: the game's physics step, the ragdoll world's update (controls,
// bodies, skills, plug-ins, items) and the tick (both). Beside it, on exactly the same state, the
// bare Box2D step (the world stepped as the game steps it, without the game's contact listener).
// Each is run in a copy of the process made just before the tick (bench/SameState.h), so both
// start from the whole world as it is, contacts, warm-start and joint impulses, sleep timers and
// broad-phase boxes included; a third copy takes the bare step again, the calibration
// (`calibration`, two identical steps: 1.00 within 0.05). The battle then ticks on in this
// process, untimed, and is drawn into the null backend with the test recording off (the batching
// still runs): the draw is timed here, on the wall clock. The arena installs no world plug-in and
// runs no mode's update (bench_WavesTickBench times the real mode on real maps). Counters are
// microseconds per tick of the thread's CPU time (the means; `median_ratio` of the medians);
// `tick_per_bare_step` is the tick over the bare step.
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameInput.h"
#include "bench/ArenaBattle.h"
#include "bench/BenchMain.h"
#include "bench/SameState.h"
#include "fighters/held/RDItem.h"
#include "platform/Director.h"
#include "platform/Engine.h"
#include "platform/backend/Backend.h"
#include "platform/Renderer.h"

#include <box2d/box2d.h>

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Battle : bench::ArenaBattle {
    explicit Battle(int botCount)
    {
        std::srand(7);
        AddPlayer()->bone->SetStrength(50.0f);

        // Bots of a wave fight's rosters, levelled, that nobody can knock out so that the load
        // stays the same, each armed with a pair from the mix below.
        const RDItemTypeEnum kArms[][2] = {
            {ITEM_SWORD, ITEM_NONE},     {ITEM_GUN, ITEM_NONE},      {ITEM_FIRE, ITEM_FIRE},
            {ITEM_KATANA, ITEM_SABRE},   {ITEM_SHURIKEN, ITEM_NONE}, {ITEM_ICE, ITEM_ICE},
            {ITEM_AXE, ITEM_NONE},       {ITEM_KUNAI, ITEM_KUNAI},   {ITEM_LIGHTNING, ITEM_LIGHTNING},
            {ITEM_HAMMER, ITEM_NONE},    {ITEM_SNIPER, ITEM_NONE},   {ITEM_AIR, ITEM_AIR},
        };
        BotFactory bots;
        std::vector<BotDef> recipes;
        for (int round = 0; static_cast<int>(recipes.size()) < botCount && round < 8; ++round) {
            for (std::vector<BotDef> const& wave : bots.GenerateWaveBots(9 + round)) {
                for (BotDef const& recipe : wave) {
                    if (static_cast<int>(recipes.size()) < botCount)
                        recipes.push_back(recipe);
                }
            }
        }
        BotFactory::SetBotLevel(recipes, 10);
        for (size_t i = 0; i < recipes.size(); ++i) {
            BotDef& recipe = recipes[i];
            recipe.armed = true;
            recipe.leftHandItem = kArms[i % std::size(kArms)][0];
            recipe.rightHandItem = kArms[i % std::size(kArms)][1];
            // Spread over both halves of the floor, inside the walls.
            AddBot(recipe, (i % 2 == 0 ? -1.0f : 1.0f) * (10.0f + 4.0f * static_cast<float>((i / 2) % 16)));
        }
        const RDItemTypeEnum kLying[] = {ITEM_SWORD, ITEM_GUN, ITEM_ROCK, ITEM_BOMB, ITEM_ICE, ITEM_SPEAR};
        for (size_t i = 0; i < std::size(kLying); ++i) {
            world->AddItem(factory->CreateRDItem(kLying[i], b2Vec2(-70.0f + 5.0f * static_cast<float>(i), 1.0f)));
        }
    }

    // The tick the game loop runs between two draws, in a copy of the process: returns the CPU
    // time of its physics step.
    double Tick()
    {
        const double start = bench::ThreadCpuUs();
        physics->Update();
        const double step = bench::ThreadCpuUs() - start;
        world->Update(context);
        return step;
    }

    void Draw()
    {
        platform::Director::Get().GetRenderer().BeginFrame();
        context->graphic->BeginFrame();
        world->Draw(context->graphic);
    }
};

void BM_FullTick(benchmark::State& state)
{
    Battle battle(static_cast<int>(state.range(0)));
    for (int i = 0; i < bench::Sized(300, 10); ++i) {
        battle.Tick();
        battle.Draw();
        battle.context->input->ResetInput();
    }
    std::vector<double> bare, tick, step, again;
    double faults = 0.0;
    Clock::duration drawTime{};
    platform::Backend& backend = platform::Engine::Current()->GetBackend();
    const long callsBefore = backend.DrawCalls();
    int turn = 0;
    for (auto _ : state) {
        bench::Timed runs[3];
        if (!bench::TimeBareTickBare(battle.physics, [&] { return battle.Tick(); }, turn, runs[0], runs[1], runs[2])) {
            bench::Fail(state, "a copy of the battle did not report its time");
            return;
        }
        turn = (turn + 1) % 3;
        bare.push_back(runs[0].us);
        tick.push_back(runs[1].us);
        step.push_back(runs[1].partUs);
        again.push_back(runs[2].us);
        faults += static_cast<double>(runs[0].faults + runs[1].faults);
        // The battle goes on here, as it would unmeasured.
        battle.Tick();
        const auto t0 = Clock::now();
        battle.Draw();
        backend.Flush();
        drawTime += Clock::now() - t0;
        battle.context->input->ResetInput();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_step_us"] = bench::Sum(bare) / n;
    state.counters["physics_step_us"] = bench::Sum(step) / n;
    state.counters["world_update_us"] = (bench::Sum(tick) - bench::Sum(step)) / n;
    state.counters["tick_us"] = bench::Sum(tick) / n;
    state.counters["tick_per_bare_step"] = bench::Sum(tick) / bench::Sum(bare);
    state.counters["median_ratio"] = bench::Median(tick) / bench::Median(bare);
    state.counters["calibration"] = bench::Sum(again) / bench::Sum(bare);
    state.counters["faults_timed"] = faults / n;
    state.counters["draw_us"] = std::chrono::duration<double, std::micro>(drawTime).count() / n;
    state.counters["draw_calls"] = static_cast<double>(backend.DrawCalls() - callsBefore) / n;
    state.counters["fighters"] = static_cast<double>(battle.world->GetRagdollList().size());
    state.counters["bodies"] = static_cast<double>(battle.physics->world->GetBodyCount());
}
GAME_BENCH_REGISTER(RegisterFullTick)
{
    auto* b = benchmark::RegisterBenchmark("BM_FullTick", BM_FullTick)->Unit(benchmark::kMicrosecond);
    if (bench::ShortRun())
        b->Arg(4)->Iterations(1);
    else
        b->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Iterations(600);
}

}  // namespace

GAME_BENCH_MAIN()
