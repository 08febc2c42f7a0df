#pragma once

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameInput.h"
#include "fighters/physics/PhysicWorld.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/RenderTexture.h"
#include "platform/audio/AudioEngine.h"
#include "tests/support/OffscreenEngine.h"
#include "tests/support/SavedScreenGlobals.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace testsupport {

// A fresh game context on a real offscreen GL engine, for fixtures that choose their own view:
// StartGame in SetUp, StopGame in TearDown. The screen and world globals are put back after.
class OffscreenContextTest : public ::testing::Test {
protected:
    // Sets the globals to a width x height pixel screen showing worldWidth x worldHeight units,
    // starts the engine with null audio and makes a new context current. A fatal failure when
    // no GL context can be made: callers that go on check HasFatalFailure().
    void StartGame(int width, int height, float worldWidth, float worldHeight)
    {
        screenWidth = width;
        screenHeight = height;
        savedScreen.Replace(static_cast<float>(width), static_cast<float>(height), worldWidth, worldHeight);
        engine = StartOffscreenEngine(width, height, dir.Path());
        ASSERT_NE(engine, nullptr);
        platform::AudioEngine::Init(platform::AudioEngine::Backend::Null);
        savedContext = GAME_CONTEXT;
        context = new GameContext();
        GAME_CONTEXT = context;
        context->InitContext();
    }

    // Puts the earlier context back, frees this one and the engine, and restores the globals.
    void StopGame()
    {
        GAME_CONTEXT = savedContext;
        delete context;
        engine.reset();
        savedScreen.Restore();
    }

    // Finger 0 of the input record in `state` at the world point p of a view at zoom 1 on
    // (0, 0), 10 pixels a unit; the camera re-projects it at once.
    void PutFinger(b2Vec2 p, int state)
    {
        Finger& f = context->input->fingers[0];
        f.x = p.x * 10.0f + screenWidth / 2.0f;
        f.y = p.y * 10.0f + screenHeight / 2.0f;
        f.state = state;
        context->camera->UpdateCamera();
    }

    // The pixel of a shot at world point p of a view at zoom 1 on (0, 0), 10 pixels a unit, as
    // 0..255 red, green, blue and alpha.
    static const uint8_t* ViewPixel(const platform::Image& image, b2Vec2 p)
    {
        const int px = static_cast<int>(p.x * 10.0f + image.Width() * 0.5f);
        const int py = static_cast<int>(image.Height() * 0.5f - p.y * 10.0f);
        return image.Data() + (static_cast<size_t>(py) * image.Width() + px) * 4;
    }
    // How many pixels of a world box of that view, a fifth of a unit apart, pass `test`.
    static int CountViewPixels(const platform::Image& image, b2Vec2 lower, b2Vec2 upper,
                               const std::function<bool(const uint8_t*)>& test)
    {
        int n = 0;
        for (float y = lower.y; y <= upper.y; y += 0.2f)
            for (float x = lower.x; x <= upper.x; x += 0.2f)
                n += test(ViewPixel(image, b2Vec2(x, y))) ? 1 : 0;
        return n;
    }

    int screenWidth = 0;
    int screenHeight = 0;
    SavedScreenGlobals savedScreen;
    ScopedTempDir dir;
    std::unique_ptr<platform::Engine> engine;
    GameContext* context = nullptr;
    GameContext* savedContext = nullptr;
};

// A game context on a real offscreen GL engine of kWidth x kHeight pixels showing 40 x 30 world
// units at 10 pixels a unit, with a physics world; the screen and world globals are put back after.
class OffscreenGameTest : public OffscreenContextTest {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    // Sets the globals, starts the engine with null audio and makes the context current.
    void SetUp() override { StartGame(kWidth, kHeight, 40.0f, 30.0f); }

    // Frees the physics world, the context and the engine, and puts the globals back.
    void TearDown() override
    {
        delete physics;
        StopGame();
    }

    // Draws `draw` with the camera on viewCentre at zoom 1 into a render target cleared to
    // `clear`, saves it as `name` in the writable directory and reads it back into `shot`.
    bool Shoot(char const* name, platform::Image& shot, const std::function<void(GameGraphic*)>& draw,
               GameColor const& clear)
    {
        GameCamera* camera = context->camera;
        camera->centre = viewCentre;
        camera->UpdateCamera();
        GameCustomImage target(kWidth, kHeight);
        if (target.renderTarget == nullptr)
            return false;
        GameGraphic* graphic = context->graphic;
        graphic->BeginFrame();
        graphic->PushTarget(&target, clear);
        draw(graphic);
        graphic->PopTarget();
        if (!target.renderTarget->SaveToFile(name))
            return false;
        return shot.DecodeFile(dir.Path() + name);
    }

    // The pixel of a shot at world point p, as 0..255 red, green, blue and alpha.
    const uint8_t* Pixel(const platform::Image& image, b2Vec2 p) const
    {
        const int px = static_cast<int>((p.x - viewCentre.x) * 10.0f + kWidth * 0.5f);
        const int py = static_cast<int>(kHeight * 0.5f - (p.y - viewCentre.y) * 10.0f);
        return image.Data() + (static_cast<size_t>(py) * image.Width() + px) * 4;
    }

    // How many pixels of a world box, a tenth of a unit apart, pass `test`.
    int CountPixels(const platform::Image& image, b2Vec2 lower, b2Vec2 upper,
                    const std::function<bool(const uint8_t*)>& test) const
    {
        int n = 0;
        for (float y = lower.y; y <= upper.y; y += 0.1f)
            for (float x = lower.x; x <= upper.x; x += 0.1f)
                n += test(Pixel(image, b2Vec2(x, y))) ? 1 : 0;
        return n;
    }

    // Where the shots look.
    b2Vec2 viewCentre{0.0f, 0.0f};
    PhysicWorld* physics = new PhysicWorld();
};

}  // namespace testsupport
