#pragma once

// The main screen's game loop and its picture, as the screen fixtures drive them: one tick as
// the game runs it, and the screen drawn as the player sees it into a picture of its own.

#include "app/GameContext.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "platform/Image.h"
#include "platform/RenderTexture.h"
#include "screens/MenuSupport.h"
#include "screens/ScreenMain.h"
#include "tests/support/OffscreenEngine.h"

#include <gtest/gtest.h>

#include <box2d/b2_math.h>

#include <string>

namespace screentest {

// One tick of the game loop: the screen, every tween and timer, the drawing, the input.
inline void PlayFrame(ScreenMain& screen, GameContext& context)
{
    screen.Update();
    GameActionManager::Process();
    context.graphic->BeginFrame();
    screen.Draw(context.graphic);
    context.input->ResetInput();
}

// The same tick without the drawing, for the long waits of a scene.
inline void Tick(ScreenMain& screen, GameContext& context)
{
    screen.Update();
    GameActionManager::Process();
    context.input->ResetInput();
}

// Finger 0 of the input record goes down or up at the menu-view point p (the view at zoom 1
// on the screen's centre that the menus and the HUD use), as the platform reports a mouse
// button.
inline void Touch(GameContext& context, b2Vec2 p, bool down)
{
    b2Vec2 s;
    {
        MenuView view;
        s = context.camera->WorldToScreen(p);
    }
    if (down)
        context.input->TouchBegan(0, s.x, s.y);
    else
        context.input->TouchEnded(0, s.x, s.y);
}

// The screen drawn over black into a width x height pixel picture, saved as `name` in the
// writable directory `dir` (and kept for a look when TAMBERK_TEST_SHOTS names a folder), then
// read back into `shot` when one is given. Needs a real GL engine.
inline ::testing::AssertionResult ShootScreen(ScreenMain& screen, GameContext& context, int width, int height,
                                              std::string const& dir, std::string const& name,
                                              platform::Image* shot = nullptr)
{
    GameCustomImage target(width, height);
    if (target.renderTarget == nullptr)
        return ::testing::AssertionFailure() << "no render target for " << name;
    GameGraphic* graphic = context.graphic;
    graphic->BeginFrame();
    graphic->PushTarget(&target, GameColor(0, 0, 0, 1));
    screen.Draw(graphic);
    graphic->PopTarget();
    if (!target.renderTarget->SaveToFile(name))
        return ::testing::AssertionFailure() << "could not save " << name;
    testsupport::KeepShot(dir, name);
    if (shot != nullptr && !shot->DecodeFile(dir + name))
        return ::testing::AssertionFailure() << "could not read " << name << " back";
    return ::testing::AssertionSuccess();
}

}  // namespace screentest
