#pragma once

#include <memory>

class GameSprite;

// Small services of the arcade modes (shooting and meteor survival) and their objects.
namespace arcade {

// A sprite of the listed picture `name`; one without frames (drawing nothing) when there is
// no image manager, so that callers never hold a null sprite.
std::unique_ptr<GameSprite> MakeSprite(char const* name);

// Plays the sound `name` at full volume, when the game has a sound manager.
void PlaySound(char const* name);

// The frame factor of this frame (1 without a game context), and whether the game is paused.
float FrameFactor();
bool Paused();

// The survival clock as the HUD shows it: minutes with a leading 0 up to 599 seconds, " : ",
// seconds with a leading 0 below 10 ("00 : 09", "10 : 00"). Negative counts show as 0.
void FormatClock(int seconds, char* out, int size);

}  // namespace arcade
