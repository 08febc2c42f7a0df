#pragma once

#include "fighters/body/RDPlugin.h"

// Headbutt: every strike is turned into a head strike whose hits stun for 300 frame units,
// deal value + strength and push the victim's whole body away, hardest near the head. A
// target already stunned or frozen is struck normally.
class RDPHeadbutt : public RDPlugin {
public:
    SoundText* soundText = nullptr;  // not owned
    bool skipAttack = false;         // this strike is left as it is

    explicit RDPHeadbutt(float damageValue);

    void SetGameSoundText(SoundText* words) override;
    // Replaces a starting strike by a head strike and converts the hits it queues.
    void Update(GameContext* context) override;
    // Draws nothing.
    void Draw(GameGraphic* graphic) override;
    // Converts this strike's newly queued normal hits into stunning ones and pushes their
    // victims; runs every frame of the strike.
    void CheckHitTarget();
};
