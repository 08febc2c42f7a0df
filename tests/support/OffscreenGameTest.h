#pragma once

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "fighters/PhysicWorld.h"
#include "platform/Engine.h"
#include "platform/audio/AudioEngine.h"
#include "support/OffscreenEngine.h"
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
        saved[0] = SCREEN_WIDTH;
        saved[1] = SCREEN_HEIGHT;
        saved[2] = WORLD_WIDTH;
        saved[3] = WORLD_HEIGHT;
        saved[4] = WORLD_SCALE;
        saved[5] = INVERT_WORLD_SCALE;
        SCREEN_WIDTH = kWidth;
        SCREEN_HEIGHT = kHeight;
        WORLD_WIDTH = 40.0f;
        WORLD_HEIGHT = 30.0f;
        WORLD_SCALE = 1.0f;
        INVERT_WORLD_SCALE = 1.0f;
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
        SCREEN_WIDTH = saved[0];
        SCREEN_HEIGHT = saved[1];
        WORLD_WIDTH = saved[2];
        WORLD_HEIGHT = saved[3];
        WORLD_SCALE = saved[4];
        INVERT_WORLD_SCALE = saved[5];
    }

    float saved[6] = {};
    ScopedTempDir dir;
    std::unique_ptr<platform::Engine> engine;
    GameContext* context = nullptr;
    GameContext* savedContext = nullptr;
    PhysicWorld* physics = new PhysicWorld();
};

}  // namespace testsupport
