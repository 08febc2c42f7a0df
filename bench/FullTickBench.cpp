// One whole battle tick: the player's fighter against N bots (1, 4, 8, 16, 32) in a walled arena,
// every bot armed by the factory from a mix of melee, ranged and magic kinds, more weapons lying
// to be picked up. Timed per tick: the game's physics step, the ragdoll world's update (controls,
// bodies, skills, plug-ins, items), the tick (both) and the draw into the null backend with the
// test recording off (the batching still runs). Next to it, in the same run and on the same world
// state, the bare Box2D step: every body's pose and velocity is saved, the world stepped without
// the game's contact listener, and the pose put back before the game's own step. The arena
// installs no world plug-in and runs no mode's update (bench_WavesTickBench times the real mode
// on real maps). Counters are microseconds per tick;
// `tick_per_bare_step` is the tick over the bare step.
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameInput.h"
#include "bench/ArenaBattle.h"
#include "bench/BenchMain.h"
#include "fighters/held/RDItem.h"
#include "platform/Director.h"
#include "platform/Engine.h"
#include "platform/backend/Backend.h"
#include "platform/Renderer.h"

#include <box2d/box2d.h>

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Battle : bench::ArenaBattle {
    explicit Battle(int botCount)
    {
        std::srand(7);
        AddPlayer()->bone->strength = 50.0f;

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
            RDItem* item = factory->CreateRDItem(kLying[i], b2Vec2(-70.0f + 5.0f * static_cast<float>(i), 1.0f));
            world->AddItem(item);
        }
    }

    std::vector<bench::BodyPose> poses;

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
        battle.physics->Update();
        battle.world->Update(battle.context);
        battle.Draw();
        battle.context->input->ResetInput();
    }
    Clock::duration bareTime{};
    Clock::duration stepTime{};
    Clock::duration worldTime{};
    Clock::duration drawTime{};
    platform::Backend& backend = platform::Engine::Current()->GetBackend();
    const long callsBefore = backend.DrawCalls();
    for (auto _ : state) {
        bareTime += bench::TimeBareStep(battle.physics, battle.poses);
        const auto t0 = Clock::now();
        battle.physics->Update();
        const auto t1 = Clock::now();
        battle.world->Update(battle.context);
        const auto t2 = Clock::now();
        battle.Draw();
        backend.Flush();
        const auto t3 = Clock::now();
        battle.context->input->ResetInput();
        stepTime += t1 - t0;
        worldTime += t2 - t1;
        drawTime += t3 - t2;
    }
    const double n = static_cast<double>(state.iterations());
    auto us = [n](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / n; };
    const double tick = us(stepTime) + us(worldTime);
    state.counters["bare_step_us"] = us(bareTime);
    state.counters["physics_step_us"] = us(stepTime);
    state.counters["world_update_us"] = us(worldTime);
    state.counters["tick_us"] = tick;
    state.counters["tick_per_bare_step"] = tick / us(bareTime);
    state.counters["draw_us"] = us(drawTime);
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
        b->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Iterations(3000);
}

}  // namespace

GAME_BENCH_MAIN()
