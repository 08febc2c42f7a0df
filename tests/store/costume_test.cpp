// The twelve costumes on a fighter: which picture lies on which limb, how the pictures follow
// and stretch with the joints, the swinging cloths, the hands and feet that replace the stick
// ones, the after-image trail, and the catalogue that makes them.

#include "app/graphics/GameSprite.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/RDSkin.h"
#include "tests/fighters/ragdoll_scene.h"
#include "store/ClothesItem.h"
#include "store/Costumes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Poses a ragdoll by hand or lets it run, dresses it through ClothesItem::GetClothes, and compares
// sprites and recorded draws with a table of what each costume should have. RestPose places the
// joints at their rest lengths, Update lays the pictures along them, and the tests read position,
// angle and size from the costume's sprites. Draw-order and colour tests clear the renderer's
// records first, then read back what was drawn. A costume carries state between calls, namely the
// cloth angle and, for one costume, the body colour, so most checks start from a fresh one.
struct Costume {
    int type;
    std::string folder;
    // True when the costume has its own hand pictures; otherwise its hand sprites are null and the
    // stick hands stay.
    bool hands;
    std::string cloth;  // "" none
};

// The expected traits per costume number. The table drives most tests below, so a new costume
// needs a row here as well as an entry in the class list of the catalogue test.
const std::vector<Costume> kCostumes = {
    {1, "tavren", false, ""},    {2, "morvask", true, ""},   {3, "platinum", true, "pant"},
    {4, "quellin", false, ""},   {5, "bexor", false, "belt"}, {6, "pirrow", false, ""},
    {7, "haldrun", false, ""},   {8, "zelmik", true, ""},    {9, "flash", true, ""},
    {10, "iron", true, ""},      {11, "spider", true, ""},   {12, "drovin", true, ""},
};

const std::string kBar = "game_images/skin/stick/bar";
const std::string kPoint = "game_images/skin/stick/point";
const std::string kHand = "game_images/skin/stick/hand";

// Gives the caller ownership of a fresh costume. The downcast is valid only for types 1 to 12:
// other numbers yield a plain RDClothes, which is not a CostumeClothes.
std::unique_ptr<CostumeClothes> Make(int type)
{
    return std::unique_ptr<CostumeClothes>(
        static_cast<CostumeClothes*>(ClothesItem::GetClothes(static_cast<ClothesType>(type)).release()));
}

class Costumes : public ragdoll_test::RagdollScene {
protected:
    Costumes()
    {
        fighter = AddFighter(0.0f, -1);
        bone = fighter->bone;
        // Points at the bone's own lengths. As RestPose uses them, index 1 is the torso, 2 and 3
        // the upper arm and forearm, 4 and 5 the thigh and shin.
        rest = bone->Lengths();
    }
    // Puts a body part's centre at p.
    static void Put(b2Body* part, b2Vec2 p) { part->SetTransform(p, 0.0f); }
    // A standing body at rest lengths: upright torso, arms held out level, legs straight
    // down, the hip at the origin.
    void RestPose()
    {
        const b2Vec2 neck(0.0f, rest[1]);
        Put(bone->Hip(), b2Vec2(0.0f, 0.0f));
        Put(bone->Neck(), neck);
        Put(bone->LeftElbow(), neck + b2Vec2(-rest[2], 0.0f));
        Put(bone->LeftHand(), neck + b2Vec2(-rest[2] - rest[3], 0.0f));
        Put(bone->RightElbow(), neck + b2Vec2(rest[2], 0.0f));
        Put(bone->RightHand(), neck + b2Vec2(rest[2] + rest[3], 0.0f));
        Put(bone->LeftKnee(), b2Vec2(0.0f, -rest[4]));
        Put(bone->LeftFoot(), b2Vec2(0.0f, -rest[4] - rest[5]));
        Put(bone->RightKnee(), b2Vec2(0.0f, -rest[4]));
        Put(bone->RightFoot(), b2Vec2(0.0f, -rest[4] - rest[5]));
    }
    // The ASSERT leaves only this helper, not the calling test, so a null sprite is reported and
    // the remaining checks still run.
    static void ExpectScaled(GameSprite* sprite, float scale, char const* what)
    {
        ASSERT_NE(sprite, nullptr) << what;
        EXPECT_NEAR(sprite->size.x, scale * sprite->naturalSize.x, 1e-5f) << what;
        EXPECT_NEAR(sprite->size.y, scale * sprite->naturalSize.y, 1e-5f) << what;
    }

    Ragdoll* fighter = nullptr;
    RDBone* bone = nullptr;
    const float* rest = nullptr;
};

// Order matters because later pictures cover earlier ones: thighs, torso, shins, upper arms, head,
// then forearms and hands on top. A costume with neither cloth nor shoes gives 36 pictures: 9 up
// to the hip, 10 for the shins, 4 for the upper arms, 3 for the head and 10 for the forearms.
TEST_F(Costumes, EachCostumeLaysItsOwnPictureOverEveryLimbRightAfterTheStickPart)
{
    Run(20);
    for (Costume const& c : kCostumes) {
        SCOPED_TRACE(c.folder);
        fighter->skin->clothes = ClothesItem::GetClothes(static_cast<ClothesType>(c.type));
        auto part = [&](char const* name) { return "game_images/skin/clothes/" + c.folder + "/" + name; };
        std::vector<std::string> feet = {part("feet")};
        // Only this costume draws two pictures per foot, the bare foot and then the shoe over it.
        if (c.folder == "bexor")
            feet.push_back(part("shoes"));
        std::vector<std::string> expected = {kBar, part("up_leg"), kBar, part("up_leg"), kBar, kPoint, kPoint,
                                             part("body")};
        // The cloth goes between body and hip, so the hip picture covers its upper end.
        if (!c.cloth.empty())
            expected.push_back(part(c.cloth.c_str()));
        expected.push_back(part("hip"));
        for (int shin = 0; shin < 2; ++shin) {
            expected.insert(expected.end(), {kBar, kPoint, kPoint, part("low_leg")});
            expected.insert(expected.end(), feet.begin(), feet.end());
        }
        expected.insert(expected.end(), {kBar, part("up_arm"), kBar, part("up_arm")});
        expected.insert(expected.end(), {"game_images/skin/stick/head", "framework_images/blank",
                                         "game_images/skin/stick/face"});
        // Without hand pictures of its own, a costume leaves the stick hand at the end of the
        // forearm.
        for (int forearm = 0; forearm < 2; ++forearm)
            expected.insert(expected.end(),
                            {kBar, kPoint, kPoint, part("low_arm"), c.hands ? part("hand") : kHand});
        // Drops what earlier frames and the previous costume drew, so the list holds this one
        // DrawSkin alone.
        ClearDrawn();
        fighter->skin->DrawSkin(context->graphic);
        EXPECT_EQ(DrawnPictures(), expected);
    }
}

TEST_F(Costumes, AtRestLengthsEveryPictureHasItsScaledSizeAndLiesAlongItsSegment)
{
    RestPose();
    for (Costume const& c : kCostumes) {
        SCOPED_TRACE(c.folder);
        auto costume = Make(c.type);
        costume->Update(bone, b2Vec2(0.0f, 0.0f), 0.2f);
        for (GameSprite* sprite :
             {costume->body.get(), costume->hip.get(), costume->leftUpperArm.get(), costume->leftLowerArm.get(),
              costume->rightUpperArm.get(), costume->rightLowerArm.get(), costume->leftUpperLeg.get(),
              costume->leftLowerLeg.get(), costume->rightUpperLeg.get(), costume->rightLowerLeg.get()})
            ExpectScaled(sprite, 0.2f, "segment");
        if (costume->cloth != nullptr)
            ExpectScaled(costume->cloth.get(), 0.2f, "cloth");
        // Upright torso and hanging legs: 1.5708 is a hair more than a quarter turn.
        EXPECT_NEAR(costume->body->angle, -0.0000036f, 1e-6f);
        EXPECT_FLOAT_EQ(costume->hip->angle, costume->body->angle);
        EXPECT_EQ(costume->hip->position, b2Vec2(0.0f, 0.0f));
        // The leg points straight down, at minus a quarter turn, so adding the rounded 1.5708
        // leaves the small error with the opposite sign to the torso's.
        EXPECT_NEAR(costume->leftLowerLeg->angle, 0.0000036f, 1e-6f);
        EXPECT_NEAR(costume->leftUpperArm->angle, -0.0000073f, 1e-6f) << "pi - 3.1416";
        // The right arm points along +x and is mirrored instead of turned by half a circle, so its
        // angle carries no rounding error.
        EXPECT_EQ(costume->rightUpperArm->angle, 0.0f);
        EXPECT_EQ(costume->rightUpperArm->flip, FLIP_HORIZONTAL);
        EXPECT_EQ(costume->leftUpperArm->flip, FLIP_NONE);
        EXPECT_NEAR(costume->body->position.y, 0.5f * rest[1], 1e-5f);
        // A segment's picture is centred midway between its two joints: here the elbow at rest[2]
        // plus half the forearm.
        EXPECT_NEAR(costume->rightLowerArm->position.x, rest[2] + 0.5f * rest[3], 1e-5f);
    }
}

TEST_F(Costumes, AStretchedSegmentLengthensItsPictureByTheStretchAndTheOffsetMovesEverything)
{
    RestPose();
    const b2Vec2 leftKnee = bone->LeftKnee()->GetPosition();
    // Puts the foot 0.5 further from the knee than the shin's rest length.
    Put(bone->LeftFoot(), leftKnee + b2Vec2(0.0f, -rest[5] - 0.5f));
    const b2Vec2 neck = bone->Neck()->GetPosition();
    Put(bone->RightElbow(), neck + b2Vec2(rest[2] + 0.4f, 0.0f));
    // The hand moves out by the same 0.4 as the elbow, so only the upper arm is stretched and the
    // forearm stays at rest length.
    Put(bone->RightHand(), neck + b2Vec2(rest[2] + 0.4f + rest[3], 0.0f));
    Put(bone->LeftElbow(), neck);  // a segment of no length
    auto costume = Make(CLOTHES_IRON);
    costume->Update(bone, b2Vec2(0.0f, 0.0f), 0.2f);
    GameSprite* shin = costume->leftLowerLeg.get();
    // The stretch is added in world units after scaling, not multiplied in: 0.5 of extra distance
    // gives exactly 0.5 of extra height.
    EXPECT_NEAR(shin->size.y, 0.2f * shin->naturalSize.y + 0.5f, 1e-5f) << "taller by the stretch";
    EXPECT_NEAR(shin->size.x, 0.2f * shin->naturalSize.x, 1e-5f) << "no wider";
    GameSprite* arm = costume->rightUpperArm.get();
    EXPECT_NEAR(arm->size.x, 0.2f * arm->naturalSize.x + 0.4f, 1e-5f) << "an arm grows in width";
    EXPECT_NEAR(arm->size.y, 0.2f * arm->naturalSize.y, 1e-5f);
    ExpectScaled(costume->rightLowerArm.get(), 0.2f, "the forearm beyond it keeps its length");
    GameSprite* none = costume->leftUpperArm.get();
    // The stretch is the current length minus the rest length and can be negative. With the elbow
    // on the neck it is 0 - rest[2], taken off the scaled width.
    EXPECT_NEAR(none->size.x, 0.2f * none->naturalSize.x - rest[2], 1e-5f);

    const b2Vec2 before = costume->leftUpperLeg->position;
    // The same pose is updated again with only the offset changed, so any difference in position
    // comes from the offset.
    costume->Update(bone, b2Vec2(1.0f, -2.0f), 0.2f);
    EXPECT_NEAR(costume->leftUpperLeg->position.x, before.x + 1.0f, 1e-5f);
    EXPECT_NEAR(costume->leftUpperLeg->position.y, before.y - 2.0f, 1e-5f);
    EXPECT_NEAR(costume->hip->position.x, 1.0f, 1e-5f);
}

// Each update first eases the cloth towards upright, then limits its lean from the torso. With the
// body turned by 1.0 and the cloth at 0, easing changes nothing, but the gap of 1.0 exceeds
// 0.5236, so the cloth is pulled to 0.4764.
TEST_F(Costumes, TheClothSwaysBackToUprightAndNeverLeansFarFromTheBody)
{
    struct Case {
        float bodyTurn;     // of the torso from upright, radians
        float start;        // cloth angle before the update
        float frameFactor;
        float expected;
    };
    // 0.05 eases half of the way; 0.3 takes a full step of 0.1, scaled by the frame factor;
    // on a body turned by 1.0 the cloth is held 0.5236 from the body's angle.
    const Case cases[] = {
        {0.0f, 0.05f, 1.0f, 0.025f},
        {0.0f, 0.3f, 1.0f, 0.2f},
        {0.0f, 0.3f, 0.5f, 0.25f},
        {0.0f, -0.3f, 1.0f, -0.2f},
        {1.0f, 0.0f, 1.0f, 1.0f - 0.5236f},
        {-1.0f, 0.0f, 1.0f, -1.0f + 0.5236f},
    };
    for (int type : {CLOTHES_PLATINUM, CLOTHES_BEXOR}) {
        for (Case const& k : cases) {
            SCOPED_TRACE(testing::Message() << "type " << type << " turn " << k.bodyTurn << " start " << k.start);
            RestPose();
            const float up = 1.5708f + k.bodyTurn;
            // Swings the neck around the hip at the torso's rest length, so the body turns without
            // stretching.
            Put(bone->Neck(), rest[1] * b2Vec2(std::cos(up), std::sin(up)));
            // Must be set before Update, which reads it to scale the step: at 0.5 the step of 0.1
            // becomes 0.05, and 0.3 eases to 0.25.
            context->frameFactor = k.frameFactor;
            auto costume = Make(type);
            costume->clothAngle = k.start;
            costume->Update(bone, b2Vec2(0.0f, 0.0f), 0.2f);
            EXPECT_NEAR(costume->cloth->angle, k.expected, 2e-4f);
            // The resulting angle is stored back, since the next update starts from it.
            EXPECT_EQ(costume->clothAngle, costume->cloth->angle);
        }
    }
    // Leaves the context at a factor of 1 whichever case comes last in the list.
    context->frameFactor = 1.0f;
}

TEST_F(Costumes, ThePantHangsAtTheHipAndTheBeltAboveItToTheRightAndClonesStartUpright)
{
    RestPose();
    auto pant = Make(CLOTHES_PLATINUM);
    pant->Update(bone, b2Vec2(0.0f, 0.0f), 0.2f);
    EXPECT_EQ(pant->cloth->position, b2Vec2(0.0f, 0.0f));
    auto belt = Make(CLOTHES_BEXOR);
    belt->Update(bone, b2Vec2(0.0f, 0.0f), 0.2f);
    const b2Vec2 hipSize = belt->hip->size;
    // The belt's knot is placed in proportion to the scaled hip picture, so it follows the scale
    // given to Update.
    EXPECT_NEAR(belt->cloth->position.x, 0.32f * hipSize.x, 1e-4f);
    EXPECT_NEAR(belt->cloth->position.y, 0.38f * hipSize.y, 1e-4f);

    // A lean on the original shows that Clone starts the cloth at 0 and does not copy its current
    // swing.
    belt->clothAngle = 0.4f;
    std::unique_ptr<RDClothes> clone(belt->Clone());
    // Fatal on purpose: the cast on the next line is valid only if the clone really is a
    // BexorClothes.
    ASSERT_EQ(typeid(*clone), typeid(BexorClothes));
    EXPECT_EQ(static_cast<BexorClothes*>(clone.get())->clothAngle, 0.0f);
}

TEST_F(Costumes, HandsAndFeetTakeThePlaceAndMirroringOfTheLooksOwn)
{
    GameSprite look(context->imageManager->FindImage(kHand.c_str()));
    // Values unlike one another and unlike plain defaults, so a property that is not carried over
    // shows up as a mismatch.
    look.position.Set(3.0f, 4.0f);
    look.angle = 0.7f;
    look.size.Set(1.5f, 1.25f);
    look.flip = FLIP_HORIZONTAL;
    for (Costume const& c : kCostumes) {
        SCOPED_TRACE(c.folder);
        auto costume = Make(c.type);
        // The return value tells whether the costume drew its own part; false means the stick hand
        // is still needed.
        EXPECT_EQ(costume->DrawLeftHand(context->graphic, &look), c.hands);
        EXPECT_EQ(costume->DrawRightHand(context->graphic, &look), c.hands);
        EXPECT_TRUE(costume->DrawLeftFeet(context->graphic, &look)) << "every costume replaces the feet";
        EXPECT_TRUE(costume->DrawRightFeet(context->graphic, &look));
        for (GameSprite* own :
             {costume->leftHand.get(), costume->rightHand.get(), costume->leftFoot.get(), costume->rightFoot.get()}) {
            if (own == nullptr)
                continue;
            EXPECT_EQ(own->position, look.position);
            EXPECT_EQ(own->angle, look.angle);
            // The size is taken over as it is, without the scale that Update applies to the limb
            // pictures.
            EXPECT_EQ(own->size, look.size);
            EXPECT_EQ(own->flip, look.flip);
        }
        EXPECT_EQ(costume->leftHand != nullptr, c.hands);
    }
}

TEST_F(Costumes, TheTrailGetsTheStrikingHandOrFootInHalfTransparentWhite)
{
    struct Strike {
        AttackTypeEnum part;
        char side;  // 'h' left hand, 'H' right hand, 'f' left foot, 'F' right foot, 0 none
    };
    // Elbow strikes trail the hand and knee strikes the foot on the same side. The last entry is
    // an attack part for which no costume adds a picture.
    const Strike strikes[] = {{ATTACK_LEFT_HAND, 'h'},  {ATTACK_LEFT_ELBOW, 'h'}, {ATTACK_RIGHT_HAND, 'H'},
                              {ATTACK_RIGHT_ELBOW, 'H'}, {ATTACK_LEFT_FOOT, 'f'}, {ATTACK_LEFT_KNEE, 'f'},
                              {ATTACK_RIGHT_FOOT, 'F'},  {ATTACK_RIGHT_KNEE, 'F'}, {static_cast<AttackTypeEnum>(1), 0}};
    for (Costume const& c : kCostumes) {
        auto costume = Make(c.type);
        for (Strike const& s : strikes) {
            SCOPED_TRACE(testing::Message() << c.folder << " part " << s.part);
            // A new trail for each strike, so a source left by the previous one cannot pass for
            // this one's.
            AttackEffect trail;
            costume->AddAttackEffectPart(s.part, &trail);
            // Stays null for a hand strike in a costume without hand pictures: the costume then
            // adds nothing to the trail.
            GameSprite* want = nullptr;
            if (s.side == 'f')
                want = costume->leftFoot.get();
            else if (s.side == 'F')
                want = costume->rightFoot.get();
            else if (s.side == 'h' && c.hands)
                want = costume->leftHand.get();
            else if (s.side == 'H' && c.hands)
                want = costume->rightHand.get();
            EXPECT_EQ(trail.pending.source, want);
            if (want != nullptr) {
                EXPECT_EQ(trail.pending.color.a, 0.5f);
                EXPECT_EQ(trail.pending.color.r, 1.0f);
            }
        }
    }
}

// This costume's feet show skin, so they must match the fighter. DrawBody picks up the graphic's
// current colour and keeps it for the feet and the trail; until it has run, the colour is white.
TEST_F(Costumes, TheKarateSuitsBareFeetAndTrailTakeTheBodyColour)
{
    auto suit = Make(CLOTHES_BEXOR);
    auto* bexor = static_cast<BexorClothes*>(suit.get());
    AttackEffect before;
    bexor->AddAttackEffectPart(ATTACK_LEFT_FOOT, &before);
    EXPECT_EQ(before.pending.source, bexor->leftFoot.get()) << "the bare foot, never the sandal";
    EXPECT_EQ(before.pending.color.r, 1.0f);
    EXPECT_EQ(before.pending.color.a, 0.5f);

    const GameColor body(0.2f, 0.4f, 0.6f, 1.0f);
    context->graphic->SetColor(body);
    bexor->DrawBody(context->graphic);
    AttackEffect after;
    bexor->AddAttackEffectPart(ATTACK_RIGHT_KNEE, &after);
    EXPECT_EQ(after.pending.source, bexor->rightFoot.get());
    EXPECT_FLOAT_EQ(after.pending.color.r, 0.2f);
    EXPECT_FLOAT_EQ(after.pending.color.g, 0.4f);
    EXPECT_FLOAT_EQ(after.pending.color.b, 0.6f);
    // The trail stays half transparent although the body colour has alpha 1.
    EXPECT_FLOAT_EQ(after.pending.color.a, 0.5f);

    // The bare foot in the body colour, then the sandal in its own colours.
    GameSprite look(context->imageManager->FindImage("game_images/skin/stick/feet"));
    ClearDrawn();
    bexor->DrawLeftFeet(context->graphic, &look);
    std::vector<platform::DrawRecord> strips;
    // Keeps only the strip draws, which carry the pictures; the records can hold other kinds.
    for (auto const& r : platform::Director::Get().GetRenderer().Records())
        if (r.kind == platform::DrawRecord::Kind::Strip)
            strips.push_back(r);
    // Fatal because both entries are indexed below. Index 0 of the colours is red and index 2 is
    // blue.
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_NEAR(strips[0].colours[0], 0.2f, 1e-3f);
    EXPECT_NEAR(strips[0].colours[2], 0.6f, 1e-3f);
    // White means the sandal is drawn untinted, so the body colour set for the foot must not carry
    // over to it.
    EXPECT_NEAR(strips[1].colours[0], 1.0f, 1e-3f);
    EXPECT_NEAR(strips[1].colours[2], 1.0f, 1e-3f);
    EXPECT_EQ(PictureOf(strips[1]), "game_images/skin/clothes/bexor/shoes");
}

TEST_F(Costumes, TheCatalogueMakesAFreshCostumeForEveryNumberAndTheBareStickmanOtherwise)
{
    // The numbers just beyond both ends of 1 to 12, plus a negative and a far one, fall back to
    // the undressed class instead of failing.
    for (int type : {0, 13, -1, 1000}) {
        std::unique_ptr<RDClothes> plain(ClothesItem::GetClothes(static_cast<ClothesType>(type)));
        EXPECT_EQ(typeid(*plain), typeid(RDClothes)) << type;
    }
    std::unique_ptr<RDClothes> a(ClothesItem::GetClothes(CLOTHES_BEXOR));
    std::unique_ptr<RDClothes> b(ClothesItem::GetClothes(CLOTHES_BEXOR));
    EXPECT_EQ(typeid(*a), typeid(BexorClothes));
    EXPECT_NE(a.get(), b.get());
    // Two costumes of one type must own separate sprites, as each fighter's pose is written into
    // them.
    EXPECT_NE(static_cast<CostumeClothes*>(a.get())->body, static_cast<CostumeClothes*>(b.get())->body);
    // In order of costume number, so type t is found at index t - 1.
    const std::vector<const std::type_info*> classes = {
        &typeid(TavrenClothes), &typeid(MorvaskClothes), &typeid(PlatinumClothes), &typeid(QuellinClothes),
        &typeid(BexorClothes),  &typeid(PirrowClothes),  &typeid(HaldrunClothes),  &typeid(ZelmikClothes),
        &typeid(FlashClothes),  &typeid(IronClothes),    &typeid(SpiderClothes),   &typeid(DrovinClothes)};
    for (int type = 1; type <= 12; ++type) {
        std::unique_ptr<RDClothes> made(ClothesItem::GetClothes(static_cast<ClothesType>(type)));
        // The clone must keep the concrete class even when made through the base pointer.
        std::unique_ptr<RDClothes> clone(made->Clone());
        EXPECT_EQ(typeid(*made), *classes[type - 1]) << type;
        EXPECT_EQ(typeid(*clone), *classes[type - 1]) << type;
    }
}

TEST_F(Costumes, ThePreviewIsTheCostumesPictureDrawnInTheItemsColourAtTheCombinedAlpha)
{
    EXPECT_STREQ(ClothesItem::PreviewName(7), "game_images/skin/clothes/haldrun");
    EXPECT_STREQ(ClothesItem::PreviewName(8), "game_images/skin/clothes/zelmik");
    EXPECT_STREQ(ClothesItem::PreviewName(0), "game_images/skin/clothes/none");
    ClothesItem item(CLOTHES_IRON);
    item.LoadClothes();
    ASSERT_NE(item.sprite, nullptr);
    EXPECT_EQ(item.sprite->frames.front(), context->imageManager->FindLastImage("game_images/skin/clothes/iron"));
    // The item's alpha of 0.5 and the graphic's alpha of 0.5 multiply to the 0.25 expected below.
    item.color = GameColor(0.1f, 0.2f, 0.3f, 0.5f);
    const GameColor before(0.9f, 0.8f, 0.7f, 0.5f);
    context->graphic->SetColor(before);
    ClearDrawn();
    item.Draw(context->graphic);
    item.sprite->opacity = 0.0f;
    item.Draw(context->graphic);
    std::vector<platform::DrawRecord> strips;
    for (auto const& r : platform::Director::Get().GetRenderer().Records())
        if (r.kind == platform::DrawRecord::Kind::Strip)
            strips.push_back(r);
    ASSERT_GE(strips.size(), 1u);
    // Premultiplied: 0.1 x 0.25 and alpha 0.25.
    EXPECT_NEAR(strips[0].colours[3], 0.25f, 1e-3f);
    EXPECT_NEAR(strips[0].colours[0], 0.025f, 1e-3f);
    // A preview at opacity 0 may be skipped or drawn with zero alpha; both pass.
    if (strips.size() > 1) {
        EXPECT_NEAR(strips[1].colours[3], 0.0f, 1e-6f) << "an invisible preview";
    }
    // Draw changes the shared graphic's colour for the preview and has to put it back, or whatever
    // is drawn next would be tinted.
    EXPECT_EQ(context->graphic->color.r, before.r) << "the colour is back";
    EXPECT_EQ(context->graphic->color.a, before.a);
}

}  // namespace
