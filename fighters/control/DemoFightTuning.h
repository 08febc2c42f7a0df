#pragma once

#include "fighters/control/RDControlAI.h"

// The AI fight behind the menus, its tests and benchmarks share one tuning.
// Gives a bot the demo fight's tuning: full speed, no telegraphed strikes, and a fifth of a
// chance each for combos, flights, guards and dodges with their stock cooldowns.
inline void TuneDemoFightBot(RDControlAI* ai)
{
    ai->telegraph = false;
    ai->UpdateAISpeed(100);
    ai->comboEnabled = true;
    ai->comboChance = 0.2f;
    ai->flyChance = 0.2f;
    ai->guardChance = 0.2f;
    ai->guardCooldownBase = 120.0f;
    ai->dodgeChance = 0.2f;
    ai->dodgeCooldownBase = 240.0f;
}
