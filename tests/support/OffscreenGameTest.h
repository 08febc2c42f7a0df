#pragma once

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "fighters/PhysicWorld.h"
#include "platform/Engine.h"
#include "platform/audio/AudioEngine.h"
#include "support/OffscreenEngine.h"
#include "support/SavedScreenGlobals.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// A game context on a real offscreen GL engine of kWidth x kHeight pixels showing 40 x 30 world
// units at 10 pixels a unit, with a physics world; the screen and world globals are put back after.
class OffscreenGameTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    // Sets the globals, starts the engine with null audio and makes the context current.
    void SetUp() override
    {
        savedScreen.Replace(static_cast<float>(kWidth), static_cast<float>(kHeight), 40.0f, 30.0f);
        engine = StartOffscreenEngine(kWidth, kHeight, dir.Path());
        ASSERT_NE(engine, nullptr);
        platform::AudioEngine::Init(platform::AudioEngine::Backend::Null);
        savedContext = GAME_CONTEXT;
        context = new GameContext();
        GAME_CONTEXT = context;
        context->InitContext();
    }

    // Frees the physics world, the context and the engine, and puts the globals back.
    void TearDown() override
    {
        delete physics;
        GAME_CONTEXT = savedContext;
        delete context;
        engine.reset();
        savedScreen.Restore();
    }

    SavedScreenGlobals savedScreen;
    ScopedTempDir dir;
    std::unique_ptr<platform::Engine> engine;
    GameContext* context = nullptr;
    GameContext* savedContext = nullptr;
    PhysicWorld* physics = new PhysicWorld();
};

}  // namespace testsupport
