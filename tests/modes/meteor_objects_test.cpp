// The meteor mode's small objects and rules: the rock and its shattering, the protector ring
// forming, breaking and coming back, the aura, the survival clock and the spawn pacing.

#include "modes/meteor/BreakableItem.h"
#include "modes/meteor/MasterAura.h"
#include "modes/meteor/MeteorGame.h"
#include "modes/meteor/RingBarrier.h"
#include "modes/shared/ArcadeSupport.h"
#include "tests/modes/hud_scene.h"

#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Checks the mode's parts without the main screen. The clock, the spawn delay and the ring's
// wobble are plain calculations, called directly over tables or ranges. The rock, the ring and the
// aura are built by hand and moved on one tick at a time, so the tests can say after how many
// ticks a body appears, vanishes or returns. The ring depends on timers and physics contacts
// together, which is why its steps run both, while a free rock needs just its own update and the
// world's tick.
TEST(SurvivalClock, ShowsMinutesAndSecondsWithTheirLeadingZeros)
{
    struct Case {
        int seconds;
        char const* shown;
    };
    // Minutes do not roll over into hours, so 6005 = 100 * 60 + 5 shows three digits. A negative
    // time is shown as zero.
    const Case cases[] = {{0, "00 : 00"}, {9, "00 : 09"}, {59, "00 : 59"}, {61, "01 : 01"}, {599, "09 : 59"},
                          {600, "10 : 00"}, {6005, "100 : 05"}, {-3, "00 : 00"}};
    for (Case const& c : cases) {
        char text[32];
        arcade::FormatClock(c.seconds, text, sizeof(text));
        EXPECT_STREQ(text, c.shown) << c.seconds;
    }
}

TEST(MeteorPacing, TheDelayShrinksWithTheTimeSurvivedInBothPhases)
{
    struct Case {
        bool fast;
        bool hardcore;
        int seconds;
        int low;
        int high;
    };
    // Calm delays run from 1.5 c to 2.5 c and dense ones from c to 1.5 c, cut to whole frames: c =
    // 150 gives 225 to 375, and 102.5 gives 153 to 256.
    const Case cases[] = {
        {false, false, 0, 225, 375},   // calm at the start
        {false, false, 120, 90, 150},  // calm after two minutes, and from then on
        {false, false, 900, 90, 150},
        {true, false, 0, 120, 180},    // dense at the start
        {true, false, 60, 80, 120},    // c = 40 + 80 / 2
        {true, false, 200, 40, 60},
        {false, true, 0, 153, 256},    // hardcore counts a minute more and waits 5 less: c = 102.5
        {true, true, 60, 35, 52},
    };
    // Never started: the delay is worked out from the three fields set in the loop, so no screen
    // or world is needed.
    MeteorGame mode;
    for (Case const& c : cases) {
        mode.fastPhase = c.fast;
        mode.hardcore = c.hardcore;
        mode.surviveSeconds = c.seconds;
        // Seeded anew for each row, so a row's result does not depend on those before it.
        std::srand(3);
        int low = 1 << 30;
        int high = -1;
        // The widest range has 151 values, so 3000 draws are plenty to meet both of its ends.
        for (int i = 0; i < 3000; ++i) {
            const int d = mode.NextSpawnDelay();
            low = std::min(low, d);
            high = std::max(high, d);
        }
        EXPECT_EQ(low, c.low) << c.fast << c.hardcore << " " << c.seconds;
        EXPECT_EQ(high, c.high) << c.fast << c.hardcore << " " << c.seconds;
    }
}

class MeteorObjects : public hud_test::HudScene {
protected:
    // One game tick: timers, physics, world.
    void Step() { Frame([this] { Tick(); }); }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            Step();
    }
};

TEST_F(MeteorObjects, ARockFliesStraightPassesTheGroundAndShattersOnce)
{
    plugin_test::WordLog words;
    // Starts at y = 3, so a fall of 10 takes it through the ground at y = 0.
    BreakableItem rock(physics, true, b2Vec2(0.0f, 3.0f), b2Vec2(10.0f, 8.0f));
    rock.soundText = &words;
    ASSERT_NE(rock.body, nullptr);
    EXPECT_EQ(rock.scoreValue, 40);
    const b2Filter filter = rock.body->GetFixtureList()->GetFilterData();
    EXPECT_EQ(filter.categoryBits, 0x0042);
    EXPECT_EQ(filter.maskBits, 0xFFC9);
    // Box2D never lets fixtures of the same negative group collide, whatever their category and
    // mask bits say.
    EXPECT_LT(filter.groupIndex, 0);
    rock.body->SetLinearVelocity(b2Vec2(0.0f, -10.0f));
    for (int i = 0; i < 60; ++i) {
        rock.Update();
        Tick();
    }
    // No gravity and no ground: a second later it is 10 units lower, still at its speed.
    EXPECT_NEAR(rock.body->GetPosition().y, -7.0f, 0.3f);
    EXPECT_NEAR(rock.body->GetLinearVelocity().y, -10.0f, 0.05f);

    rock.BreakRock();
    EXPECT_EQ(rock.body, nullptr);
    ASSERT_NE(rock.brokenEffect, nullptr);
    ASSERT_NE(rock.shockwave, nullptr);
    EXPECT_GE(rock.shockwave->size.x, 25.0f);
    // The body is already gone, so the second call must add no word and no sound.
    rock.BreakRock();
    EXPECT_EQ(words.words.size(), 1u);
    const auto played = PlayedSounds();
    // Matches the start of the name, so a sound with an ending after it counts too.
    EXPECT_EQ(std::count_if(played.begin(), played.end(),
                            [](std::string const& s) { return s.rfind("meteor_broken", 0) == 0; }),
              1);
    int frames = 0;
    // The limit ends the loop if the rock never finishes.
    while (rock.alive && frames < 200) {
        rock.Update();
        Tick();
        ++frames;
    }
    // The pieces fade over 40 frame units; the flash outlasts them by nothing here.
    EXPECT_FALSE(rock.alive);
    EXPECT_NEAR(frames, 40, 2);
}

// Counts the ring's reports, so a repeated one can be told from a single one.
class Owner : public RingBarrierDelegate {
public:
    void DidBarrier(RingBarrier*) override { ++formed; }
    void DidBarrierBroken(RingBarrier*) override { ++broken; }
    int formed = 0;
    int broken = 0;
};

TEST_F(MeteorObjects, TheRingFormsBreaksOnOneBlowAndComesBackLater)
{
    Ragdoll* guarded = AddFighter(0.0f, -3);
    Owner owner;
    plugin_test::WordLog words;
    RingBarrier ring(&owner, physics, 20.0f);
    ring.soundText = &words;
    ring.StartBarrier(guarded);
    // The sensor is there at once to watch the space, while the solid ring waits until it has
    // grown.
    EXPECT_NE(ring.sensorBody, nullptr);
    EXPECT_EQ(ring.barrierBody, nullptr);
    Steps(11);
    ASSERT_NE(ring.barrierBody, nullptr);
    EXPECT_EQ(owner.formed, 1);
    EXPECT_EQ(ring.barrierBody->GetType(), b2_staticBody);
    b2Fixture* solid = ring.barrierBody->GetFixtureList();
    EXPECT_FALSE(solid->IsSensor());
    // Slightly inside the picture, which is 20 wide and so reaches 10 from the centre.
    EXPECT_FLOAT_EQ(solid->GetShape()->m_radius, 9.0f);
    // By sharing a negative group with the guarded fighter, the solid ring does not push out the
    // one it surrounds.
    EXPECT_EQ(solid->GetFilterData().groupIndex, guarded->bone->Group());
    EXPECT_TRUE(ring.sensorBody->GetFixtureList()->IsSensor());
    // After 21 steps the fade-in is over too; the ring was solid before it was fully visible.
    Steps(10);
    EXPECT_NEAR(ring.sprite->opacity, 1.0f, 1e-4f);
    EXPECT_NEAR(ring.sprite->size.x, 20.0f, 1e-3f);

    ring.BreakBarrier();
    ring.BreakBarrier();  // while fading: ignored
    EXPECT_EQ(owner.broken, 1);
    EXPECT_EQ(words.words.size(), 1u);
    // The body outlasts the blow and goes when the fade ends.
    Steps(11);
    EXPECT_EQ(ring.barrierBody, nullptr);
    // Still nothing 291 steps after the blow; the ring is back by step 306.
    Steps(280);
    EXPECT_EQ(ring.barrierBody, nullptr);
    Steps(15);
    EXPECT_NE(ring.barrierBody, nullptr);
    EXPECT_EQ(owner.formed, 2);
}

TEST_F(MeteorObjects, SomethingInsideTheRingDelaysItUntilItHasLeft)
{
    Ragdoll* guarded = AddFighter(0.0f, -3);
    Owner owner;
    RingBarrier ring(&owner, physics, 20.0f);
    // A loose box lying inside the circle, of another group than the guarded fighter.
    b2Body* box = CorePhysicUtility::CreateRectBody(physics->world, 0.5f, 0.5f, guarded->GetPosition() + b2Vec2(4.0f, 0.0f),
                                                    0.0f, 0);
    ring.StartBarrier(guarded);
    // About four times what an unhindered ring needs, so the box must be what holds it up.
    Steps(45);
    EXPECT_EQ(ring.barrierBody, nullptr);
    // Destroying a body ends its contacts in Box2D, which tells the ring that the space is free.
    physics->world->DestroyBody(box);
    Steps(12);
    EXPECT_NE(ring.barrierBody, nullptr);
}

TEST_F(MeteorObjects, ADeadFighterGetsTheSensorButNeverTheRing)
{
    Ragdoll* guarded = AddFighter(0.0f, -3);
    // Has to happen before StartBarrier, so that the ring never sees a living target.
    guarded->bone->SetHealth(0.0f);
    guarded->dyingTime = 1e9f;  // the world keeps it lying
    Owner owner;
    RingBarrier ring(&owner, physics, 20.0f);
    ring.StartBarrier(guarded);
    // Well past the 11 steps after which a living fighter has its ring.
    Steps(40);
    EXPECT_NE(ring.sensorBody, nullptr);
    EXPECT_EQ(ring.barrierBody, nullptr);
    EXPECT_EQ(owner.formed, 0);
    // Takes the sensor away and forgets the fighter, so the ring keeps no pointer to it.
    ring.StopBarrier();
    EXPECT_EQ(ring.sensorBody, nullptr);
    EXPECT_EQ(ring.target, nullptr);
}

TEST(RingWobble, StaysWithinOneAndIsContinuousAcrossWholeTimes)
{
    // The step of 0.37 lands at many different places between whole times, negative ones included.
    for (float t = -50.0f; t < 5000.0f; t += 0.37f) {
        const float w = RingBarrier::Wobble(t);
        ASSERT_GE(w, -1.0f);
        ASSERT_LE(w, 1.0f);
    }
    for (int n : {1, 17, 4095, 8192, 123456}) {
        const float k = static_cast<float>(n);
        // A jump at a whole time would show as a gap between the value just before it and the
        // value on it.
        EXPECT_NEAR(RingBarrier::Wobble(k - 1e-3f), RingBarrier::Wobble(k), 0.01f) << n;
    }
}

TEST_F(MeteorObjects, AuraParticlesAreBornRoundTheCentreAndDriftIn)
{
    MasterAura aura;
    const b2Vec2 centre(5.0f, 10.0f);
    for (int i = 0; i < 25; ++i) {
        aura.Update(centre);
        // Looked at right after its birth, before the drift has carried it inward.
        if (i == 0) {
            ASSERT_EQ(aura.particles.size(), 1u);
            const float r = b2Distance(b2Vec2(aura.particles[0].x, aura.particles[0].y), centre);
            EXPECT_GE(r, 15.0f);
            EXPECT_LE(r, 20.0f);
        }
        aura.Draw(context->graphic);
    }
    // The clock runs 3 frame units below 0 between two births: one every fourth frame.
    EXPECT_EQ(aura.particles.size(), 7u);
    const MasterAura::Particle& first = aura.particles.front();
    // No particle is born nearer than 15, so a distance below 14 proves that the oldest has moved
    // in.
    EXPECT_LT(b2Distance(b2Vec2(first.x, first.y), centre), 14.0f);
    EXPECT_NEAR(first.life, 1.0f, 1e-5f);
}

}  // namespace
