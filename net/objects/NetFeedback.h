#pragma once

class GameSoundManager;

// What every replica does to be heard and felt on a joiner, each step safe to take where the
// game runs without sound, notifications or a context at all (a test, a server with no view).
namespace NetFeedback {

// The running game's frame factor; 1 without a game context.
float FrameFactor();
// Starts a sound once on `sounds`; nothing for a null sound or manager.
void Play(GameSoundManager* sounds, char const* sound);
// The same on the running game's sound manager.
void Play(char const* sound);
// Shakes the view by `strength` through the running game's notifications.
void Shake(float strength);

}  // namespace NetFeedback
