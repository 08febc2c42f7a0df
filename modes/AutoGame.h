#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "fighters/body/RDBoneDef.h"
#include "modes/GameProcess.h"

class GameActionManager;

// The mode behind the title menu: nobody fights; the player's fighter, in its chosen looks,
// hovers in a floating pose above the map's fixed point, bobbing gently, with the camera on
// it. Its time does not count toward the interstitial advertising.
class AutoGame : public GameProcess, public ActionItemDelegate {
public:
    // Frame units of one half swing of the bob.
    static constexpr float kBobHalfPeriod = 90.0f;

    ~AutoGame() override;

    int GetTimeTick() override { return 0; }
    // The fighter gets an idle AI control and lasting stats, is posed above the fixed point,
    // and the camera is put on it.
    void InitProcess() override;
    void SetGameSpeed(float speed) override { gameSpeed = speed; }
    // Keeps the fighter hovering.
    void Update() override;

    // Height of the fighter above its hover point and its change per frame unit.
    float GetBobOffset() const { return bobOffset; }
    float GetBobSpeed() const { return bobSpeed; }

    // The floating pose: arms spread and raised, legs hanging loose (also the meteor master's).
    static RDBoneDef FloatingPose();

private:
    void UpdateCharacterRagdoll();
    void FloatingCharacter();
    void CorrectSceneView();
    void MakeCharacterFly();

    GameActionManager* actionManager = nullptr;  // owned
    float gameSpeed = 1.0f;
    float bobOffset = 0.0f;
    float bobSpeed = 0.0f;
    int bobTween = 0;
};
