#pragma once

#include "fighters/BodyTypeEnum.h"

class GameContext;
class GameGraphic;
class RDBone;
class RDItem;

// The special skills; 0 none.
enum SkillTypeEnum : int {
    SKILL_NONE = 0,
    SKILL_FIRE = 2,
    SKILL_LIGHTNING = 3,
    SKILL_KI = 4,
};

// The fighter as its skill sees it.
class RDSkillDelegate {
public:
    virtual ~RDSkillDelegate() = default;

    // The fighter's body.
    virtual RDBone* GetBone() = 0;
    // Puts `item` into hand 12 or 13, deleting what that hand held.
    virtual void TakeItem(RDItem* item, BodyTypeEnum hand) = 0;
};

// A special skill of a fighter (fire, lightning, ki): what the fighter asks of it.
class RDSkill {
public:
    virtual ~RDSkill() = default;

    // Which skill this is.
    virtual SkillTypeEnum GetType() = 0;
    // Whether the skill is running now.
    virtual bool IsActive() = 0;
    // Whether the running skill turns the fighter's hand strikes into shots.
    virtual bool IsShotSkill() = 0;
    // Starts the skill.
    virtual void StartSkill() = 0;
    // Stops it at once.
    virtual void StopSkill() = 0;
    // One frame.
    virtual void Update(GameContext* context) = 0;
    // Draws its aura.
    virtual void Draw(GameGraphic* graphic) = 0;
};
