/*
 * Draws a given screen into a temporary off-screen image of the game's screen size, then writes
 * that image to a numbered PNG file.
 */
#include "app/graphics/ScreenShot.h"

#include "app/GameGlobals.h"
#include "app/GameScreen.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "platform/RenderTexture.h"

#include <memory>

int ScreenShot::counter = 0;

std::string ScreenShot::FileName(int number) {
    return "screenshots/screen_shot_" + std::to_string(number) + ".png";
}

bool ScreenShot::Take(GameScreen* screen, GameGraphic* graphic) {
    // Counted before the checks, so a failed attempt uses up its number too and the saved files
    // can skip one.
    counter += 1;
    if (screen == nullptr || graphic == nullptr) {
        return false;
    }
    auto target = std::make_unique<GameCustomImage>(static_cast<int>(SCREEN_WIDTH), static_cast<int>(SCREEN_HEIGHT));
    graphic->PushTarget(target.get());
    screen->Draw(graphic);
    // Must come before any return below: `target` is freed when the function ends.
    graphic->PopTarget();
    if (target->renderTarget == nullptr) {
        return false;
    }
    // The file is complete when this returns, so the target may go right after.
    return target->renderTarget->SaveToFile(FileName(counter));
}
