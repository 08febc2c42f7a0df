// Effects over a fighter's body: lightning while it is stunned, ice that covers and breaks,
// the blur of a defence and the streaks of a teleport.

#include "app/graphics/GameCustomImage.h"
#include "fighters/body/RDTeleportEffect.h"
#include "fighters/held/RDItem.h"
#include "plugin_scene.h"
#include "world_plugins/hit/RDWPFadingEffect.h"
#include "world_plugins/hit/RDWPFrozenEffect.h"
#include "world_plugins/hit/RDWPZapEffect.h"
#include "tests/support/RDBoneTestAccess.h"

#include <algorithm>
#include <cmath>

namespace {

using plugin_test::PluginScene;

class KindItem : public RDItem {
public:
    explicit KindItem(RDItemTypeEnum kind) : RDItem(kind) {}
};

class BodyEffects : public PluginScene {
protected:
    BodyEffects() { fighter = AddFighter(0.0f, -2); }
    void HitBy(RDWorldPlugin* plugin, HitType type, void* source, b2Vec2 direction = b2Vec2(1, 0))
    {
        plugin->RagdollBeAttacked(fighter, fighter->bone->Neck(), 5.0f, direction, type, source);
    }
    long Count(const std::string& sound)
    {
        const auto played = PlayedSounds();
        return std::count(played.begin(), played.end(), sound);
    }
    Ragdoll* fighter = nullptr;
    KindItem lightning{ITEM_LIGHTNING};
    KindItem ice{ITEM_ICE};
    KindItem frozenBomb{ITEM_BOMB_FROZEN};
    KindItem sword{ITEM_NONE};
};

TEST_F(BodyEffects, LightningMakesOneShockThatLastsWhileTheFighterIsStunned)
{
    RDWPZapEffect zap;
    HitBy(&zap, HIT_ITEM, &sword);
    HitBy(&zap, HIT_NORMAL, nullptr);
    EXPECT_TRUE(zap.shocks.empty());
    // Neither timer running: the shock goes in the next update, unseen.
    HitBy(&zap, HIT_LIGHTNING, nullptr);
    ASSERT_EQ(zap.shocks.size(), 1u);
    zap.Update(context);
    EXPECT_TRUE(zap.shocks.empty());

    RDBoneTestAccess::Attack(fighter->bone).painTimer = 40.0f;
    HitBy(&zap, HIT_ITEM, &lightning);
    HitBy(&zap, HIT_ITEM, &lightning);
    ASSERT_EQ(zap.shocks.size(), 1u);
    // The order is a permutation of the seven parts.
    int sorted[ElectricShock::kParts];
    std::copy(zap.shocks[0]->order, zap.shocks[0]->order + ElectricShock::kParts, sorted);
    std::sort(sorted, sorted + ElectricShock::kParts);
    for (int i = 0; i < ElectricShock::kParts; ++i)
        EXPECT_EQ(sorted[i], i);
    // It flickers: some frames show bolts (and shake the figure), others nothing.
    int shown = 0, dark = 0;
    for (int i = 0; i < 60; ++i) {
        fighter->skin->shakeOffset.SetZero();
        const auto bolts =
            Only(DrawnBy([&](GameGraphic* g) { zap.Draw(g); }), "game_images/rdworld/lightning_aura");
        if (bolts.empty()) {
            ++dark;
            continue;
        }
        ++shown;
        EXPECT_LE(std::fabs(fighter->skin->shakeOffset.x), 0.3f);
        EXPECT_NEAR(bolts[0].a, 0.8f, 0.02f);
    }
    EXPECT_GT(shown, 0);
    EXPECT_GT(dark, 0);
    RDBoneTestAccess::Attack(fighter->bone).painTimer = 0.0f;
    zap.Update(context);
    EXPECT_TRUE(zap.shocks.empty());
    // A leaving fighter takes its shock along.
    RDBoneTestAccess::Attack(fighter->bone).freezeTimer = 10.0f;
    HitBy(&zap, HIT_LIGHTNING, nullptr);
    zap.GoodbyeRagdoll(fighter);
    EXPECT_TRUE(zap.shocks.empty());
}

TEST_F(BodyEffects, IceCoversTheFighterAndAnyOtherHitShattersIt)
{
    RDWPFrozenEffect frozen;
    RDBoneTestAccess::Attack(fighter->bone).freezeTimer = 200.0f;
    HitBy(&frozen, HIT_ITEM, &ice);
    ASSERT_EQ(frozen.covers.size(), 1u);
    FrozenAura* cover = frozen.covers[0].get();
    EXPECT_EQ(cover->particles.size(), 17u);
    HitBy(&frozen, HIT_ITEM, &frozenBomb);  // a second ice hit changes nothing
    EXPECT_EQ(frozen.covers.size(), 1u);
    // The chunks follow the limbs: the neck-to-hip chunk lies at their middle.
    fighter->bone->Neck()->SetTransform(fighter->bone->Neck()->GetPosition() + b2Vec2(3, 0), 0.0f);
    for (int i = 0; i < 20; ++i)
        frozen.Update(context);
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f);
    const b2Vec2 middle = 0.5f * (fighter->bone->Neck()->GetPosition() + fighter->bone->Hip()->GetPosition());
    EXPECT_LT(b2Distance(cover->particles[1].position, middle), 1e-4f);
    const auto drawn = Only(DrawnBy([&](GameGraphic* g) { frozen.Draw(g); }), "game_images/rdworld/ice");
    ASSERT_EQ(drawn.size(), 17u);
    EXPECT_NEAR(drawn[0].a, 0.6f, 0.02f);

    HitBy(&frozen, HIT_NORMAL, nullptr, b2Vec2(2, 0));
    EXPECT_TRUE(cover->broken);
    EXPECT_EQ(cover->ragdoll, nullptr);
    EXPECT_EQ(Count("ice_broken"), 1);
    for (const FrozenParticle& chunk : cover->particles)
        EXPECT_NEAR(b2Distance((1.0f / 0.7f) * chunk.velocity, b2Vec2(2, 0)), 1.0f, 1e-4f);
    // The fighter may be frozen again while the shards still fly.
    HitBy(&frozen, HIT_ITEM, &ice);
    EXPECT_EQ(frozen.covers.size(), 2u);
    // Shards fade over 20 frame units at normal speed, twice that at half speed.
    SetWorldSpeed(0.5f);
    for (int i = 0; i < 39; ++i)
        cover->Update();
    EXPECT_TRUE(cover->active);
    cover->Update();
    cover->Update();
    EXPECT_FALSE(cover->active);
    frozen.Update(context);
    EXPECT_EQ(frozen.covers.size(), 1u);
}

TEST_F(BodyEffects, IceThawsWithTheFreezeButStaysOnTheDeadUntilTheyLeave)
{
    RDWPFrozenEffect frozen;
    RDBoneTestAccess::Attack(fighter->bone).freezeTimer = 5.0f;
    HitBy(&frozen, HIT_ITEM, &ice);
    frozen.Update(context);
    EXPECT_FALSE(frozen.covers[0]->broken);
    RDBoneTestAccess::Attack(fighter->bone).freezeTimer = 0.0f;
    frozen.Update(context);
    EXPECT_TRUE(frozen.covers[0]->broken);

    HitBy(&frozen, HIT_ITEM, &ice);
    FrozenAura* cover = frozen.CoverOf(fighter);
    ASSERT_NE(cover, nullptr);
    fighter->bone->SetHealth(0.0f);
    for (int i = 0; i < 5; ++i)
        frozen.Update(context);
    EXPECT_FALSE(cover->broken);
    frozen.GoodbyeRagdoll(fighter);
    EXPECT_TRUE(cover->broken);
    EXPECT_EQ(Count("ice_broken"), 2);
}

TEST_F(BodyEffects, ADefenceShakesTheFigureWithStreaksAndVibratesOnlyFromRest)
{
    auto* blur = world->AddPlugin(std::make_unique<RDWPFadingEffect>());  // the fighters already there get their blur
    ASSERT_EQ(blur->effects.size(), 1u);
    blur->SetDelegate(world);  // a second installation doubles nothing
    EXPECT_EQ(blur->effects.size(), 1u);
    Ragdoll* late = AddFighter(10.0f, -3);
    EXPECT_EQ(blur->effects.size(), 2u);
    FadingEffect* effect = blur->effects[0].get();
    ASSERT_EQ(effect->ragdoll, fighter);

    EXPECT_TRUE(DrawnBy([&](GameGraphic* g) { blur->Draw(g); }).empty());  // idle
    fighter->bone->SetDefending(true);
    const auto first = Only(DrawnBy([&](GameGraphic* g) { blur->Draw(g); }), "framework_images/line_mask");
    EXPECT_EQ(first.size(), 20u);
    EXPECT_EQ(Count("vibrate"), 1);
    for (int i = 0; i < 12; ++i)
        blur->Draw(context->graphic);
    EXPECT_GE(effect->strength, 0.6f);
    EXPECT_LT(effect->strength, 0.66f);
    EXPECT_NEAR(std::fabs(fighter->skin->shakeOffset.x), effect->strength, 1e-5f);
    // Let go: the blur dies away in 10 frame units; defending again on the way makes no sound.
    fighter->bone->SetDefending(false);
    for (int i = 0; i < 5; ++i)
        blur->Draw(context->graphic);
    fighter->bone->SetDefending(true);
    blur->Draw(context->graphic);
    EXPECT_EQ(Count("vibrate"), 1);
    fighter->bone->SetDefending(false);
    for (int i = 0; i < 12; ++i)
        blur->Draw(context->graphic);
    EXPECT_FLOAT_EQ(effect->strength, 0.0f);
    // A fighter at 0 health stops blurring at once.
    fighter->bone->SetDefending(true);
    fighter->bone->SetHealth(0.0f);
    fighter->skin->shakeOffset.SetZero();
    EXPECT_TRUE(DrawnBy([&](GameGraphic* g) { blur->Draw(g); }).empty());
    EXPECT_FLOAT_EQ(fighter->skin->shakeOffset.x, 0.0f);
    blur->GoodbyeRagdoll(late);
    EXPECT_EQ(blur->effects.size(), 1u);
}

TEST_F(BodyEffects, ATeleportLeavesStreaksAndAShadowThatFadeOverThirtyFrames)
{
    RDTeleportEffect plain(fighter, b2Vec2(20, 5), b2Vec2(1, 0), false);
    EXPECT_EQ(plain.canvas, nullptr);
    const auto streaks = DrawnBy([&](GameGraphic* g) { plain.Draw(g); });
    EXPECT_EQ(Only(streaks, "framework_images/line_mask").size(), 20u);
    EXPECT_EQ(streaks.size(), 20u);  // streaks only

    RDTeleportEffect shadowed(fighter, b2Vec2(-20, 5), b2Vec2(-1, 0), true);
    ASSERT_NE(shadowed.canvas, nullptr);
    EXPECT_EQ(shadowed.canvas, fighter->skin->canvas.get());
    // The copy shows at the figure's true size, moved by the jump.
    const float height = fighter->bone->Head()->GetPosition().y - fighter->bone->LeftFoot()->GetPosition().y;
    EXPECT_NEAR(shadowed.shadowSize.y, 2.0f * height, 0.5f * height);
    EXPECT_EQ(DrawnBy([&](GameGraphic* g) { shadowed.Draw(g); }).size(), 21u);
    for (int i = 0; i < 27; ++i)
        shadowed.Draw(context->graphic);
    // Near the end the streaks are very thin, and the shadow has gone.
    const auto late = DrawnBy([&](GameGraphic* g) { shadowed.Draw(g); });
    EXPECT_EQ(late.size(), 20u);
    for (const plugin_test::Drawn& d : late)
        EXPECT_LT(std::min(d.extent.x, d.extent.y), 0.2f);
    shadowed.Draw(context->graphic);
    EXPECT_LE(shadowed.life, 0.0f);
    EXPECT_TRUE(DrawnBy([&](GameGraphic* g) { shadowed.Draw(g); }).empty());

    // A figure without extent casts no shadow.
    for (b2Body* body : fighter->bone->JointBodies())
        body->SetTransform(b2Vec2(0, 5), 0.0f);
    RDTeleportEffect flat(fighter, b2Vec2(5, 5), b2Vec2(1, 0), true);
    EXPECT_EQ(flat.canvas, nullptr);
}

}  // namespace
