#pragma once

// Ratios and screen metrics shared by the whole game. The constants never change;
// the metrics are computed once at start-up by InitEnvironmentVariable.

class GameContext;
class GameService;

// World units per image pixel (and per engine point before WORLD_SCALE) and its inverse.
inline constexpr float WORLD_RATIO = 0.1f;
inline constexpr float INVERT_WORLD_RATIO = 10.0f;
// Degrees per radian and radians per degree. These exact values are part of the game's
// feel (every rotation handed to the engine uses them), so they are not the precise ones.
inline constexpr float ANGLE_RATIO = 57.295647f;
inline constexpr float INVERT_ANGLE_RATIO = 0.017453333f;
// Aspect factor that enlarges the world on screens taller than wide-screen.
inline constexpr float HD_RATIO = 1.6666666f;
// Byte-to-unit colour factor, 1 / 255.
inline constexpr float COLOR255_RATE = 0.003921569f;

// Visible size in engine points.
extern float SCREEN_WIDTH;
extern float SCREEN_HEIGHT;
// Visible size in world units; the shorter side spans 64 units before the HD factor.
extern float WORLD_WIDTH;
extern float WORLD_HEIGHT;
// World units per (engine point x WORLD_RATIO), and its inverse.
extern float WORLD_SCALE;
extern float INVERT_WORLD_SCALE;
// Square root of (device dots per inch / 240); 1 on a 240 dpi screen.
extern float DEVICE_DPI_RATIO;
// Safe-area insets in world units.
extern float SAFE_AREA_TOP;
extern float SAFE_AREA_BOTTOM;
extern float SAFE_AREA_LEFT;
extern float SAFE_AREA_RIGHT;
// Game speed: 1 normally, lowered by slow motion, back to 1 at every screen switch.
extern float WORLD_SPEED_RATIO;

// The context of the run; null until the engine layer has started.
extern GameContext* GAME_CONTEXT;
// The advertising service of the run; null until the engine layer has started.
extern GameService* GAME_SERVICE;

// Computes the screen and world metrics for a visible surface of screenWidth x
// screenHeight points. insets points to four floats in points: top, bottom, left, right.
// A dpi of 0 or less counts as 240. Also seeds the random generator (with the time, or
// the seed the run was started with).
void InitEnvironmentVariable(float screenWidth, float screenHeight, float* insets, int dpi);
