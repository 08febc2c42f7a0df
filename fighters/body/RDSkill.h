#pragma once

#include "fighters/body/BodyTypeEnum.h"
#include "fighters/body/HitType.h"
#include "fighters/body/RDSkillDelegate.h"
#include "fighters/body/SkillTypeEnum.h"

class GameContext;
class GameGraphic;
class RDBone;
class RDItem;
class SoundText;

// A special skill of a fighter (fire, lightning, ki) that the fighter switches on and off.
// The fighter owns it, updates it every frame, stops it when its health is gone and draws it.
class RDSkill {
public:
    RDSkillDelegate* delegate = nullptr;  // the fighter; set by whoever installs the skill
    SkillTypeEnum skillType = SKILL_NONE;
    float damage = 0.0f;                  // power given to the items the skill makes

    RDSkill() = default;
    explicit RDSkill(SkillTypeEnum type) : skillType(type) {}
    virtual ~RDSkill() = default;
    RDSkill(const RDSkill&) = delete;
    RDSkill& operator=(const RDSkill&) = delete;

    // Which skill this is.
    virtual SkillTypeEnum GetType();
    // Whether the running skill turns the fighter's hand strikes into shots.
    virtual bool IsShotSkill();
    // Keeps the sound-word plug-in for what the skill makes; the base ignores it.
    virtual void SetGameSoundText(SoundText* soundText);
    // Whether the skill is running now.
    virtual bool IsActive() = 0;
    // Starts the skill; nothing while it runs.
    virtual void StartSkill() = 0;
    // Stops it; its aura fades on for a short while.
    virtual void StopSkill() = 0;
    // One frame.
    virtual void Update(GameContext* context) = 0;
    // Draws its aura.
    virtual void Draw(GameGraphic* graphic) = 0;

protected:
    // The fighter's body, or null without a delegate.
    RDBone* Bone() const;
};
