#include "tests/world_plugins/pickup_scene.h"
#include "world_plugins/pickups/ChestPoint.h"
#include "world_plugins/pickups/RDWPMagicBolt.h"

#include <cmath>

namespace {

using plugin_test::PickupScene;

// Stands in for a mode's grants until the modes exist.
class StandInMode : public RDWPMagicBoltDelegate {
public:
    void GrantLife(Ragdoll* fighter) override { lives.push_back(fighter); }
    void GrantLevel(Ragdoll* fighter) override { levels.push_back(fighter); }
    std::vector<Ragdoll*> lives;
    std::vector<Ragdoll*> levels;
};

class Bolts : public PickupScene {
protected:
    Bolts()
    {
        target = AddSide(0.0f, 1, 0);
        Frames(3);
        bolts = world->AddPlugin(std::make_unique<RDWPMagicBolt>(&mode, ChestPoint(target->bone) + b2Vec2(0.0f, 40.0f)));
    }
    // Frames until the first bolt's aura is over, at most `limit`.
    int Gather(int limit)
    {
        int frames = 0;
        while (!bolts->bolts.empty() && bolts->bolts[0]->aura.active && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    void Hit(float damage)
    {
        world->RagdollBeAttacked(target, target->bone->Hip(), damage, b2Vec2(1.0f, 0.0f), HIT_NORMAL, nullptr);
    }

    StandInMode mode;
    Ragdoll* target = nullptr;
    RDWPMagicBolt* bolts = nullptr;
};

TEST_F(Bolts, ALifeBoltGathersFallsAndGrantsOnceAtTheStrike)
{
    bolts->LifeBolt(target);
    EXPECT_EQ(Played("magic"), 1);
    EXPECT_EQ(Played("thunder"), 1);
    const int gathering = Gather(200);
    EXPECT_GE(gathering, 45);
    EXPECT_LE(gathering, 100);
    EXPECT_EQ(Played("throw_lightning"), 1);
    // 35 units at 5 a frame.
    int falling = 0;
    while (mode.lives.empty() && falling < 100) {
        Frame();
        ++falling;
    }
    EXPECT_NEAR(falling, 8, 1);
    EXPECT_EQ(mode.lives, std::vector<Ragdoll*>{target});
    EXPECT_TRUE(mode.levels.empty());
    // The head stays on the target while the beam fades for 50 frames; no second grant.
    Frames(49);
    ASSERT_EQ(bolts->bolts.size(), 1u);
    Frames(3);
    EXPECT_TRUE(bolts->bolts.empty());
    EXPECT_EQ(mode.lives.size(), 1u);
}

TEST_F(Bolts, AFighterAwaitingABoltSurvivesEveryHitUntilTheStrike)
{
    struct Case {
        float maxHealth;
        float health;  // after the hit; the body holds one below none at none
        float damage;
        float expected;
    };
    const Case cases[] = {
        {100.0f, -20.0f, 30.0f, 1.0f},   // would die: kept at 1
        {100.0f, 0.0f, 5.0f, 1.0f},
        {0.5f, -3.0f, 5.0f, 0.5f},       // at most its maximum health
        {100.0f, 40.0f, 30.0f, 40.0f},   // alive anyway: unchanged
        {100.0f, -5.0f, 1e-6f, 0.0f},    // no real damage: ignored
    };
    bolts->LifeBolt(target);
    for (const Case& c : cases) {
        target->bone->ResetHealth(c.maxHealth);
        target->bone->SetHealth(c.health);
        Hit(c.damage);
        EXPECT_FLOAT_EQ(target->bone->Health(), c.expected) << c.health;
    }
    // Without a bolt on its way a fighter dies as usual.
    Ragdoll* other = AddSide(5.0f, 2, 3);
    other->bone->SetHealth(-1.0f);
    world->RagdollBeAttacked(other, other->bone->Hip(), 10.0f, b2Vec2(1.0f, 0.0f), HIT_NORMAL, nullptr);
    EXPECT_FLOAT_EQ(other->bone->Health(), 0.0f);
}

TEST_F(Bolts, TwoBoltsForOneFighterBothStrikeAndTheBoltFollowsItsTarget)
{
    bolts->LifeBolt(target);
    bolts->LevelBolt(target);
    Gather(200);
    // The target is carried 6 units to the right while the bolt falls.
    for (int i = 0; i < 3; ++i) {
        for (b2Body* part : target->bone->Bodies())
            part->SetTransform(part->GetPosition() + b2Vec2(2.0f, 0.0f), part->GetAngle());
        Frame();
        for (std::unique_ptr<MagicBolt> const& bolt : bolts->bolts) {
            const float x = ChestPoint(target->bone).x;
            EXPECT_FLOAT_EQ(bolt->head.x, x);
            EXPECT_FLOAT_EQ(bolt->start.x, x);
        }
    }
    Frames(20);
    EXPECT_EQ(mode.lives.size(), 1u);
    EXPECT_EQ(mode.levels.size(), 1u);
}

TEST_F(Bolts, ALeavingTargetTakesItsBoltsWithoutAGrant)
{
    Ragdoll* other = AddSide(8.0f, 2, 3);
    bolts->LifeBolt(target);
    bolts->LifeBolt(other);
    Kill(other);
    Frame();
    ASSERT_EQ(bolts->bolts.size(), 1u);
    EXPECT_EQ(bolts->bolts[0]->target, target);
    Frames(200);
    EXPECT_EQ(mode.lives, std::vector<Ragdoll*>{target});
}

// The beam grows more opaque as the head comes down from the source height to the chest; a
// chest at or above the source height gives a full beam, never a division by zero.
TEST_F(Bolts, TheBeamsAlphaStaysWithinZeroAndOneWhereverTheTargetIs)
{
    struct Case {
        float sourceAbove;  // source height over the chest
        float headDown;     // how far the head has come below the start
        float alpha;
    };
    const Case cases[] = {
        {40.0f, 0.0f, 0.0f}, {40.0f, 20.0f, 0.5f}, {40.0f, 40.0f, 1.0f}, {40.0f, 60.0f, 1.0f},
        {0.0f, 0.0f, 1.0f},  {0.0f, 5.0f, 1.0f},   {-10.0f, 5.0f, 1.0f}, {-10.0f, -5.0f, 1.0f},
    };
    const b2Vec2 chest = ChestPoint(target->bone);
    for (const Case& c : cases) {
        MagicBolt bolt(nullptr);
        bolt.Struck(target, chest + b2Vec2(0.0f, c.sourceAbove), GameColor(0.9f, 0.5f, 0.5f, 1.0f), 0);
        bolt.aura.active = false;
        bolt.head.y = bolt.start.y - c.headDown;
        EXPECT_FLOAT_EQ(bolt.BeamRatio(), c.alpha) << c.sourceAbove << " " << c.headDown;
        const std::vector<plugin_test::Drawn> beam =
            Only(DrawnBy([&](GameGraphic* g) { bolt.PreDraw(g); }), "game_images/rdworld/magicbeam");
        if (c.alpha == 0.0f)
            continue;
        ASSERT_EQ(beam.size(), 1u);
        EXPECT_NEAR(beam[0].a, c.alpha, 0.01f);
        EXPECT_NEAR(beam[0].centre.x, target->GetPosition().x, 1.0f);
        EXPECT_NEAR(beam[0].extent.x, 1.0f, 0.05f) << "1 wide before the fade";
    }
}

}  // namespace
