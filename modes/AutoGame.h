#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "modes/GameProcess.h"
#include "modes/shared/FloatingFighter.h"

#include <memory>

class GameActionManager;

// The mode behind the title menu: nobody fights; the player's fighter, in its chosen looks,
// hovers in a floating pose above the map's fixed point, bobbing gently, with the camera on
// it. Its time does not count toward the interstitial advertising.
class AutoGame : public GameProcess, public ActionItemDelegate {
public:
    ~AutoGame() override;

    int GetTimeTick() override { return 0; }
    // The fighter gets an idle AI control and lasting stats, is posed above the fixed point,
    // and the camera is put on it.
    void InitProcess() override;
    void SetGameSpeed(float speed) override { gameSpeed = speed; }
    // Keeps the fighter hovering.
    void Update() override;

    // Height of the fighter above its hover point and its change per frame unit.
    float GetBobOffset() const { return hover.offset; }
    float GetBobSpeed() const { return hover.speed; }

private:
    void UpdateCharacterRagdoll();
    void FloatingCharacter();
    void CorrectSceneView();
    void MakeCharacterFly();

    std::unique_ptr<GameActionManager> actionManager;
    float gameSpeed = 1.0f;
    FloatingFighter hover;
};
