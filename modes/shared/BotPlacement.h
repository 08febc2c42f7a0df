#pragma once

class BattleScene;
class Ragdoll;
class RDControlAI;

// How the modes ready the AI bots they place in a battle.
namespace bots {

// The AI control driving `fighter`, or null when another control (or none) drives it.
RDControlAI* AIControlOf(Ragdoll* fighter);

// The box the bot seeks enemies in: (playable width + 4) / 2 either side of the centre,
// unbounded up and down; unbounded everywhere without a scene.
void SetBattleArea(RDControlAI* ai, BattleScene const* scene);

// Readies an AI bot for `scene`: pauses before strikes rather than aiming arrows, the speed of
// its own level, the map's paths and ground outline (once a map is loaded), the battle area.
void PlaceInScene(RDControlAI* ai, BattleScene const* scene);

}  // namespace bots
