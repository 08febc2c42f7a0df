#pragma once

class BattleScene;
class GameProcessDelegate;
class GameSoundManager;
class Ragdoll;

// What the versus host and its joiners show alike at the start and at the end of a fight.
namespace versus {

// Where the scene's messages stand: on a wide space map over the camera, on a narrow one
// over the fixed point, elsewhere at 0.
float MessageX(BattleScene const* scene);

// "Be The Strongest", the floating ends and "begin" sounds.
void AnnounceStart(BattleScene* scene, GameSoundManager* sounds);

// The game-over sequence: the game slows to 0.025 and eases back to the mode's speed over
// 120 frame units (fourth power), and 120 frame units after the last game over the phone
// whose own fighter still stands shows the winner's message and fireworks. Driven in frame
// units that do not follow the game speed.
class GameOverSequence {
public:
    static constexpr float kDuration = 120.0f;
    static constexpr float kSlowest = 0.025f;

    // A game over: the slow motion starts unless it runs already; the wait starts again.
    void Begin();
    // One frame; tells delegate each new speed and runs the closing step on own.
    void Update(float frameFactor, float modeSpeed, GameProcessDelegate* delegate, BattleScene* scene, Ragdoll* own);
    bool Running() const { return slowing_ || waiting_; }
    // How many closing steps showed the winner's message on this phone.
    int winnerMessages = 0;
    int begun = 0;

private:
    bool slowing_ = false;
    float slowTime_ = 0.0f;
    bool waiting_ = false;
    float waitTime_ = 0.0f;
};

}  // namespace versus
