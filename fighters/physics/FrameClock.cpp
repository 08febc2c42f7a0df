#include "fighters/physics/FrameClock.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"

float FrameClock::FrameFactor()
{
    // Before the context exists (tools, tests) a tick is one whole frame unit.
    return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
}
