/*
 * Supplies empty defaults for the optional screen steps, and a screenshot that is skipped without
 * a context.
 */
#include "app/GameScreen.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/ScreenShot.h"

void GameScreen::EndScreen() {}

void GameScreen::PreProcess() {}

void GameScreen::TakeScreenShoot()
{
    // A failed save is not reported.
    if (GAME_CONTEXT != nullptr)
        ScreenShot::Take(this, GAME_CONTEXT->graphic);
}
