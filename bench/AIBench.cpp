// One tick of a battle of 8 bots (4 a side) fighting on flat ground with a platform: the
// bots' controls, the whole ragdoll world update and the physics step, each timed on its
// own. Counters are microseconds per tick; `ai_share` is the controls' part of the tick.
#include "bench/BenchArena.h"
#include "bench/BenchMain.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/DemoFightTuning.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/physics/PhysicWorld.h"

#include <box2d/box2d.h>

#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

// A bot's control that adds the time of its updates to a shared counter.
class TimedAI : public RDControlAI {
public:
    Clock::duration* total = nullptr;
    TimedAI() : RDControlAI(nullptr) {}
    void Update(GameContext* context) override
    {
        const auto start = Clock::now();
        RDControlAI::Update(context);
        *total += Clock::now() - start;
    }
};

struct Arena {
    PhysicWorld* physics = new PhysicWorld();
    RagdollWorld* world = new RagdollWorld(nullptr);
    Clock::duration aiTime{};

    explicit Arena(int bots)
    {
        bench::BuildArenaGround(physics);

        for (int i = 0; i < bots; ++i) {
            auto bone = std::make_unique<RDBone>();
            const float x = -70.0f + 140.0f * static_cast<float>(i) / static_cast<float>(bots - 1);
            bone->CreateRagdollBone(physics, b2Vec2(x, 4.5f), 2.0f, (i % 2) ? -2 : -1, RDBoneDef());
            bone->SetStrength(1.0f);
            bone->ResetHealth(1e9f);  // nobody falls: the load stays the same
            bone->ResetEnergy(100.0f);
            BoneTuning tuning = bone->Tuning();
            tuning.hitStun = 30.0f;
            bone->SetTuning(tuning);
            auto* fighter = new Ragdoll(std::move(bone));
            fighter->type = 2;
            auto made = std::make_unique<TimedAI>();
            auto* ai = made.get();
            ai->total = &aiTime;
            TuneDemoFightBot(ai);
            bench::TuneArenaBot(ai);
            fighter->SetControl(std::move(made));
            fighter->controlEnabled = true;
            world->AddRagdoll(std::unique_ptr<Ragdoll>(fighter));
        }
    }

    ~Arena()
    {
        delete world;
        delete physics;
    }
};

void BM_BattleTickWith8Bots(benchmark::State& state)
{
    std::srand(7);
    Arena arena(8);
    for (int i = 0; i < bench::Sized(300, 10); ++i) {
        arena.physics->Update();
        arena.world->Update(nullptr);
    }
    arena.aiTime = {};
    Clock::duration stepTime{};
    Clock::duration worldTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        arena.physics->Update();
        const auto t1 = Clock::now();
        arena.world->Update(nullptr);
        const auto t2 = Clock::now();
        stepTime += t1 - t0;
        worldTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    auto us = [n](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / n; };
    state.counters["physics_step_us"] = us(stepTime);
    state.counters["world_update_us"] = us(worldTime);
    state.counters["ai_us"] = us(arena.aiTime);
    state.counters["ai_share"] = us(arena.aiTime) / (us(stepTime) + us(worldTime));
}
GAME_BENCH_REGISTER(RegisterBattleTick)
{
    benchmark::RegisterBenchmark("BM_BattleTickWith8Bots", BM_BattleTickWith8Bots)
        ->Iterations(bench::Sized(6000, 1))
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

GAME_BENCH_MAIN()
