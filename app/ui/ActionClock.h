#pragma once

// What the tween system reads of the frame clock: the frame units that pass in this tick
// and the game's pause flag. Both come from the run's GameContext; without one (tools,
// tests that need no context) a tick is one frame unit and the game is not paused.
namespace ActionClock {

// The frame factor of the current tick, in frame units.
float FrameFactor();
// Whether the game's pause flag is set.
bool GamePaused();

}  // namespace ActionClock
