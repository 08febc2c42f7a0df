#include "world_plugins/hit/RDWPStopMotion.h"
#include "world_plugins/hit/StopMotionWatcher.h"
#include "tests/world_plugins/plugin_scene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <algorithm>

namespace {

using plugin_test::PluginScene;

// An attacker striking into the air and a victim standing well out of its reach, so that the
// only hits are the ones a test hands round.
class HitStop : public PluginScene {
protected:
    HitStop()
    {
        stop = world->AddPlugin(std::make_unique<RDWPStopMotion>());
        stop->enabled = true;
        attacker = AddFighter(-10.0f, 1);
        victim = AddFighter(10.0f, 2);
        Run(30);
    }

    // Starts a strike and runs it until `share` of it has passed.
    void StrikeUntil(float share)
    {
        RDBone* bone = attacker->bone;
        ASSERT_TRUE(bone->Attack(ATTACK_RIGHT_HAND, bone->Hip()->GetPosition() + b2Vec2(-20.0f, 3.0f), 1.0f));
        ASSERT_TRUE(RunUntil(60, [&] { return bone->StrikeTimer() <= (1.0f - share) * bone->StrikeTime(); }));
        ASSERT_NE(bone->Striker(), nullptr);
    }

    // A strong hit of the attacker on the victim, handed round by the world.
    void StrongHit()
    {
        world->RagdollBeAttacked(victim, victim->bone->Hip(), 10.0f, b2Vec2(1.0f, 0.0f), HIT_STRONG, attacker->bone);
    }

    // The victim's hip as its watcher saved it.
    static MotionBackup const& SavedHip(StopMotionWatcher* watcher)
    {
        RDBone* bone = watcher->victim->bone;
        const auto at = std::find(bone->Bodies().begin(), bone->Bodies().end(), bone->Hip()) - bone->Bodies().begin();
        return watcher->victimBackup[static_cast<size_t>(at)];
    }

    void PushVictim(b2Vec2 v)
    {
        for (b2Body* body : victim->bone->Bodies())
            body->SetLinearVelocity(v);
    }

    // A strong hit a third through the strike on a victim moving at `v`, one frame into its freeze.
    void FreezeTheVictimMoving(b2Vec2 v)
    {
        StrikeUntil(0.3f);
        PushVictim(v);
        StrongHit();
        ASSERT_TRUE(RunUntil(5, [&] { return !stop->watchers.empty() && stop->watchers.front()->delay <= 0.0f; }));
        Tick();
    }

    RDWPStopMotion* stop = nullptr;
    Ragdoll* attacker = nullptr;
    Ragdoll* victim = nullptr;
};

TEST_F(HitStop, StrongBlowFreezesBothForTwelveFramesThenGivesTheVictimMoreMomentum)
{
    StrikeUntil(0.3f);
    PushVictim(b2Vec2(0.0f, 4.0f));
    StrongHit();
    ASSERT_EQ(stop->watchers.size(), 1u);

    // Frames after the hit: in which the hit stop froze, and how long both stayed put.
    int frozeAt = -1;
    int stillVictim = 0;
    int stillAttacker = 0;
    b2Vec2 saved(0.0f, 0.0f);
    b2Vec2 atFreeze(0.0f, 0.0f);
    for (int frame = 1; frame <= 30 && !stop->watchers.empty(); ++frame) {
        const b2Vec2 v0 = victim->bone->Hip()->GetPosition();
        const b2Vec2 a0 = attacker->bone->Hip()->GetPosition();
        Tick();
        if (stop->watchers.empty())
            break;
        StopMotionWatcher* watcher = stop->watchers.front().get();
        if (frozeAt < 0 && watcher->delay <= 0.0f) {
            frozeAt = frame;
            saved = SavedHip(watcher).linearVelocity;
            atFreeze = victim->bone->Hip()->GetLinearVelocity();
            continue;
        }
        if (frozeAt > 0) {
            stillVictim += victim->bone->Hip()->GetPosition() == v0 ? 1 : 0;
            stillAttacker += attacker->bone->Hip()->GetPosition() == a0 ? 1 : 0;
        }
    }
    ASSERT_GT(frozeAt, 0);
    EXPECT_LE(frozeAt, 3) << "the freeze begins at most 3 frames after the hit";
    // The release frame still pins them once more before the motion comes back.
    EXPECT_EQ(stillVictim, 11);
    EXPECT_EQ(stillAttacker, 11);
    EXPECT_TRUE(stop->watchers.empty());
    EXPECT_EQ(attacker->bone->Striker(), nullptr) << "the attack ends with the freeze";
    // The saved speed on top of what the last physics step gave.
    EXPECT_NEAR(victim->bone->Hip()->GetLinearVelocity().y, saved.y, 0.1f);
    EXPECT_NEAR(saved.y, 1.2f * atFreeze.y, 1e-4f) << "saved at 1.2 times its speed";
    EXPECT_GT(saved.y, 0.1f);
    const b2Vec2 released = victim->bone->Hip()->GetPosition();
    Tick();
    EXPECT_NE(victim->bone->Hip()->GetPosition(), released) << "the victim flies off";
}

TEST_F(HitStop, NoFreezeEarlyInTheStrikeAcrossWorldsOrWhenSwitchedOff)
{
    struct Case {
        const char* name;
        float share;
        bool enabled;
        bool otherWorld;
    };
    const Case cases[] = {
        {"first fifth of the strike", 0.2f, true, false},
        {"another physics world", 0.4f, true, true},
        {"setting off", 0.4f, false, false},
    };
    for (const Case& c : cases) {
        stop->enabled = c.enabled;
        StrikeUntil(c.share);
        if (c.share < 0.25f) {
            ASSERT_GT(attacker->bone->StrikeTimer(), 0.75f * attacker->bone->StrikeTime()) << c.name;
        }
        PhysicWorld other;
        PhysicWorld* own = victim->bone->Physics();
        if (c.otherWorld)
            RDBoneTestAccess::SetPhysics(victim->bone, &other);
        StrongHit();
        RDBoneTestAccess::SetPhysics(victim->bone, own);
        EXPECT_TRUE(stop->watchers.empty()) << c.name;
        attacker->bone->ForceStopAttack();
        Run(20);
    }
}

TEST_F(HitStop, ASecondHitEndsTheFreezeWithTheSavedMomentum)
{
    FreezeTheVictimMoving(b2Vec2(3.0f, 0.0f));
    const b2Vec2 saved = SavedHip(stop->watchers.front().get()).linearVelocity;
    world->RagdollBeAttacked(victim, victim->bone->Hip(), 5.0f, b2Vec2(1.0f, 0.0f), HIT_NORMAL, attacker->bone);
    EXPECT_TRUE(stop->watchers.empty());
    EXPECT_NEAR(victim->bone->Hip()->GetLinearVelocity().x, saved.x, 1e-3f);
    EXPECT_GT(saved.x, 0.1f);
}

// Slow motion starting during a freeze ends it without giving momentum back; the fighters
// are free again from the next frame on, not held where the freeze left them.
TEST_F(HitStop, ASpeedChangeEndsTheFreezeAndNobodyStaysPinned)
{
    FreezeTheVictimMoving(b2Vec2(3.0f, 0.0f));
    ASSERT_EQ(stop->watchers.size(), 1u);
    SetWorldSpeed(0.5f);
    const b2Vec2 pinned = victim->bone->Hip()->GetPosition();
    Tick();
    EXPECT_TRUE(stop->watchers.empty());
    EXPECT_LT(std::fabs(victim->bone->Hip()->GetLinearVelocity().x), 1.0f) << "no momentum given back";
    Run(10);
    EXPECT_NE(victim->bone->Hip()->GetPosition(), pinned);

    // A departure ends the watchers of the fighter it takes part in.
    SetWorldSpeed(1.0f);
    StrikeUntil(0.3f);
    StrongHit();
    ASSERT_EQ(stop->watchers.size(), 1u);
    stop->GoodbyeRagdoll(attacker);
    EXPECT_TRUE(stop->watchers.empty());
}

}  // namespace
