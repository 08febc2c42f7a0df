#pragma once

// A whole game battle in the arena of BenchArena.h, for the benches that time the game's own
// tick: a 1280 x 720 test host, null audio, the renderer's test recording off, a game context,
// the physics world with the arena's ground and walls, the ragdoll world and the fighter
// factory. The benches add the player and the bots they want.
#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "bench/BenchArena.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/factories/BotFactory.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/physics/PhysicWorld.h"
#include "platform/Director.h"
#include "platform/Renderer.h"
#include "platform/TestHost.h"
#include "platform/audio/AudioEngine.h"

#include <box2d/box2d.h>

namespace bench {

struct ArenaBattle {
    platform::TestHost host{1280, 720, 60};
    GameContext* context = nullptr;
    PhysicWorld* physics = nullptr;
    RagdollWorld* world = nullptr;
    RagdollFactory* factory = nullptr;

    ArenaBattle()
    {
        float insets[4] = {0, 0, 0, 0};
        InitEnvironmentVariable(1280.0f, 720.0f, insets, 240);
        platform::AudioEngine::Init(platform::AudioEngine::Backend::Null);
        // The null backend records every strip for tests; a game frame does not.
        platform::Director::Get().GetRenderer().SetRecording(false);
        context = new GameContext();
        GAME_CONTEXT = context;
        context->InitContext();
        context->frameFactor = 1.0f;
        WORLD_SPEED_RATIO = 1.0f;
        physics = new PhysicWorld();
        world = new RagdollWorld(nullptr);
        factory = new RagdollFactory(physics, nullptr);
        BuildArenaGround(physics);
        BuildArenaWalls(physics);
    }

    ~ArenaBattle()
    {
        delete world;
        delete physics;
        delete factory;
        RDSkin::ClearCanvasPool();
        GAME_CONTEXT = nullptr;
        delete context;
    }

    ArenaBattle(ArenaBattle const&) = delete;
    ArenaBattle& operator=(ArenaBattle const&) = delete;

    // The player's fighter at the middle of the floor, driven by a bot of AI level 90 that
    // knows the arena, that nobody can knock out. In the world.
    Ragdoll* AddPlayer()
    {
        std::unique_ptr<Ragdoll> madePlayer = factory->CreateCharacter(b2Vec2(0.0f, 4.5f));
        Ragdoll* player = madePlayer.get();
        auto made = std::make_unique<RDControlAI>(context);
        auto* driver = made.get();
        driver->UpdateAISpeed(90);
        TuneArenaBot(driver);
        player->SetControl(std::move(made));
        player->controlEnabled = true;
        player->bone->ResetHealth(1e9f);
        world->AddRagdoll(std::move(madePlayer));
        return player;
    }

    // A bot of `recipe` standing at x on the floor, with the recipe's skin, strength and
    // abilities, that nobody can knock out so that the load stays the same. In the world.
    Ragdoll* AddBot(BotDef const& recipe, float x)
    {
        std::unique_ptr<Ragdoll> madeBot = factory->CreateEnemy(b2Vec2(x, 2.25f * recipe.size), recipe.size);
        Ragdoll* bot = madeBot.get();
        factory->ChangeSkin(bot->skin.get(), recipe);
        bot->bone->ResetHealth(1e9f);
        bot->bone->SetStrength(recipe.strength);
        factory->SetRagdollAbility(bot, recipe);
        TuneArenaBot(static_cast<RDControlAI*>(bot->control.get()));
        world->AddRagdoll(std::move(madeBot));
        return bot;
    }
};

}  // namespace bench
