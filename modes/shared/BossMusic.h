#pragma once

class ActionItemDelegate;
class GameActionManager;
class GameSoundManager;

// The boss music of a fight, the same in the single-player fights and the co-op rooms: the
// "boss_time" loop starts silent and fades in; once it has reached full volume it settles to
// a quieter rest. loop is the caller's audio id of the loop (-1 when none), fade the id of
// its volume tween (0 when none); the tween reports to the caller, who hands its end and its
// values on to FadeEnded and Fade. Null managers: nothing plays, nothing fades.
namespace boss_music {

constexpr float kFadeTime = 180.0f;  // frame units, of the fade-in and of the settling
constexpr float kRest = 0.6f;        // the volume the loop settles to

// A playing loop stops; loop becomes -1.
void Stop(GameSoundManager* sounds, int& loop);
// A playing loop stops, a new one starts silent and a running fade gives way to its fade-in.
void Start(GameSoundManager* sounds, GameActionManager* actions, ActionItemDelegate* tweens, int& loop, int& fade);
// The fade tween has ended: fade is cleared, and a loop that plays at full volume settles.
void FadeEnded(GameSoundManager* sounds, GameActionManager* actions, ActionItemDelegate* tweens, int loop, int& fade);
// A value of the fade tween: the loop's volume.
void Fade(GameSoundManager* sounds, int loop, float value);

}  // namespace boss_music
