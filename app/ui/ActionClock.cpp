/*
 * Reads GAME_CONTEXT afresh on each call, so a context set or cleared later takes effect.
 */
#include "app/ui/ActionClock.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"

namespace ActionClock {

float FrameFactor() {
    return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
}

bool GamePaused() {
    return GAME_CONTEXT != nullptr && GAME_CONTEXT->paused;
}

}  // namespace ActionClock
