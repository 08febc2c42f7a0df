#pragma once

class BattleScene;
class GameGraphic;
class GameSprite;
class Ragdoll;

// The progress bar and the kill counter of the co-op fights, drawn alike by the hosts and
// the joiners in screen space.
namespace coop {

// How far the bar is filled: the kills over the bots before the boss group, at most 1. The
// division has no value while no bot comes before the boss group (before a joiner's welcome
// both numbers are 0, and a roster may be the boss group alone): the bar stays empty then.
float BarFill(int kills, int enemyTotal, int finalGroup);

class ProgressHud {
public:
    ProgressHud();
    ~ProgressHud();
    ProgressHud(ProgressHud const&) = delete;
    ProgressHud& operator=(ProgressHud const&) = delete;

    // The bar on row H/2 - rowFromTop: grey track, the fill green or, while flashing, pulsing
    // to red, round caps, label above it (none for null) and the avatar of avatarOf riding at
    // the fill's end. horizonX keeps the bar clear of the HUD cards on both sides.
    void DrawBar(GameGraphic* graphic, float rowFromTop, float fill, bool flashing, char const* label,
                 Ragdoll const* avatarOf, float horizonX, float frameFactor);
    // The kills, an "x" and the defeat face, centred at the top.
    void DrawKillCounter(GameGraphic* graphic, int kills);

    GameSprite* barSprite = nullptr;  // owned
    GameSprite* capSprite = nullptr;  // owned
    GameSprite* killIcon = nullptr;   // owned
    float bossFlashPhase = 0.0f;
};

// Where the mode messages stand; see versus::MessageX.
float MessageX(BattleScene const* scene);
// On a space map, the flight halts under the newest space message and waits there.
void HaltUnderSpaceMessage(BattleScene* scene);
// The newest scene message, if any, keeps showing.
void KeepLastSceneMessage(BattleScene* scene);

}  // namespace coop
