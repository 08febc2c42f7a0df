#include "app/GameScreen.h"

void GameScreen::EndScreen() {}

void GameScreen::PreProcess() {}

void GameScreen::TakeScreenShoot() {}
