// Severed fighters and an ice-covered fighter drawn with real GL on SDL's offscreen driver:
// the pieces in the stickman's and the clothes' looks with their blood, and the ice chunks.

#include "fighters/body/CoverClothes.h"
#include "fighters/held/RDItem.h"
#include "tests/support/OffscreenFightTest.h"
#include "world_plugins/dismemberment/RDWPBoneBrokenEffect.h"
#include "world_plugins/dismemberment/SkinBrokenPart.h"
#include "world_plugins/hit/RDWPFrozenEffect.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Cuts fighters or covers one in ice, runs the world for some frames, draws it to a picture and
// counts pixels of telling colours in chosen areas. The counts are lower bounds, so small changes
// in the drawing leave the tests passing.
class BodyShots : public testsupport::OffscreenFightTest {
protected:
    void SetUp() override
    {
        testsupport::OffscreenFightTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the rest would run on a half-built scene.
        if (HasFatalFailure())
            return;
        // A fixed seed makes whatever draws on std::rand repeat from run to run.
        std::srand(3);
        AddGround();
    }

    Ragdoll* Enemy(float x, GameColor colour)
    {
        // The second argument follows from x so that two fighters in one test differ: -9 gives 7,
        // and 7 gives -9.
        Ragdoll* f = AddFighter(x, -2 - static_cast<int>(x), colour);
        f->type = 2;
        f->dyingTime = 100.0f;
        f->dyingCountdown = false;
        return f;
    }

    // Set TAMBERK_TEST_SHOTS to a folder to keep the pictures for a look.
    void Keep(const char* name)
    {
        testsupport::KeepShot(dir.Path(), name);
    }

    static std::vector<BodyTypeEnum> L(std::initializer_list<int> parts)
    {
        std::vector<BodyTypeEnum> list;
        for (int p : parts)
            list.push_back(static_cast<BodyTypeEnum>(p));
        return list;
    }
};

TEST_F(BodyShots, SeveredFightersLeavePiecesInTheirLookAndBleed)
{
    auto* cutter = world->AddPlugin(std::make_unique<RDWPBoneBrokenEffect>());
    Ragdoll* stick = Enemy(-9.0f, GameColor(0.15f, 0.15f, 0.2f, 1.0f));
    Ragdoll* mesh = Enemy(7.0f, GameColor(0.1f, 0.1f, 0.1f, 1.0f));
    mesh->skin->clothes.reset(new CoverClothes("game_images/skinx/fighter"));
    Run(20);
    stick->bone->SetHealth(0.0f);
    mesh->bone->SetHealth(0.0f);
    // Calling DoBroken directly fixes which limbs go, where a hit on the neck or hip would pick a
    // side at random. The list starts with the pivot that stays on the fighter: here neck 2, then
    // left elbow 6 and hand 4.
    cutter->DoBroken(stick, BODY_LEFT_HAND_BLOCK, L({2, 6, 4}), b2Vec2(-45, 70), false, true);
    cutter->DoBroken(stick, BODY_RIGHT_FOOT_BLOCK, L({3, 11, 9}), b2Vec2(50, 60), false, true);
    cutter->DoBroken(mesh, BODY_RIGHT_HAND_BLOCK, L({7, 5}), b2Vec2(40, 70), false, true);
    cutter->DoBroken(mesh, BODY_LEFT_FOOT_BLOCK, L({10, 8}), b2Vec2(-50, 60), false, true);
    ASSERT_EQ(cutter->brokenParts.size(), 4u);
    Run(24);

    platform::Image shot;
    ASSERT_TRUE(Shoot("severed.png", shot, [&](GameGraphic* graphic) { world->Draw(graphic); },
                      GameColor(0.85f, 0.9f, 0.95f, 1.0f)));
    Keep("severed.png");
    // The sky is about (217, 230, 242) in bytes, so neither test matches it: dark needs all
    // channels low, and red needs green and blue under 110.
    auto dark = [](const uint8_t* c) { return c[0] < 110 && c[1] < 110 && c[2] < 130; };
    auto red = [](const uint8_t* c) { return c[0] > 150 && c[1] < 110 && c[2] < 110; };
    for (std::unique_ptr<SkinBrokenPart> const& piece : cutter->brokenParts) {
        const b2Vec2 at = piece->GetPosition();
        EXPECT_GT(CountPixels(shot, at - b2Vec2(2, 2), at + b2Vec2(2, 2), dark), 15)
            << "a piece at " << at.x << ", " << at.y;
    }
    EXPECT_GT(CountPixels(shot, b2Vec2(-20, -4), b2Vec2(20, 24), red), 10) << "blood";
}

TEST_F(BodyShots, AnIceCoveredFighterShowsItsChunks)
{
    auto* frozen = world->AddPlugin(std::make_unique<RDWPFrozenEffect>());
    Ragdoll* fighter = Enemy(0.0f, GameColor(0.1f, 0.1f, 0.1f, 1.0f));
    Run(10);
    // The ice breaks once this timer runs out, so it must outlast the 25 frames before the
    // picture.
    RDBoneTestAccess::Attack(fighter->bone).freezeTimer = 500.0f;
    struct Ice : RDItem {
        Ice() : RDItem(ITEM_ICE) {}
    } ice;
    world->RagdollBeAttacked(fighter, fighter->bone->Neck(), 5.0f, b2Vec2(1, 0), HIT_ITEM, &ice);
    ASSERT_EQ(frozen->covers.size(), 1u);
    Run(25);

    platform::Image shot;
    ASSERT_TRUE(Shoot("ice_covered.png", shot, [&](GameGraphic* graphic) { world->Draw(graphic); },
                      GameColor(0.3f, 0.32f, 0.38f, 1.0f)));
    Keep("ice_covered.png");
    // The background is about (76, 82, 97) in bytes, far too dark to count as ice.
    auto icy = [](const uint8_t* c) { return c[2] > 170 && c[1] > 150 && c[2] > c[0] + 10; };
    const b2Vec2 body = fighter->bone->Hip()->GetPosition();
    EXPECT_GT(CountPixels(shot, body - b2Vec2(4, 4), body + b2Vec2(4, 6), icy), 400) << "the ice";
    auto background = [](const uint8_t* c) { return c[0] < 90 && c[2] < 110 && c[2] > c[0]; };
    // The same background colour must still fill a far corner, which fails if the ice is drawn
    // over the whole view.
    EXPECT_GT(CountPixels(shot, b2Vec2(10, 15), b2Vec2(15, 20), background), 2000) << "nothing far off";
}

}  // namespace
