#pragma once

#include "fighters/body/AttackTypeEnum.h"
#include "fighters/body/BodyTypeEnum.h"
#include "fighters/body/JumpTypeEnum.h"
#include "fighters/body/RDPlugin.h"
#include "fighters/body/RDSkill.h"

#include <box2d/b2_math.h>

#include <vector>

class RDBone;
class RDItem;
class Ragdoll;

// Special requests of a control; the fighter treats every one as a skill request.
enum ControlTypeEnum : int {
    CONTROL_NONE = 0,
    CONTROL_SKILL = 1,
};

// The fighter as its control sees it: what it may ask and what it may order.
class RDControlDelegate {
public:
    virtual ~RDControlDelegate() = default;

    // The fighter's body.
    virtual RDBone* GetBone() = 0;
    // The nearest living, active opponent, or null.
    virtual Ragdoll* GetTargetRagdoll() = 0;
    // Every living, active opponent, in the world's order.
    virtual std::vector<Ragdoll*> GetTargetRagdolls() = 0;
    // The same into `into`, whose storage the caller keeps from one ask to the next (a control
    // asks every frame).
    virtual void CollectTargetRagdolls(std::vector<Ragdoll*>& into) { into = GetTargetRagdolls(); }
    // Which hands may pick up weapons, and whether the fighter may eat.
    virtual void SetPickupItemAbility(bool left, bool right, bool food) = 0;
    // The loose item the fighter reaches for (null: none).
    virtual void SetPickupTarggetItem(RDItem* item) = 0;
    // The world's items that may be picked up.
    virtual std::vector<RDItem*> GetUsableItems() = 0;
    // The same into `into`, whose storage the caller keeps.
    virtual void CollectUsableItems(std::vector<RDItem*>& into) { into = GetUsableItems(); }
    // A copy of the world's item list.
    virtual std::vector<RDItem*> GetItemList() = 0;
    // The usable loose item overlapping the box lower..upper nearest its centre, or null.
    virtual RDItem* GetHittestItem(b2Vec2 const& lower, b2Vec2 const& upper) = 0;
    // The item of hand 12 or 13; any other value: either hand's (at random when both).
    virtual RDItem* GetUsingItem(BodyTypeEnum hand) = 0;
    // 12 or 13 for the hand that holds `item`, else 0.
    virtual BodyTypeEnum GetRDPartHoldingItem(RDItem* item) = 0;
    // A hand that may pick up and is empty (12 or 13), else 0.
    virtual BodyTypeEnum GetFreeHandToPickUpItem() = 0;
    // The hip's position.
    virtual b2Vec2 GetPosition() = 0;
    // A copy of the fighter's plug-ins.
    virtual std::vector<RDPlugin*> GetPluginList() = 0;
    // The last plug-in of `type`, or null.
    virtual RDPlugin* GetPlugin(RDPluginTypeEnum type) = 0;
    virtual int GetType() = 0;
    virtual int GetGen() = 0;
    // Walks toward hip x + dx.
    virtual void Move(float dx) = 0;
    // Jumps (with footing only).
    virtual void Jump(JumpTypeEnum type, b2Vec2 const& velocity) = 0;
    // Drops through the platform underfoot.
    virtual void JumpDown() = 0;
    // Ends walking with a brake.
    virtual void StopMoving() = 0;
    // Starts a strike; false when refused.
    virtual bool Attack(AttackTypeEnum type, b2Vec2 const& target, float power, bool onlyWhenIdle) = 0;
    virtual bool IsBending() = 0;
    virtual bool CanBending() = 0;
    virtual bool CanPickupItem() = 0;
    virtual bool CanPickupFood() = 0;
    virtual SkillTypeEnum GetBendingType() = 0;
    // Steers the fighter toward a point: walk, jump, drop or lie down.
    virtual void MovingControl(b2Vec2 point) = 0;
    // The same as BendingControl().
    virtual void SpecialControl(ControlTypeEnum type) = 0;
    // Unused by the fighter.
    virtual void BendingControl(SkillTypeEnum /*type*/) {}
    // Starts the skill.
    virtual void BendingControl() = 0;
    // Strikes, throws or shoots toward `point`; false when refused.
    virtual bool AttackControl(AttackTypeEnum type, b2Vec2 const& point, float power, bool onlyWhenIdle) = 0;
};
