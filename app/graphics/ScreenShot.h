#pragma once

#include <string>

class GameGraphic;
class GameScreen;

// Saves what a screen draws as "screenshots/screen_shot_N.png" in the writable directory,
// N counting from 1 over the run. What GameScreen::TakeScreenShoot does.
class ScreenShot {
public:
    // Draws `screen` into a SCREEN_WIDTH x SCREEN_HEIGHT render target (pausing and then
    // resuming any target the graphic is drawing into) and writes it. The target lives until
    // the file is complete; the folder is made when missing. False when nothing was written.
    static bool Take(GameScreen* screen, GameGraphic* graphic);

    // The file name of screenshot `number`, relative to the writable directory.
    static std::string FileName(int number);

    // Screenshots taken so far in this run (the number of the last one).
    static int counter;
};
