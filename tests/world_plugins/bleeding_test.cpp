// Stab wounds bleed: a wound drips from its part every 5 to 10 frame units for 200, at the
// game speed, and stops when its part is cut off or its fighter leaves; drops fall, turn
// along their flight and fade over 40 frame units.

#include "fighters/held/RDItem.h"
#include "world_plugins/BodyParts.h"
#include "plugin_scene.h"
#include "world_plugins/dismemberment/RDWPBleedingEffect.h"

#include <cmath>

namespace {

class Stab : public RDItem {
public:
    Stab() : RDItem(ITEM_NONE) {}
    bool IsStabItem() override { return stab; }
    bool stab = true;
};

// Counts the drops the wounds make, frame by frame.
class CountingBleeding : public RDWPBleedingEffect {
public:
    void SpawBlood(StructBlood const& drop) override
    {
        spawnFrames.push_back(frame);
        RDWPBleedingEffect::SpawBlood(drop);
    }
    int frame = 0;
    std::vector<int> spawnFrames;
};

class Bleeding : public plugin_test::PluginScene {
protected:
    Bleeding()
    {
        bleeding = world->AddPlugin(std::make_unique<CountingBleeding>());
        fighter = AddFighter(0.0f, -2);
    }
    void Stabbed(b2Body* body, HitType type = HIT_ITEM)
    {
        world->RagdollBeAttacked(fighter, body, 10.0f, b2Vec2(1, 0), type, &knife);
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            ++bleeding->frame;
            bleeding->Update(context);
        }
    }
    CountingBleeding* bleeding = nullptr;
    Ragdoll* fighter = nullptr;
    Stab knife;
};

TEST_F(Bleeding, AWoundDripsEveryFiveToTenFrameUnitsForTwoHundred)
{
    Stabbed(fighter->bone->LeftElbow());
    ASSERT_EQ(bleeding->emiters.size(), 1u);
    Step(1);
    ASSERT_EQ(bleeding->spawnFrames.size(), 1u);  // the first drop comes at once
    const StructBlood& first = bleeding->drops.front();
    EXPECT_NEAR(first.position.x, fighter->bone->LeftElbow()->GetPosition().x, 0.1f);
    EXPECT_FLOAT_EQ(first.velocity.y, 0.2f - 0.01f);
    EXPECT_GE(first.scale, 0.2f);
    EXPECT_LE(first.scale, 0.3f);
    Step(205);
    EXPECT_TRUE(bleeding->emiters.empty());
    const std::vector<int>& at = bleeding->spawnFrames;
    for (size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], 5) << i;
        EXPECT_LE(at[i] - at[i - 1], 10) << i;
    }
    EXPECT_LE(at.back(), 200);
    EXPECT_GE(at.size(), 20u);
    // Drops outlive their wound by at most 40 frame units.
    Step(41);
    EXPECT_TRUE(bleeding->drops.empty());
}

TEST_F(Bleeding, DropsFallTurnedAlongTheirFlightAndFadeInRed)
{
    bleeding->SpawBlood(StructBlood{1.0f, b2Vec2(0, 10), b2Vec2(0.05f, 0.2f), 0.0f, 0.25f});
    Step(30);
    ASSERT_EQ(bleeding->drops.size(), 1u);
    const StructBlood drop = bleeding->drops[0];
    EXPECT_NEAR(drop.life, 0.25f, 1e-4f);
    EXPECT_LT(drop.velocity.y, 0.0f);  // over the top and falling
    EXPECT_NEAR(drop.velocity.x, 0.05f, 1e-6f);
    const auto drawn = Only(DrawnBy([&](GameGraphic* g) { bleeding->Draw(g); }), "game_images/rdworld/blood");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].r, 1.0f, 0.02f);
    EXPECT_NEAR(drawn[0].g, 0.0f, 0.02f);
    EXPECT_NEAR(drawn[0].a, drop.life, 0.02f);
    Step(9);
    EXPECT_EQ(bleeding->drops.size(), 1u);
    Step(2);  // 40 frame units, give or take the rounding of the sum
    EXPECT_TRUE(bleeding->drops.empty());
}

TEST_F(Bleeding, OnlyStabsOnTheFightersPartsOpenWounds)
{
    knife.stab = false;
    Stabbed(fighter->bone->Neck());
    knife.stab = true;
    Stabbed(ground);
    Stabbed(fighter->bone->Neck(), HIT_NORMAL);
    EXPECT_TRUE(bleeding->emiters.empty());
    // Two stabs on one part are two wounds.
    Stabbed(fighter->bone->Neck());
    Stabbed(fighter->bone->Neck());
    EXPECT_EQ(bleeding->emiters.size(), 2u);
    EXPECT_EQ(bleeding->emiters[0]->part, BODY_NECK);
}

TEST_F(Bleeding, ASeveredPartOrALeavingFighterStopsItsWoundsWhileTheDropsFallOn)
{
    Stabbed(fighter->bone->LeftHand());
    Stabbed(fighter->bone->Hip());
    Step(1);
    ASSERT_EQ(bleeding->drops.size(), 2u);
    b2Fixture* f = fighter->bone->LeftHand()->GetFixtureList();
    b2Filter filter = f->GetFilterData();
    filter.maskBits = 0x8000;
    f->SetFilterData(filter);
    Step(1);
    ASSERT_EQ(bleeding->emiters.size(), 1u);
    EXPECT_EQ(bleeding->emiters[0]->part, BODY_HIP);
    EXPECT_EQ(bleeding->drops.size(), 2u);
    bleeding->GoodbyeRagdoll(fighter);
    Step(1);
    EXPECT_TRUE(bleeding->emiters.empty());
    EXPECT_EQ(bleeding->drops.size(), 2u);
}

TEST_F(Bleeding, SlowMotionStretchesTheWound)
{
    SetWorldSpeed(0.5f);
    Stabbed(fighter->bone->Neck());
    Step(399);
    EXPECT_EQ(bleeding->emiters.size(), 1u);
    Step(2);
    EXPECT_TRUE(bleeding->emiters.empty());
    const std::vector<int>& at = bleeding->spawnFrames;
    for (size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], 10) << i;
        EXPECT_LE(at[i] - at[i - 1], 20) << i;
    }
}

}  // namespace
