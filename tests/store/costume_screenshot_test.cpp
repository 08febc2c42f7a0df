// A fighter in each costume, standing on the ground, drawn with real GL on SDL's offscreen
// driver, saved as a picture and read back. TAMBERK_KEEP_SHOTS=<folder> keeps the pictures.

#include "fighters/body/RDClothes.h"
#include "store/ClothesItem.h"
#include "tests/support/OffscreenFightTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class CostumeScreenshot : public testsupport::OffscreenFightTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        testsupport::OffscreenFightTest::SetUp();
        if (HasFatalFailure())
            return;
        std::srand(3);
        viewCentre.Set(0.0f, 5.0f);
    }

    // Pixels of the box around the torso that are neither sky nor the black stick figure.
    int CostumePixels(const platform::Image& shot, Ragdoll* fighter) const
    {
        const b2Vec2 hip = fighter->bone->Hip()->GetPosition();
        const b2Vec2 neck = fighter->bone->Neck()->GetPosition();
        return CountPixels(shot, b2Vec2(hip.x - 0.5f, hip.y), b2Vec2(neck.x + 0.5f, neck.y), [](const uint8_t* p) {
            const bool sky = std::abs(p[0] - 128) < 12 && std::abs(p[1] - 178) < 12 && std::abs(p[2] - 230) < 12;
            const bool black = p[0] + p[1] + p[2] < 30;
            return !sky && !black;
        });
    }
};

TEST_P(CostumeScreenshot, AFighterStandsDressedInTheCostume)
{
    AddGround();
    const GameColor sky(0.5f, 0.7f, 0.9f, 1.0f);
    Ragdoll* fighter = AddFighter(0.0f, -1, GameColor(0.0f, 0.0f, 0.0f, 1.0f));
    Run(60);
    ASSERT_TRUE(fighter->bone->IsAnchored());
    auto draw = [&](GameGraphic* graphic) { world->Draw(graphic); };

    platform::Image bare;
    ASSERT_TRUE(Shoot("bare.png", bare, draw, sky));
    EXPECT_LT(CostumePixels(bare, fighter), 5) << "the bare stick figure is black";

    fighter->skin->clothes = ClothesItem::GetClothes(static_cast<ClothesType>(GetParam()));
    const std::string file = std::string("costume_") + std::to_string(GetParam()) + ".png";
    platform::Image shot;
    ASSERT_TRUE(Shoot(file.c_str(), shot, draw, sky));
    EXPECT_GT(CostumePixels(shot, fighter), 60) << "the costume covers the torso";
    if (const char* keep = std::getenv("TAMBERK_KEEP_SHOTS"))
        std::system(("cp " + dir.Path() + file + " " + keep + "/").c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryCostume, CostumeScreenshot, ::testing::Range(1, 13));

}  // namespace
