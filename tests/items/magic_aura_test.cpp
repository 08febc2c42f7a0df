// The magic auras and effects: the ki ball's value noise, the lightning's segment rule and
// jitter countdown, the stream layout, the frost puff and the bounds of every glow.

#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"
#include "tests/fighters/ragdoll_scene.h"
#include "fighters/skills/MagicEffects.h"
#include "items/magic/AirFireAura.h"
#include "items/magic/AirItemAura.h"
#include "items/magic/FireItemAura.h"
#include "items/magic/FireSpearAura.h"
#include "items/magic/IceFireAura.h"
#include "items/magic/IceFrozenEffect.h"
#include "items/magic/IceItemAura.h"
#include "items/magic/LightningFireAura.h"
#include "items/magic/LightningItemAura.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using ragdoll_test::RagdollScene;

class MagicAura : public RagdollScene {
protected:
    // Counts the strips drawn since the last ClearDrawn. The tests take one strip for one sprite,
    // so each calls ClearDrawn first.
    int Strips() const
    {
        int n = 0;
        for (const auto& r : platform::Director::Get().GetRenderer().Records())
            n += r.kind == platform::DrawRecord::Kind::Strip ? 1 : 0;
        return n;
    }
};

TEST(MagicNoise, ValueNoiseWrapsLikeThirtyTwoBitIntegersAndStaysInItsRange)
{
    // Expected values computed by hand with explicit arithmetic modulo 2^32.
    struct Case {
        float t;
        double e;
    };
    // The inputs cover whole, fractional, negative and large values. At 0.5 the result lies
    // halfway between its neighbours: (0.359105 + 0.349768) / 2 = 0.354436.
    const Case cases[] = {{0.0f, 0.35910450806841254},   {0.5f, 0.3544360683299601},
                          {1.0f, 0.3497676285915077},    {2.25f, 0.33780075213871896},
                          {7.0f, 0.2842814843170345},    {1000.75f, 0.35094913467764854},
                          {-3.5f, 0.33533977065235376},  {123456.0f, 0.1165093774907291}};
    for (const Case& c : cases)
        EXPECT_NEAR(MagicEffects::ValueNoise(c.t), c.e, 1e-6) << "t = " << c.t;
    // The sweep goes in steps of 0.05, so a jump where one whole number gives way to the next
    // would break the 0.06 limit.
    float last = MagicEffects::ValueNoise(0.0f);
    for (float t = 0.05f; t < 200.0f; t += 0.05f) {
        const float e = MagicEffects::ValueNoise(t);
        ASSERT_GT(e, 0.0f) << t;
        ASSERT_LE(e, 1.0f) << t;
        ASSERT_LT(std::fabs(e - last), 0.06f) << "changes smoothly at " << t;
        last = e;
    }
}

TEST_F(MagicAura, TheSegmentRuleDrawsOnePieceForEverySixUnits)
{
    struct Case {
        float length;
        int pieces;
    };
    std::unique_ptr<GameSprite> sprite(RDClothes::MakeSprite("game_images/rdworld/lightning"));
    ASSERT_NE(sprite, nullptr);
    // The number of pieces is the length divided by 6, rounded down but at least 1. A length of
    // 13.5 gives 2.25, so two pieces of 6.75 each, and lengths 0 and 5 still give one.
    for (const Case c : {Case{0.0f, 1}, Case{5.0f, 1}, Case{6.0f, 1}, Case{12.0f, 2}, Case{13.5f, 2}, Case{18.0f, 3}}) {
        const b2Vec2 a(1.0f, 2.0f);
        // This is a unit vector (0.36 + 0.64 = 1), so a + length * u lies exactly that length
        // away.
        const b2Vec2 u(0.6f, 0.8f);
        ClearDrawn();
        MagicEffects::DrawSegment(context->graphic, sprite.get(), a, a + c.length * u);
        EXPECT_EQ(Strips(), c.pieces) << "length " << c.length;
        const float piece = c.length / static_cast<float>(c.pieces);
        EXPECT_NEAR(sprite->size.x, piece, 1e-4f) << "length " << c.length;
        // The sprite keeps the state of the last piece drawn, whose centre is half a piece before
        // the end. For length 18 that is 6 x 2.5 = 15 along the way.
        const b2Vec2 lastCentre = a + (piece * (static_cast<float>(c.pieces) - 0.5f)) * u;
        EXPECT_NEAR((sprite->position - lastCentre).Length(), 0.0f, 1e-4f) << "length " << c.length;
        // A segment without length has no direction, so its angle is not checked.
        if (c.length > 0.0f) {
            EXPECT_NEAR(sprite->angle, std::atan2(0.8f, 0.6f), 1e-5f);
        }
    }
}

TEST_F(MagicAura, AStreamLiesCentredOnTheBladeSmallPuffsAheadBigOnesBehind)
{
    struct Case {
        float length;
        float width;
        float lastSize;
        float span;
    };
    const b2Vec2 at(3.0f, 4.0f);
    const b2Vec2 dir(0.0f, 1.0f);
    for (const Case c : {Case{15.0f, 10.0f, 9.67f, 9.665f}, Case{8.0f, 4.0f, 4.003f, 5.5f}}) {
        AirFireAura air(c.length, c.width, at, dir);
        IceFireAura ice(c.length, c.width, at, dir);
        // The ice stream derives from the air stream, so one loop checks the same layout on both.
        // The cast gives the list a single pointer type.
        for (AirFireAura* stream : {&air, static_cast<AirFireAura*>(&ice)}) {
            const auto& p = stream->particles;
            ASSERT_EQ(p.size(), 18u);
            EXPECT_NEAR(p.front().size, 1.0f, 1e-5f);
            EXPECT_NEAR(p.back().size, c.lastSize, 0.01f);
            // The span runs between the centres of the first and last puffs, so it is shorter than
            // the stream's length.
            EXPECT_NEAR((p.back().position - p.front().position).Length(), c.span, 0.01f);
            // A positive dot product means that the first, smallest puff lies further along the
            // direction than the last one.
            EXPECT_GT(b2Dot(p.front().position - p.back().position, dir), 0.0f) << "the small ones lead";
            const b2Vec2 middle = 0.5f * (p.front().position + p.back().position);
            EXPECT_NEAR((middle - at).Length(), 0.0f, 1e-4f) << "centred on the blade";
            EXPECT_NEAR(p[5].angle, 1.5f, 1e-5f);
        }
        EXPECT_NE(air.sprite->CurrentImage(), ice.sprite->CurrentImage()) << "the ice stream draws cold flames";
    }
    // A stream follows its owner: puffs shift, turn and swell with the distance moved.
    AirFireAura air(15.0f, 10.0f, at, dir);
    // This has to be a copy, because FollowStream changes the particles in place.
    const auto before = air.particles;
    MagicEffects::FollowStream(air.particles, air.lastPosition, at + b2Vec2(0.0f, 1.65f));
    EXPECT_NEAR(air.particles[3].position.y - before[3].position.y, 1.65f, 1e-5f);
    EXPECT_NEAR(air.particles[3].angle - before[3].angle, 0.12f, 1e-5f);
    EXPECT_NEAR(air.particles[3].size - before[3].size, 0.007f, 1e-5f);
}

TEST_F(MagicAura, TheGlowsStayWithinTheirParticleCounts)
{
    FireItemAura fire;
    ClearDrawn();
    fire.Draw(context->graphic);
    // The core sprite does not depend on particles, which appear only once the glow is updated.
    EXPECT_EQ(Strips(), 1) << "a fireball glow never updated shows only its core";
    IceItemAura ice;
    FireSpearAura spear;
    AirItemAura air;
    size_t maxTail = 0;
    size_t maxCore = 0;
    size_t maxIce = 0;
    size_t maxSpear = 0;
    size_t maxAir = 0;
    // The glows move 0.05 a pass for 400 passes, about 20 units in all, which gives each time to
    // fill up. Particle counts rise and fall, so the largest one seen is kept.
    for (int i = 0; i < 400; ++i) {
        const b2Vec2 at(0.05f * static_cast<float>(i), 0.0f);
        fire.Pulse();
        fire.UpdateAura(at);
        fire.centre = at;
        ice.UpdateAura(at);
        ice.centre = at;
        // The spear glow is given both ends of the weapon, 7.2 to either side, so 14.4 apart.
        spear.Update(at - b2Vec2(7.2f, 0.0f), at + b2Vec2(7.2f, 0.0f));
        air.Update(at);
        maxTail = std::max(maxTail, fire.tail.size());
        maxCore = std::max(maxCore, fire.core.size());
        maxIce = std::max(maxIce, ice.particles.size());
        maxSpear = std::max(maxSpear, spear.particles.size());
        maxAir = std::max(maxAir, air.particles.size());
        ASSERT_GE(fire.pulse, 0.9f);
        ASSERT_LE(fire.pulse, 1.1f);
    }
    EXPECT_EQ(maxTail, 15u);
    EXPECT_EQ(maxCore, 8u);
    EXPECT_EQ(maxIce, 20u);
    // The spear and air glows are held to a range, not an exact count. The upper limit is the
    // bound and the lower one shows that the glow really fills.
    EXPECT_LE(maxSpear, 51u);
    EXPECT_GE(maxSpear, 40u);
    EXPECT_LE(maxAir, 13u);
    EXPECT_GE(maxAir, 10u);
}

TEST_F(MagicAura, AFrostPuffGrowsAsItFadesAndASecondSeedingAddsSixMore)
{
    IceFrozenEffect frost;
    frost.centre.Set(2.0f, 3.0f);
    frost.active = true;
    // The puffs are placed around the centre at a distance of 2 to 3, so the centre must be set
    // before this call.
    frost.InitParticles();
    ASSERT_EQ(frost.particles.size(), 6u);
    for (const auto& p : frost.particles) {
        const float r = (p.position - frost.centre).Length();
        EXPECT_GE(r, 2.0f);
        EXPECT_LE(r, 3.0f);
        EXPECT_FLOAT_EQ(p.alpha, 1.0f);
    }
    ClearDrawn();
    frost.Draw(context->graphic);
    EXPECT_EQ(Strips(), 6);
    EXPECT_NEAR(frost.sprite->size.x, 7.5f, 1e-4f) << "puffs start at 7.5";
    // Counts the updates until the puff switches itself off, or gives -1 if it is still active
    // after 199. 1 / 0.0225 is about 44.4, so the 45th update is the one that ends it.
    const int frames = [&] {
        for (int i = 1; i < 200; ++i) {
            frost.Update();
            if (!frost.active)
                return i;
        }
        return -1;
    }();
    // 1 / (0.045 x 0.5) frame units at game speed 1.
    EXPECT_NEAR(frames, 45, 1);
    ClearDrawn();
    frost.Draw(context->graphic);
    EXPECT_EQ(Strips(), 0) << "nothing while inactive";
    frost.active = true;
    // Seeding adds to the list without clearing it, so the six spent puffs remain beside the six
    // new ones: 12 in the list, 6 drawn.
    frost.InitParticles();
    EXPECT_EQ(frost.particles.size(), 12u);
    ClearDrawn();
    frost.Draw(context->graphic);
    EXPECT_EQ(Strips(), 6) << "the spent puffs stay invisible";
}

TEST_F(MagicAura, LightningReJittersOnEveryTenthUpdateWhateverTheFrameFactor)
{
    // The countdown goes by calls, not by frame time, so 30 updates give 30 / 10 = 3 jitters at
    // every frame factor.
    for (const float ff : {1.0f, 0.5f, 0.25f}) {
        context->frameFactor = ff;
        LightningItemAura glow(b2Vec2(0.0f, 0.0f));
        LightningFireAura bolt(b2Vec2(0.0f, 0.0f), b2Vec2(30.0f, 0.0f));
        ClearDrawn();
        glow.Draw(context->graphic);
        bolt.Draw(context->graphic);
        EXPECT_EQ(Strips(), 0) << "nothing before the first jitter";
        int glowJitters = 0;
        int boltJitters = 0;
        for (int i = 0; i < 30; ++i) {
            // A jitter is noticed by comparing one point before and after the countdown, so the
            // old position is copied first.
            const b2Vec2 g = glow.arcPoints[0];
            const b2Vec2 b = bolt.points[1];
            glow.Countdown();
            bolt.Countdown();
            glowJitters += (glow.arcPoints[0] - g).Length() > 0.0f ? 1 : 0;
            boltJitters += (bolt.points[1] - b).Length() > 0.0f ? 1 : 0;
        }
        EXPECT_EQ(glowJitters, 3) << "ff " << ff;
        EXPECT_EQ(boltJitters, 3) << "ff " << ff;
        // The bends keep to their stretch of the bolt and within min(0.08 L, 4) of it.
        EXPECT_GE(bolt.points[1].x, 6.0f);
        EXPECT_LE(bolt.points[3].x, 24.0f);
        // The bolt is 30 long, and 0.08 x 30 = 2.4 is below the cap of 4, so 2.4 is the limit for
        // its three bends.
        for (int k = 1; k < 4; ++k)
            EXPECT_LE(std::fabs(bolt.points[k].y), 2.4f);
        for (const b2Vec2& p : glow.arcPoints)
            EXPECT_LE(std::max(std::fabs(p.x), std::fabs(p.y)), 3.0f);
    }
    // The factor sits in the shared context, so it is put back to 1 after the loop.
    context->frameFactor = 1.0f;
}

}  // namespace
