/*
 * Keeps a looping track's volume moving through two chained tweens, with all state held in the
 * caller's two ids. The rise and the settling share one id, so FadeEnded tells them apart by the
 * loop's volume.
 */
#include "modes/shared/BossMusic.h"

#include "app/data/GameSoundManager.h"
#include "app/ui/GameActionManager.h"

namespace boss_music {

namespace {

void Tween(GameActionManager* actions, ActionItemDelegate* tweens, float from, float to, int& fade)
{
    ActionItemDef def;
    def.startValue = from;
    def.endValue = to;
    def.duration = kFadeTime;
    fade = actions->InterpolateValue(def, tweens);
}

}  // namespace

void Stop(GameSoundManager* sounds, int& loop)
{
    if (loop < 0)
        return;
    if (sounds != nullptr)
        sounds->StopSound(loop);
    loop = -1;
}

void Start(GameSoundManager* sounds, GameActionManager* actions, ActionItemDelegate* tweens, int& loop, int& fade)
{
    // Stopped first, since the new id overwrites loop and the old sound could no longer be
    // reached.
    Stop(sounds, loop);
    if (sounds != nullptr)
        loop = sounds->PlayLoopSound("boss_time", 0.0f, false);
    if (actions == nullptr)
        return;
    actions->StopAction(fade);
    Tween(actions, tweens, 0.0f, 1.0f, fade);
}

void FadeEnded(GameSoundManager* sounds, GameActionManager* actions, ActionItemDelegate* tweens, int loop, int& fade)
{
    fade = 0;
    PlayedSound* music = sounds != nullptr ? sounds->FindPlaying(loop) : nullptr;
    // The rise leaves the volume near 1 and starts the settling; the settling leaves 0.6, fails
    // the test and ends the chain.
    if (music != nullptr && music->volume > 0.9f && actions != nullptr)
        Tween(actions, tweens, 1.0f, kRest, fade);
}

void Fade(GameSoundManager* sounds, int loop, float value)
{
    if (loop >= 0 && sounds != nullptr)
        sounds->SetSoundVolume(loop, value);
}

}  // namespace boss_music
