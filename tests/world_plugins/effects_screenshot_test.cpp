// The hit feedback of a fight drawn with real GL on SDL's offscreen driver: smoke, shockwaves,
// dizzy stars, a fire burst, a vanish cloud, sound words and a damage number over two fighters.

#include "tests/support/OffscreenFightTest.h"
#include "world_plugins/dismemberment/RDDisapearEffect.h"
#include "world_plugins/dismemberment/RDWPDeadEffect.h"
#include "world_plugins/hit/RDWPDamageEffect.h"
#include "world_plugins/hit/RDWPDizzyEffect.h"
#include "world_plugins/hit/RDWPExploreEffect.h"
#include "world_plugins/hit/RDWPSmackEffect.h"
#include "world_plugins/hit/RDWPSmokeEffect.h"
#include "world_plugins/hit/RDWPSoundText.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Stages one fight, draws it to an image and checks the hit feedback by counting coloured pixels.
// The effect plug-ins join the world before the fighters and the hits go through the world, so the
// plug-ins get them from there. After a short run the picture is shot, and the boxes searched are
// placed from the positions that hold then. The fixture fixes the random seed and owns the sound
// words, which it frees before the base scene is torn down.
class EffectsScreenshot : public testsupport::OffscreenFightTest {
protected:
    void SetUp() override
    {
        testsupport::OffscreenFightTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so its failure has to be
        // asked for here.
        if (HasFatalFailure())
            return;
        std::srand(5);
    }
    void TearDown() override
    {
        // Still null if the test body never ran; deleting null does nothing.
        delete words;
        testsupport::OffscreenFightTest::TearDown();
    }

    RDWPSoundText* words = nullptr;
};

TEST_F(EffectsScreenshot, HitsAreSeen)
{
    AddGround();
    words = new RDWPSoundText();
    auto* dead = world->AddPlugin(std::make_unique<RDWPDeadEffect>());
    dead->SetGameSoundText(words);
    world->AddPlugin(std::make_unique<RDWPSmokeEffect>());
    world->AddPlugin(std::make_unique<RDWPSmackEffect>());
    world->AddPlugin(std::make_unique<RDWPDizzyEffect>());
    world->AddPlugin(std::make_unique<RDWPExploreEffect>());
    world->AddPlugin(std::make_unique<RDWPDamageEffect>());
    Ragdoll* left = AddFighter(-10.0f, -1, GameColor(0.1f, 0.1f, 0.1f, 1.0f));
    Ragdoll* right = AddFighter(8.0f, -2, GameColor(0.8f, 0.1f, 0.1f, 1.0f));
    Ragdoll* leaving = AddFighter(0.0f, -3, GameColor(0.2f, 0.4f, 0.8f, 1.0f));
    Run(40);
    // The stars take their time from the pain timer at the moment of the stunning hit, so it is
    // set before the hit is sent.
    RDBoneTestAccess::Attack(right->bone).painTimer = 120.0f;
    world->RagdollBeAttacked(right, right->bone->Neck(), 45.9f, b2Vec2(1, 0), HIT_STUN, left->bone);
    world->RagdollBeAttacked(right, right->bone->Hip(), 12.0f, b2Vec2(1, 0), HIT_NORMAL, left->bone);
    world->RagdollBeAttacked(left, left->bone->Neck(), 8.0f, b2Vec2(-1, 0), HIT_FIRE, nullptr);
    words->AddSoundText(SOUND_TEXT_HIT, right->bone->Neck()->GetPosition());
    words->AddSoundText(SOUND_TEXT_BURST, left->bone->Neck()->GetPosition());
    leaving->bone->SetHealth(0.0f);
    leaving->dyingTime = 0.0f;
    Run(6);
    // Fatal because front() is read further down, which needs at least one effect.
    ASSERT_EQ(dead->effects.size(), 1u);

    platform::Image shot;
    ASSERT_TRUE(Shoot("hit_effects.png", shot,
                      [&](GameGraphic* graphic) {
                          words->Draw(graphic);
                          world->Draw(graphic);
                      },
                      GameColor(0.55f, 0.75f, 0.95f, 1.0f)));
    // Kept for a look when TAMBERK_TEST_SHOTS names a folder.
    testsupport::KeepShot(dir.Path(), "hit_effects.png");

    // The background is about (140, 191, 242), with blue strongest, so plain sky never counts as
    // orange. It also misses both limits of the darkened test: its blue is not under 190 nor its
    // red under 120.
    auto orange = [](const uint8_t* c) { return c[0] > c[1] + 30 && c[1] > c[2] + 30 && c[0] > 150; };
    auto darkened = [](const uint8_t* c) { return c[2] < 190 && c[0] < 120; };
    auto red = [](const uint8_t* c) { return c[0] > 200 && c[1] < 90 && c[2] < 90; };
    const b2Vec2 burst = left->bone->Neck()->GetPosition();
    EXPECT_GT(CountPixels(shot, burst - b2Vec2(8, 8), burst + b2Vec2(8, 8), orange), 30) << "the fire burst";
    const b2Vec2 cloud = dead->effects.front()->centre;
    EXPECT_GT(CountPixels(shot, cloud - b2Vec2(3, 3), cloud + b2Vec2(3, 3), darkened), 30) << "the vanish cloud";
    const b2Vec2 body = right->GetPosition();
    EXPECT_GT(CountPixels(shot, body - b2Vec2(3, 2), body + b2Vec2(3, 2), red), 5) << "the red damage number";
}

}  // namespace
