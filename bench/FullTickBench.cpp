// One whole battle tick with the player's fighter against 8 bots, all assembled by the
// factories from a wave roster: physics step, the ragdoll world's update (controls, bodies,
// skills, plug-ins, items) and every fighter drawn into the command list (null renderer, so
// no GPU time). Each part is timed on its own, so the bare physics step of this very world
// stands next to the whole tick. (Stepping the world without the fighters' updates would
// not do: unposed bodies fall asleep within a second.) Counters are microseconds per tick;
// `tick_per_step` is the whole tick over the physics step.
#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameInput.h"
#include "bench/BenchArena.h"
#include "fighters/BotFactory.h"
#include "fighters/PhysicWorld.h"
#include "fighters/RDBone.h"
#include "fighters/RDControlAI.h"
#include "fighters/RDSkin.h"
#include "fighters/Ragdoll.h"
#include "fighters/RagdollFactory.h"
#include "fighters/RagdollWorld.h"
#include "platform/Director.h"
#include "platform/Renderer.h"
#include "platform/TestHost.h"
#include "platform/audio/AudioEngine.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

struct Battle {
    platform::TestHost host{1280, 720, 60};
    GameContext* context = nullptr;
    PhysicWorld* physics = nullptr;
    RagdollWorld* world = nullptr;
    RagdollFactory* factory = nullptr;

    Battle()
    {
        float insets[4] = {0, 0, 0, 0};
        InitEnvironmentVariable(1280.0f, 720.0f, insets, 240);
        platform::AudioEngine::Init(platform::AudioEngine::Backend::Null);
        context = new GameContext();
        GAME_CONTEXT = context;
        context->InitContext();
        context->frameFactor = 1.0f;
        WORLD_SPEED_RATIO = 1.0f;
        physics = new PhysicWorld();
        world = new RagdollWorld(nullptr);
        factory = new RagdollFactory(physics, nullptr);
        bench::BuildArenaGround(physics);

        std::srand(7);
        Ragdoll* player = factory->CreateCharacter(b2Vec2(0.0f, 4.5f));
        player->bone->strength = 50.0f;
        auto* driver = new RDControlAI(context);
        driver->UpdateAISpeed(90);
        bench::TuneArenaBot(driver);
        player->SetControl(driver);
        player->controlEnabled = true;
        world->AddRagdoll(player);

        // The bots of a wave fight's first waves, levelled, that nobody can knock out so that
        // the load stays the same.
        BotFactory bots;
        std::vector<BotDef> recipes;
        for (std::vector<BotDef> const& wave : bots.GenerateWaveBots(9)) {
            for (BotDef const& recipe : wave) {
                if (recipes.size() < 8)
                    recipes.push_back(recipe);
            }
        }
        BotFactory::SetBotLevel(recipes, 10);
        for (size_t i = 0; i < recipes.size(); ++i) {
            BotDef const& recipe = recipes[i];
            const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (12.0f + 7.0f * static_cast<float>(i / 2));
            Ragdoll* bot = factory->CreateEnemy(b2Vec2(x, 2.25f * recipe.size), recipe.size);
            factory->ChangeSkin(bot->skin, recipe);
            bot->bone->health = bot->bone->maxHealth = 1e9f;
            bot->bone->strength = recipe.strength;
            factory->SetRagdollAbility(bot, recipe);
            bench::TuneArenaBot(static_cast<RDControlAI*>(bot->control));
            world->AddRagdoll(bot);
        }
        player->bone->health = player->bone->maxHealth = 1e9f;
    }

    void Draw()
    {
        platform::Director::Get().GetRenderer().BeginFrame();
        context->graphic->BeginFrame();
        world->Draw(context->graphic);
    }

    ~Battle()
    {
        delete world;
        delete physics;
        delete factory;
        RDSkin::ClearCanvasPool();
        GAME_CONTEXT = nullptr;
        delete context;
    }
};

void BM_FullTickPlayerAgainst8Bots(benchmark::State& state)
{
    Battle battle;
    for (int i = 0; i < 300; ++i) {
        battle.physics->Update();
        battle.world->Update(battle.context);
        battle.Draw();
        battle.context->input->ResetInput();
    }
    Clock::duration stepTime{};
    Clock::duration worldTime{};
    Clock::duration drawTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        battle.physics->Update();
        const auto t1 = Clock::now();
        battle.world->Update(battle.context);
        const auto t2 = Clock::now();
        battle.Draw();
        const auto t3 = Clock::now();
        battle.context->input->ResetInput();
        stepTime += t1 - t0;
        worldTime += t2 - t1;
        drawTime += t3 - t2;
    }
    const double n = static_cast<double>(state.iterations());
    auto us = [n](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / n; };
    const double tick = us(stepTime) + us(worldTime) + us(drawTime);
    state.counters["physics_step_us"] = us(stepTime);
    state.counters["world_update_us"] = us(worldTime);
    state.counters["draw_us"] = us(drawTime);
    state.counters["tick_us"] = tick;
    state.counters["tick_per_step"] = tick / us(stepTime);
    state.counters["commands"] = static_cast<double>(platform::Director::Get().GetRenderer().Records().size());
    state.counters["fighters"] = static_cast<double>(battle.world->GetRagdollList().size());
}
BENCHMARK(BM_FullTickPlayerAgainst8Bots)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
