// The stickman skin as a log of the pictures it draws, in order.

#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/CoverClothes.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/RDSkin.h"
#include "ragdoll_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using ragdoll_test::RagdollScene;

const std::string kBar = "game_images/skin/stick/bar";
const std::string kPoint = "game_images/skin/stick/point";
const std::string kHead = "game_images/skin/stick/head";
const std::string kFace = "game_images/skin/stick/face";
const std::string kDeadFace = "game_images/skin/stick/face_death";
const std::string kHand = "game_images/skin/stick/hand";
const std::string kFoot = "game_images/skin/stick/feet";
const std::string kBlank = "framework_images/blank";

// The whole plain stickman, limb after limb: legs, torso, shins with feet, upper arms, head,
// forearms with hands.
const std::vector<std::string> kWholeStickman = {
    kBar, kBar, kBar, kPoint, kPoint,                // thighs, torso with neck and hip
    kBar, kPoint, kPoint, kFoot,                     // right shin
    kBar, kPoint, kPoint, kFoot,                     // left shin
    kBar, kBar,                                      // upper arms
    kHead, kBlank, kFace,                            // head outline, head picture, eyes
    kBar, kPoint, kPoint, kHand,                     // right forearm
    kBar, kPoint, kPoint, kHand,                     // left forearm
};

// Leaves 0x8000 as the only mask bit on every fixture of the part, the state in which the skin
// stops drawing that limb. The filter is copied first, so category and group stay as they were;
// SetFilterData stores the change and makes Box2D filter the part's contacts anew.
void Sever(b2Body* part)
{
    for (b2Fixture* f = part->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.maskBits = 0x8000;
        f->SetFilterData(filter);
    }
}

// One fighter in a ragdoll scene, stepped 20 times before a test body runs. Tests change the
// fighter, its bones or its skin directly, draw, and read the renderer's records or the sprites
// the draw left behind. Both pointers are borrowed: the world owns the fighter, and the fighter
// owns the skin.
class SkinDraw : public RagdollScene {
protected:
    SkinDraw()
    {
        fighter = AddFighter(0.0f, -1);
        skin = fighter->skin.get();
        Run(20);
    }
    std::vector<std::string> DrawSkinLog()
    {
        ClearDrawn();
        skin->DrawSkin(context->graphic);
        return DrawnPictures();
    }
    // The premultiplied colour of the n-th strip drawn since the last clear.
    std::vector<float> ColourOf(size_t n)
    {
        // Only strips are counted, so target begin and end records do not shift n, and an index
        // into DrawSkinLog's result can be used here too, as with 17 for the eyes.
        std::vector<platform::DrawRecord> strips;
        for (const auto& r : platform::Director::Get().GetRenderer().Records())
            if (r.kind == platform::DrawRecord::Kind::Strip)
                strips.push_back(r);
        // The first four values are the red, green, blue and alpha at the start of the strip. at()
        // throws when fewer than n + 1 strips were drawn, so a short log fails the test rather
        // than reading past the end.
        return std::vector<float>(strips.at(n).colours.begin(), strips.at(n).colours.begin() + 4);
    }

    Ragdoll* fighter = nullptr;
    RDSkin* skin = nullptr;
};

TEST_F(SkinDraw, AnIntactStickmanDrawsEveryLimbInOrder)
{
    EXPECT_EQ(DrawSkinLog(), kWholeStickman);
}

// The forearm draws the elbow while it is there, and the upper arm takes over when it is not. The
// intact log has 26 entries: four go with the right forearm and one point comes back, which leaves
// 23.
TEST_F(SkinDraw, ASeveredForearmDrawsNoForearmNoHandAndTheElbowWithTheUpperArm)
{
    Sever(fighter->bone->RightHand());
    const std::vector<std::string> expected = {
        kBar, kBar, kBar, kPoint, kPoint,
        kBar, kPoint, kPoint, kFoot,
        kBar, kPoint, kPoint, kFoot,
        kBar, kPoint,                                // right upper arm ends in its elbow
        kBar,
        kHead, kBlank, kFace,
        kBar, kPoint, kPoint, kHand,                 // only the left forearm
    };
    EXPECT_EQ(DrawSkinLog(), expected);
}

// The thighs come right, then left, so the extra knee point follows the second bar and stands
// before the torso's bar.
TEST_F(SkinDraw, ASeveredShinLeavesTheKneePointOnTheThigh)
{
    Sever(fighter->bone->LeftFoot());
    const std::vector<std::string> expected = {
        kBar, kBar, kPoint, kBar, kPoint, kPoint,    // left thigh ends in its knee
        kBar, kPoint, kPoint, kFoot,
        kBar, kBar,
        kHead, kBlank, kFace,
        kBar, kPoint, kPoint, kHand,
        kBar, kPoint, kPoint, kHand,
    };
    EXPECT_EQ(DrawSkinLog(), expected);
}

TEST_F(SkinDraw, ADeadFighterShowsTheDeathFaceAndTremblesUnlessPaused)
{
    skin->eyeColor = GameColor(1.0f, 0.0f, 0.0f, 1.0f);
    fighter->bone->SetHealth(0.0f);
    fighter->dyingTime = 5.0f;
    const std::vector<std::string> log = DrawSkinLog();
    ASSERT_EQ(log.size(), kWholeStickman.size());
    // Entries 0 to 14 are the legs, torso and upper arms (5 + 4 + 4 + 2), 15 is the head outline,
    // 16 the head picture and 17 the eyes. Death swaps the picture at 17 and leaves the count at
    // 26.
    EXPECT_EQ(log[17], kDeadFace);
    EXPECT_EQ(ColourOf(17), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f})) << "the eyes in the eye colour";

    // k = (20 - 5) x 0.03 = 0.45 each way.
    const b2Vec2 head = fighter->bone->Head()->GetPosition();
    bool moved = false;
    // No physics step runs between these draws, so the head body stays put and d is the tremble
    // alone. One draw may happen to give no offset, so it is enough that one of the five differs.
    for (int i = 0; i < 5; ++i) {
        skin->DrawSkin(context->graphic);
        const b2Vec2 d = skin->headSprite->position - head;
        EXPECT_LE(std::fabs(d.x), 0.45f + 1e-5f);
        EXPECT_LE(std::fabs(d.y), 0.45f + 1e-5f);
        moved = moved || d.LengthSquared() > 0.0f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(skin->shakeOffset, b2Vec2_zero) << "the tremble lasts one draw";

    context->paused = true;
    skin->DrawSkin(context->graphic);
    EXPECT_EQ(skin->headSprite->position, head);
    context->paused = false;
    // At 25 the formula would give (20 - 25) x 0.03 = -0.15, so it is the limit of 20 that has to
    // stop the tremble, not the formula.
    fighter->dyingTime = 25.0f;
    skin->DrawSkin(context->graphic);
    EXPECT_EQ(skin->headSprite->position, head) << "no tremble while the dying time is 20 or more";
}

TEST_F(SkinDraw, ACustomHeadReplacesOutlineAndEyes)
{
    skin->SetFace(RDClothes::MakeSprite("game_images/skin/stick/head/head3"), true);
    // Only the alpha of this colour may reach the head: white at 0.5, premultiplied, is 0.5 in all
    // four values. The picture itself takes the outline's place at index 15, and without the eyes
    // the log shrinks from 26 to 24.
    skin->faceColor = GameColor(0.2f, 0.4f, 0.6f, 0.5f);
    const std::vector<std::string> log = DrawSkinLog();
    ASSERT_EQ(log.size(), kWholeStickman.size() - 2);
    EXPECT_EQ(log[15], "game_images/skin/stick/head/head3");
    EXPECT_EQ(ColourOf(15), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f})) << "white at the face alpha";
}

TEST_F(SkinDraw, CoverClothesHideEveryBarAndPoint)
{
    skin->clothes.reset(new CoverClothes("game_images/skinx/robot"));
    for (const std::string& name : DrawSkinLog()) {
        EXPECT_NE(name, kBar);
        EXPECT_NE(name, kPoint);
    }
}

// The draw compares the cosine of the foot block's angle with a band of 0.05 around zero. Above
// the band the foot is unflipped, below it is flipped, and inside it keeps the flip of the
// previous draw, so a foot near upright does not flicker. A flipped foot is drawn half a turn
// further on: 3.0 has a cosine of about -0.99, so it is flipped and drawn at 6.1416.
TEST_F(SkinDraw, FeetTurnOverWithTheirBlockAndKeepTheirSideNearUpright)
{
    struct Case {
        float angle;
        FlipEnum before;
        FlipEnum flip;
        float drawn;
    };
    const float q = 1.5708f;
    // cos within +-0.05 of 0 is about 90 +- 2.9 degrees.
    const Case cases[] = {
        {0.0f, FLIP_HORIZONTAL, FLIP_NONE, 0.0f},
        {3.0f, FLIP_NONE, FLIP_HORIZONTAL, 3.0f + 3.1416f},
        {q + 0.04f, FLIP_HORIZONTAL, FLIP_HORIZONTAL, q + 0.04f + 3.1416f},
        {q + 0.04f, FLIP_NONE, FLIP_NONE, q + 0.04f},
        {q - 0.04f, FLIP_HORIZONTAL, FLIP_HORIZONTAL, q - 0.04f + 3.1416f},
    };
    b2Body* block = fighter->bone->LeftFootBlock();
    for (const Case& c : cases) {
        block->SetTransform(block->GetPosition(), c.angle);
        skin->leftFootSprite->flip = c.before;
        skin->DrawSkin(context->graphic);
        EXPECT_EQ(skin->leftFootSprite->flip, c.flip) << c.angle;
        EXPECT_NEAR(skin->leftFootSprite->angle, c.drawn, 1e-4f) << c.angle;
    }
}

TEST_F(SkinDraw, AStrikeFeedsTheTrailWithTheStrikingHandInTheBodyColour)
{
    skin->bodyColor = GameColor(0.1f, 0.2f, 0.3f, 1.0f);
    ASSERT_TRUE(fighter->Attack(ATTACK_RIGHT_HAND, b2Vec2(10.0f, 5.0f), 1.0f, false));
    // This one Draw both adds the part at alpha 0.5 and fades it to 0.45. The part points at the
    // skin's own hand sprite, not at a copy of it.
    skin->Draw(context->graphic);
    ASSERT_EQ(skin->trail->parts.size(), 1u);
    const AttackEffectPart& part = skin->trail->parts[0];
    EXPECT_EQ(part.source, skin->rightHandSprite.get());
    EXPECT_FLOAT_EQ(part.color.r, 0.1f);
    EXPECT_FLOAT_EQ(part.color.g, 0.2f);
    EXPECT_FLOAT_EQ(part.color.b, 0.3f);
    EXPECT_NEAR(part.color.a, 0.45f, 1e-6f) << "fed at 0.5, faded once by its draw";
}

// Overlapping limbs drawn one by one at half alpha would show through each other. Here the whole
// stickman goes into the canvas's render target, and the canvas is then drawn as one strip that
// carries the alpha of 0.5.
TEST_F(SkinDraw, ATranslucentSkinIsDrawnAsOnePictureThroughItsCanvas)
{
    skin->canvas = RDSkin::GetCanvas();
    skin->alpha = 0.5f;
    ClearDrawn();
    skin->Draw(context->graphic);
    const auto& records = platform::Director::Get().GetRenderer().Records();
    // records.size() stands for not found. begin takes the first TargetBegin and end the last
    // TargetEnd. With no begin the first assertion below fails; with no end, end + 1 is past the
    // size and the second one fails.
    size_t begin = records.size(), end = records.size();
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].kind == platform::DrawRecord::Kind::TargetBegin && begin == records.size())
            begin = i;
        if (records[i].kind == platform::DrawRecord::Kind::TargetEnd)
            end = i;
    }
    ASSERT_LT(begin, end);
    ASSERT_LT(end + 1, records.size());
    size_t insideStrips = 0;
    for (size_t i = begin; i < end; ++i)
        insideStrips += records[i].kind == platform::DrawRecord::Kind::Strip ? 1 : 0;
    EXPECT_EQ(insideStrips, kWholeStickman.size());
    const platform::DrawRecord& picture = records[end + 1];
    ASSERT_EQ(picture.kind, platform::DrawRecord::Kind::Strip);
    EXPECT_EQ(picture.texture, static_cast<unsigned>(skin->canvas->textureName));
    EXPECT_FLOAT_EQ(picture.colours[3], 0.5f);
}

TEST_F(SkinDraw, CanvasesGoBackToTheSharedPoolWithTheirSkin)
{
    // The pool is shared by all skins, and a skin that dies with a canvas puts it there, so
    // earlier tests may have left some. Emptying it first makes the counts below exact.
    RDSkin::ClearCanvasPool();
    std::unique_ptr<GameCustomImage> made = RDSkin::GetCanvas();
    GameCustomImage* const canvas = made.get();
    EXPECT_FALSE(canvas->spriteOwned);
    EXPECT_EQ(canvas->pixelWidth, 150);
    {
        RDSkin spare;
        spare.canvas = std::move(made);
    }
    EXPECT_EQ(RDSkin::CanvasPoolSize(), 1u);
    // The same canvas comes out of the pool again. Its temporary owner deletes it at the end of
    // the statement instead of giving it back, so the pool is empty afterwards.
    EXPECT_EQ(RDSkin::GetCanvas().get(), canvas);
    EXPECT_EQ(RDSkin::CanvasPoolSize(), 0u);
}

TEST_F(SkinDraw, CopyTakesColoursHeadPictureAndClothesButNotTheTrail)
{
    RDSkin other;
    other.bodyColor = GameColor(0.5f, 0.0f, 0.0f, 1.0f);
    other.SetFace(RDClothes::MakeSprite("game_images/skin/stick/head/head7"), false);
    other.clothes.reset(new CoverClothes("game_images/skinx/ninja"));
    skin->Copy(&other);
    EXPECT_FLOAT_EQ(skin->bodyColor.r, 0.5f);
    ASSERT_NE(skin->skinSprite.get(), other.skinSprite.get());
    EXPECT_EQ(skin->skinSprite->frames, other.skinSprite->frames);
    auto* copied = dynamic_cast<CoverClothes*>(skin->clothes.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_STREQ(copied->folder, "game_images/skinx/ninja");
    EXPECT_TRUE(skin->trail->parts.empty());
}

class Clothes : public SkinDraw {};

TEST_F(Clothes, AMissingRightPictureIsTheLeftOneMirrored)
{
    CoverClothes clothes("game_images/skinx/robot");
    for (auto [left, right] : {std::pair{clothes.leftUpperArm.get(), clothes.rightUpperArm.get()},
                               std::pair{clothes.leftHand.get(), clothes.rightHand.get()},
                               std::pair{clothes.leftLowerLeg.get(), clothes.rightLowerLeg.get()}}) {
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(right->flip, FLIP_HORIZONTAL);
        EXPECT_EQ(right->frames, left->frames);
    }
}

// The picture is laid along the line from neck to elbow. Its width is the natural width times s
// plus the stretch beyond the rest length, and its centre is the middle of the line: with a rest
// length of 2 the elbow is 2.3 away and the centre 1.15 to the right of the neck.
TEST_F(Clothes, AStretchedLimbStretchesItsPictureByAsMuch)
{
    CoverClothes clothes("game_images/skinx/robot");
    RDBone* bone = fighter->bone;
    const float s = bone->Size() / 10.0f;
    const b2Vec2 neck = bone->Neck()->GetPosition();
    const float rest = bone->Lengths()[2];
    // The right elbow straight out to the right, 0.3 beyond the upper arm's rest length.
    bone->RightElbow()->SetTransform(neck + b2Vec2(rest + 0.3f, 0.0f), 0.0f);
    clothes.Update(bone, b2Vec2_zero, s);
    EXPECT_NEAR(clothes.rightUpperArm->size.x, clothes.rightUpperArm->naturalSize.x * s + 0.3f, 1e-4f);
    EXPECT_NEAR(clothes.rightUpperArm->angle, 0.0f, 1e-4f) << "right arms lie pointing right";
    EXPECT_NEAR(clothes.rightUpperArm->position.x, neck.x + 0.5f * (rest + 0.3f), 1e-4f);
}

TEST_F(Clothes, AStrikeInCoverClothesLeavesABlackHalfTransparentTrail)
{
    auto* clothes = new CoverClothes("game_images/skinx/robot");
    skin->clothes.reset(clothes);
    ASSERT_TRUE(fighter->Attack(ATTACK_LEFT_FOOT, b2Vec2(10.0f, 2.0f), 1.0f, false));
    skin->Draw(context->graphic);
    ASSERT_EQ(skin->trail->parts.size(), 1u);
    // The trail follows the clothes' foot, not the skin's own foot sprite. The skin owns the
    // clothes; the raw pointer is kept to compare with.
    EXPECT_EQ(skin->trail->parts[0].source, clothes->leftFoot.get());
    EXPECT_FLOAT_EQ(skin->trail->parts[0].color.r, 0.0f);
    EXPECT_NEAR(skin->trail->parts[0].color.a, 0.45f, 1e-6f);
}

TEST_F(SkinDraw, TheAvatarDrawsTheHeadAloneAtTheGivenWidth)
{
    ClearDrawn();
    skin->DrawAvartar(context->graphic, 6.0f, b2Vec2(3.0f, 4.0f), true);
    EXPECT_EQ(DrawnPictures(), (std::vector<std::string>{kHead, kBlank, kFace}));
    EXPECT_NEAR(skin->faceSprite->size.x, 6.0f, 1e-4f);
    EXPECT_EQ(skin->headSprite->position, b2Vec2(3.0f, 4.0f));

    // A costume's head keeps its proportion to the plain head: a little wider than the card,
    // never a width taken for a scale.
    for (char const* folder : {"game_images/skinx/bone", "game_images/skinx/robot2", "game_images/skinx/fighter"}) {
        auto* costume = new CoverClothes(folder);
        skin->clothes.reset(costume);
        skin->plainHead = false;
        skin->DrawAvartar(context->graphic, 6.0f, b2Vec2(3.0f, 4.0f), true);
        ASSERT_NE(costume->headSprite, nullptr) << folder;
        // k is the scale that makes the plain face 6 wide, and the costume head uses it times its
        // own headScale. Were the face 3 wide by nature, k would be 2, and a costume head 4 wide
        // with a headScale of 1 would come out 8 wide, under the limit of 9.
        const float k = 6.0f / skin->faceSprite->naturalSize.x;
        EXPECT_NEAR(costume->headSprite->size.x, costume->headScale * k * costume->headSprite->naturalSize.x, 1e-4f)
            << folder;
        EXPECT_LT(costume->headSprite->size.x, 1.5f * 6.0f) << folder;
        EXPECT_EQ(costume->headSprite->position, b2Vec2(3.0f, 4.0f)) << folder;
    }
}

}  // namespace
