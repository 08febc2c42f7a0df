/*
 * Lets control code run against a fighter that has no body, and keeps its orders for a test to
 * read back. Move and Jump append to lists, JumpDown and StopMoving count, and nothing resets
 * these fields, so orders pile up over the life of one object. No order changes the position; the
 * test sets it to put the fighter where it wants.
 */
#pragma once

// A fighter seen only through its control's interface: it records what the bot's control
// orders and answers every question with "nothing there". Enough for the ledge and route
// tests, which need no physics.

#include "fighters/body/RDControlDelegate.h"

#include <box2d/b2_math.h>

#include <vector>

namespace ai_test {

class FakeFighter : public RDControlDelegate {
public:
    // One jump as ordered, with the velocity copied so that it stays valid after the call.
    struct Order {
        JumpTypeEnum type;
        b2Vec2 velocity;
    };
    std::vector<float> moves;
    std::vector<Order> jumps;
    int jumpDowns = 0;
    int stops = 0;
    b2Vec2 position{0.0f, 0.0f};

    RDBone* GetBone() override { return nullptr; }
    Ragdoll* GetTargetRagdoll() override { return nullptr; }
    std::vector<Ragdoll*> GetTargetRagdolls() override { return {}; }
    void SetPickupItemAbility(bool, bool, bool) override {}
    void SetPickupTarggetItem(RDItem*) override {}
    std::vector<RDItem*> GetUsableItems() override { return {}; }
    std::vector<RDItem*> GetItemList() override { return {}; }
    RDItem* GetHittestItem(b2Vec2 const&, b2Vec2 const&) override { return nullptr; }
    RDItem* GetUsingItem(BodyTypeEnum) override { return nullptr; }
    BodyTypeEnum GetRDPartHoldingItem(RDItem*) override { return BODY_NONE; }
    BodyTypeEnum GetFreeHandToPickUpItem() override { return BODY_NONE; }
    b2Vec2 GetPosition() override { return position; }
    std::vector<RDPlugin*> GetPluginList() override { return {}; }
    RDPlugin* GetPlugin(RDPluginTypeEnum) override { return nullptr; }
    int GetType() override { return 2; }
    int GetGen() override { return 0; }
    void Move(float dx) override { moves.push_back(dx); }
    void Jump(JumpTypeEnum type, b2Vec2 const& velocity) override { jumps.push_back(Order{type, velocity}); }
    void JumpDown() override { ++jumpDowns; }
    void StopMoving() override { ++stops; }
    // Reports that no strike began, and unlike a move or a jump the attempt leaves no record.
    bool Attack(AttackTypeEnum, b2Vec2 const&, float, bool) override { return false; }
    bool IsBending() override { return false; }
    bool CanBending() override { return false; }
    bool CanPickupItem() override { return false; }
    bool CanPickupFood() override { return false; }
    SkillTypeEnum GetBendingType() override { return SKILL_NONE; }
    void MovingControl(b2Vec2) override {}
    void SpecialControl(ControlTypeEnum) override {}
    // Overriding this one overload hides the base class's others of the same name, which the using
    // declaration below brings back.
    void BendingControl() override {}
    using RDControlDelegate::BendingControl;
    bool AttackControl(AttackTypeEnum, b2Vec2 const&, float, bool) override { return false; }
};

}  // namespace ai_test
