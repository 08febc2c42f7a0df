/*
 * Checks the smoke, shockwave, dizzy star and fire burst effects without a window, by reading
 * their particle lists and the recorded draw calls. The plug-ins are local objects that are not
 * added to the world: a test calls their hit, block and goodbye hooks itself, then Update or Draw
 * as often as it needs. Time therefore passes only through those calls, scaled by the world speed
 * the test has set. Random sizes and angles are checked by range, lifetimes by the exact number of
 * updates.
 */
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/held/RDItem.h"
#include "items/RDExploreEffect.h"
#include "world_plugins/hit/RDWPDizzyEffect.h"
#include "world_plugins/hit/RDWPExploreEffect.h"
#include "world_plugins/hit/RDWPSmackEffect.h"
#include "world_plugins/hit/RDWPSmokeEffect.h"
#include "tests/world_plugins/plugin_scene.h"
#include "tests/support/RDBoneTestAccess.h"

namespace {

using plugin_test::PluginScene;

// An item of a chosen kind that stabs or not.
class TestItem : public RDItem {
public:
    TestItem(RDItemTypeEnum type, bool stab) : RDItem(type), stab_(stab) {}
    bool IsStabItem() override { return stab_; }

private:
    bool stab_;
};

class HitEffects : public PluginScene {
protected:
    HitEffects()
    {
        victim = AddFighter(0.0f, 1);
        attacker = AddFighter(4.0f, 2);
    }
    // The victim's chest takes a hit of `type` from `source`.
    void Hit(RDWorldPlugin* plugin, HitType type, void* source)
    {
        // The source is passed as a bare pointer, so its type must fit the hit type: the tests
        // give an item with HIT_ITEM and a bone with HIT_STUN. Calling the plug-in directly keeps
        // the world out of it, so the victim's health and pain timer stay as the test set them.
        plugin->RagdollBeAttacked(victim, victim->bone->Neck(), 10.0f, b2Vec2(1.0f, 0.0f), type, source);
    }

    Ragdoll* victim = nullptr;
    Ragdoll* attacker = nullptr;
    TestItem sword{ITEM_SWORD, false};
    TestItem kunai{ITEM_KUNAI, true};
    TestItem glove{ITEM_GLOVE, false};
    TestItem hammer{ITEM_HAMMER, false};
    // Stabs although its kind is none, which shows that the kind decides first: the smoke test
    // expects no puff from it, not a red one.
    TestItem nothing{ITEM_NONE, true};
};

TEST_F(HitEffects, SmokeOnTheHitPartRedForStabs)
{
    struct Case {
        const char* name;
        HitType type;
        RDItem* source;
        int puffs;
        float alpha;
        bool red;
    };
    const Case cases[] = {
        {"normal hit", HIT_NORMAL, nullptr, 1, 0.2f, false},
        {"strong hit", HIT_STRONG, nullptr, 1, 0.22f, false},
        {"stab item", HIT_ITEM, &kunai, 1, 0.25f, true},
        {"other item", HIT_ITEM, &sword, 1, 0.22f, false},
        {"item of kind 0", HIT_ITEM, &nothing, 0, 0.0f, false},
        {"item hit without item", HIT_ITEM, nullptr, 0, 0.0f, false},
        {"stunning hit", HIT_STUN, nullptr, 0, 0.0f, false},
        {"blast", HIT_BLAST, nullptr, 0, 0.0f, false},
    };
    for (const Case& c : cases) {
        RDWPSmokeEffect smoke;
        Hit(&smoke, c.type, c.source);
        ASSERT_EQ(static_cast<int>(smoke.particles.size()), c.puffs) << c.name;
        if (c.puffs == 0)
            continue;
        const RDWPSmokeEffect::SmokeParticle& puff = smoke.particles.front();
        EXPECT_FLOAT_EQ(puff.alpha, c.alpha) << c.name;
        EXPECT_EQ(puff.red, c.red) << c.name;
        EXPECT_EQ(puff.position, victim->bone->Neck()->GetPosition()) << c.name;
        EXPECT_GE(puff.targetSize, 14.0f) << c.name;
        EXPECT_LE(puff.targetSize, 16.0f) << c.name;
        const std::vector<plugin_test::Drawn> drawn = DrawnBy([&](GameGraphic* g) { smoke.Draw(g); });
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].picture, "game_images/rdworld/smoke");
        EXPECT_NEAR(drawn[0].a, c.alpha, 1e-3f) << c.name;
        // Only a stab's puff carries red; the others are drawn with a red part of zero.
        EXPECT_NEAR(drawn[0].r, c.red ? 1.0f : 0.0f, 1e-3f) << c.name;
    }
}

// A puff lasts 1 / 0.0075 = 133.3 frame units of game time.
TEST_F(HitEffects, SmokeFadesWithTheGameSpeed)
{
    struct Case {
        float speed;
        int frames;
    };
    // At half speed an update ages the puff by 0.00375, and 1 / 0.00375 = 266.7 makes the 267th
    // update the last.
    for (const Case& c : {Case{1.0f, 134}, Case{0.5f, 267}}) {
        SetWorldSpeed(c.speed);
        RDWPSmokeEffect smoke;
        smoke.AddSmoke(b2Vec2(0.0f, 0.0f), 15.0f, 0.2f, false);
        for (int i = 0; i < c.frames - 1; ++i)
            smoke.Update(context);
        ASSERT_EQ(smoke.particles.size(), 1u) << "speed " << c.speed;
        smoke.Update(context);
        EXPECT_TRUE(smoke.particles.empty()) << "speed " << c.speed;
    }
}

TEST_F(HitEffects, ShockwavesOnHitsAndBlocks)
{
    struct Case {
        const char* name;
        HitType type;
        RDItem* source;
        float scale;  // 0: none
    };
    const Case cases[] = {
        {"normal hit", HIT_NORMAL, nullptr, 1.0f},
        {"strong hit", HIT_STRONG, nullptr, 1.5f},
        {"glove", HIT_ITEM, &glove, 1.5f},
        {"sword", HIT_ITEM, &sword, 0.0f},
        {"stun", HIT_STUN, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        RDWPSmackEffect smack;
        Hit(&smack, c.type, c.source);
        ASSERT_EQ(smack.sprites.size(), c.scale > 0.0f ? 1u : 0u) << c.name;
        if (c.scale == 0.0f)
            continue;
        GameSprite* wave = smack.sprites.front().get();
        // The width is random between 15 and 25 before scaling, so a strong hit at 1.5 gives 22.5
        // to 37.5.
        EXPECT_GE(wave->size.x, 15.0f * c.scale) << c.name;
        EXPECT_LE(wave->size.x, 25.0f * c.scale) << c.name;
        EXPECT_GE(wave->size.y, 0.5f * wave->size.x - 1e-4f) << c.name;
        EXPECT_LE(wave->size.y, 0.8f * wave->size.x + 1e-4f) << c.name;
        // 0.62832 is a fifth of pi: the wave tilts by at most 36 degrees to either side.
        EXPECT_LE(std::fabs(wave->angle), 0.62832f) << c.name;
    }
    RDWPSmackEffect smack;
    smack.RagdollBeBlocked(victim, attacker, b2Vec2(2.0f, 3.0f));
    ASSERT_EQ(smack.sprites.size(), 1u) << "a block flashes though no hit follows";
    EXPECT_EQ(smack.sprites.front()->position, b2Vec2(2.0f, 3.0f));
}

TEST_F(HitEffects, ShockwavesMirrorHalfTheTimeAndLastFourteenFrames)
{
    RDWPSmackEffect smack;
    for (int i = 0; i < 200; ++i)
        smack.AddSmack(b2Vec2(0.0f, 0.0f), 1.0f);
    const auto mirrored = std::count_if(smack.sprites.begin(), smack.sprites.end(),
                                        [](std::unique_ptr<GameSprite> const& s) { return s->flip == FLIP_VERTICAL; });
    // Of 200 even chances 100 are expected with a standard deviation of about 7, so limits 30 away
    // leave room for over four deviations.
    EXPECT_GT(mirrored, 70);
    EXPECT_LT(mirrored, 130);
    const float width = smack.sprites.front()->size.x;
    // Opacity falls by 0.07 a frame unit at normal speed: 1 / 0.07 = 14.3.
    for (int i = 0; i < 14; ++i)
        smack.Update(context);
    // After 14 updates 1 - 14 * 0.07 = 0.02 of the opacity is left; the fifteenth takes it below
    // zero.
    ASSERT_EQ(smack.sprites.size(), 200u);
    EXPECT_GT(smack.sprites.front()->size.x, width) << "shockwaves widen as they fade";
    smack.Update(context);
    EXPECT_TRUE(smack.sprites.empty());
}

TEST_F(HitEffects, DizzyStarsFollowThePainTimer)
{
    RDWPDizzyEffect dizzy;
    RDBoneTestAccess::Attack(victim->bone).painTimer = 60.0f;
    Hit(&dizzy, HIT_NORMAL, nullptr);
    Hit(&dizzy, HIT_ITEM, &sword);
    EXPECT_TRUE(dizzy.items.empty()) << "only stunning blows and hammers";
    Hit(&dizzy, HIT_STUN, attacker->bone);
    ASSERT_EQ(dizzy.items.size(), 1u);
    EXPECT_FLOAT_EQ(dizzy.items[0].starTime, 60.0f);
    // A new value between the two hits tells replacing (90) from adding up (150) or keeping the
    // first (60).
    RDBoneTestAccess::Attack(victim->bone).painTimer = 90.0f;
    Hit(&dizzy, HIT_ITEM, &hammer);
    ASSERT_EQ(dizzy.items.size(), 1u) << "a second hammer replaces the time";
    EXPECT_FLOAT_EQ(dizzy.items[0].starTime, 90.0f);

    // Drawn: three stars on a flat ring over the head.
    std::vector<plugin_test::Drawn> stars =
        Only(DrawnBy([&](GameGraphic* g) { dizzy.Draw(g); }), "game_images/rdworld/star");
    ASSERT_EQ(stars.size(), 3u);
    const b2Vec2 top = victim->bone->Head()->GetPosition() + b2Vec2(0.0f, 2.0f);
    for (const plugin_test::Drawn& s : stars) {
        const b2Vec2 d = s.centre - top;
        // The ellipse equation: half the width is 2.5 and half the height 2.5 * 0.2079 = 0.52. It
        // gives 1 for a point on the ring wherever the ring has turned to, so the stars' angles
        // need not be known.
        EXPECT_NEAR(d.x * d.x / 6.25f + d.y * d.y / (6.25f * 0.20791216f * 0.20791216f), 1.0f, 0.05f);
        EXPECT_NEAR(s.a, 0.6f, 1e-3f);
    }
    // Drawing is what counts the time down: the one draw above took it from 90 to 89. An extra
    // draw anywhere in this test shifts the values expected after it.
    EXPECT_FLOAT_EQ(dizzy.items[0].starTime, 89.0f);

    // The stars go 10 frame units before the pain does.
    RDBoneTestAccess::Attack(victim->bone).painTimer = 10.5f;
    // The stars' own time still stood at 89, so it is the lowered pain timer that ends them: 10.5
    // is above the limit of 10 for this draw, and one frame unit later it is not.
    EXPECT_EQ(Only(DrawnBy([&](GameGraphic* g) { dizzy.Draw(g); }), "game_images/rdworld/star").size(), 3u);
    EXPECT_TRUE(Only(DrawnBy([&](GameGraphic* g) { dizzy.Draw(g); }), "game_images/rdworld/star").empty());

    // A still world neither shows nor counts them, but the ring turns on.
    SetWorldSpeed(0.05f);
    RDBoneTestAccess::Attack(victim->bone).painTimer = 50.0f;
    // Both times are set well above the limit again, so that the missing stars can only come from
    // the low speed.
    dizzy.items[0].starTime = 40.0f;
    const float angle = dizzy.angle;
    dizzy.Update(context);
    EXPECT_TRUE(Only(DrawnBy([&](GameGraphic* g) { dizzy.Draw(g); }), "game_images/rdworld/star").empty());
    EXPECT_FLOAT_EQ(dizzy.items[0].starTime, 40.0f);
    EXPECT_GT(dizzy.angle, angle);
}

TEST_F(HitEffects, DizzyStarsLeaveWithTheDeadAndTheDeparted)
{
    RDWPDizzyEffect dizzy;
    RDBoneTestAccess::Attack(victim->bone).painTimer = 60.0f;
    RDBoneTestAccess::Attack(attacker->bone).painTimer = 60.0f;
    Hit(&dizzy, HIT_STUN, nullptr);
    dizzy.RagdollBeAttacked(attacker, attacker->bone->Head(), 5.0f, b2Vec2(0, 0), HIT_STUN, nullptr);
    ASSERT_EQ(dizzy.items.size(), 2u);
    dizzy.GoodbyeRagdoll(attacker);
    ASSERT_EQ(dizzy.items.size(), 1u);
    victim->bone->SetHealth(0.0f);
    // The victim is dead but still has its stars from before; a further stunning hit must not keep
    // them past the next update.
    Hit(&dizzy, HIT_STUN, nullptr);
    dizzy.Update(context);
    EXPECT_TRUE(dizzy.items.empty()) << "a dead fighter's stars go at the next update";
    Hit(&dizzy, HIT_STUN, nullptr);
    EXPECT_TRUE(dizzy.items.empty()) << "a killing blow starts none";
}

TEST_F(HitEffects, ExplosionBurstsOnFireHits)
{
    struct Case {
        float scale;
        size_t particles;
    };
    // Six particles for a scale of 1: 0.5 gives 3, while 0.08 comes to 0.48 and gives none.
    for (const Case& c : {Case{0.5f, 3}, Case{1.0f, 6}, Case{0.08f, 0}}) {
        RDExploreEffect burst;
        burst.active = true;
        burst.InitParticles(c.scale);
        EXPECT_EQ(burst.particles.size(), c.particles) << c.scale;
        burst.Update();
        // With no particle left to burn out, an empty burst has to end at its first update.
        EXPECT_EQ(burst.active, c.particles > 0) << c.scale;
    }

    RDWPExploreEffect plugin;
    Hit(&plugin, HIT_NORMAL, nullptr);
    Hit(&plugin, HIT_LIGHTNING, nullptr);
    EXPECT_TRUE(plugin.effects.empty());
    Hit(&plugin, HIT_FIRE, nullptr);
    ASSERT_EQ(plugin.effects.size(), 1u);
    EXPECT_EQ(plugin.effects[0]->particles.size(), 3u);
    EXPECT_EQ(plugin.effects[0]->centre, victim->bone->Neck()->GetPosition());
    // Life falls 0.0315 a frame unit to 0.2, then 0.0135: 26 + 15 frames.
    int frames = 0;
    while (!plugin.effects.empty() && frames < 100) {
        plugin.Update(context);
        ++frames;
    }
    // From a life of 1, 26 frames leave 1 - 26 * 0.0315 = 0.181, just under 0.2; 0.181 / 0.0135 =
    // 13.4 then takes 14 more.
    EXPECT_EQ(frames, 40);
}

TEST_F(HitEffects, ABurstTravelsAsFarAtAnySpeed)
{
    for (float speed : {1.0f, 0.25f}) {
        SetWorldSpeed(speed);
        RDExploreEffect burst;
        burst.active = true;
        burst.InitParticles(1.0f);
        while (burst.active)
            burst.Update();
        // The particles stay in the list after the burst has ended, so their final positions can
        // be read. A slow burst takes more updates, so movement and ageing must both follow the
        // speed for the distance to stay at 7.5.
        for (const RDExploreEffect::Particle& p : burst.particles)
            EXPECT_NEAR(b2Distance(p.position, burst.centre), 0.5f + 7.0f, 0.2f) << speed;
    }
}

}  // namespace
