#pragma once

// The game's top, above every floor: it hands the lower floors what the floors above them build
// (the main screen to the screen manager, the character screen and the quick weapon menu to the
// main screen). Call before the first screen switch; calling it again changes nothing.
void WireGame();
