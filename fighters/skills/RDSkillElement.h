#pragma once

#include "fighters/body/HitType.h"
#include "fighters/body/RDSkill.h"

#include <memory>

class GameSoundManager;
class PhysicWorld;

// What the fire and lightning skills do to strikes: every limb strike's hits are made 1.2
// times stronger and followed by an elemental hit, and every hand strike leaves a fresh
// item (a fireball, a bolt) in the striking hand once the strike connects or its thrust
// ends, so that the same strike casts it.
class RDSkillElement : public RDSkill {
public:
    PhysicWorld* physicWorld = nullptr;        // for the strike items; not owned
    GameSoundManager* soundManager = nullptr;  // not owned
    SoundText* soundText = nullptr;            // handed to the strike items; not owned
    bool active = false;
    bool auraOnly = false;  // only the aura: no strike effects, no items
    bool strikeArmed = false;
    float lastStrikeTime = 0.0f;

    // Hand strikes count as shots.
    bool IsShotSkill() override;
    // Keeps the sound-word plug-in for the strike items.
    void SetGameSoundText(SoundText* words) override;
    // Whether it is on.
    bool IsActive() override;

protected:
    // A skill whose elemental hits stun for `stun` frame units as `hitType` and whose strike
    // items live in `physics`; with `onlyAura` it only shows its aura.
    RDSkillElement(SkillTypeEnum type, float stun, HitType hitType, PhysicWorld* physics, bool onlyAura);
    // The item a hand strike leaves in the hand (power and sound words are set by the caller).
    virtual std::unique_ptr<RDItem> MakeStrikeItem() = 0;
    // One frame of the strike rules; nothing with `auraOnly`.
    void HandleStrikes();
    // Strengthens this frame's limb hits on every fighter the attack reached and queues the
    // elemental hit after each; at most one per victim a call.
    void CheckHitTarget();

    float elementStun;
    HitType elementHit;
};
