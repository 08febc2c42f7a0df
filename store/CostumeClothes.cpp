/*
 * Dresses a jointed figure in pictures. The constructor makes the sprites, Update lays the body,
 * hip, cloth and limb pictures along the joints of an RDBone, and the Draw methods paint them
 * piece by piece so that a caller can put its own parts in between. Those pictures show wherever
 * the last Update left them, so it has to run before the frame is drawn. Hands and feet work
 * differently: they copy their placement from the sprite passed to their Draw call. The cloth's
 * angle is carried from one Update to the next, which is what makes it trail behind the body.
 */
#include "store/CostumeClothes.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/RDBone.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

// Quarter and half turns as the pictures were laid out with: not pi / 2 and pi.
constexpr float kQuarter = 1.5708f;
constexpr float kHalf = 3.1416f;
// A hip-to-neck distance below this is not normalised, which keeps Update from dividing by zero
// when the two joints coincide.
constexpr float kEpsilon = 1.1920929e-7f;
// The cloth sways back to upright by at most this per frame unit...
constexpr float kSwayStep = 0.1f;
// ...and never leans further than this from the body.
constexpr float kMaxLean = 0.5236f;

// A missing left picture gives a missing right one, so the callers need no test of their own.
std::unique_ptr<GameSprite> MirroredCopy(GameSprite* left)
{
    if (left == nullptr)
        return nullptr;
    auto right = std::make_unique<GameSprite>(left);
    right->flip = FLIP_HORIZONTAL;
    return right;
}

}  // namespace

// `def` is only a reference, so the row passed in must outlive the costume. PartSprite reads
// def.folder, which is why `def` is set before the first sprite is made.
CostumeClothes::CostumeClothes(CostumeDef const& costume) : def(costume)
{
    body = PartSprite("body");
    hip = PartSprite("hip");
    if (def.cloth == CostumeDef::Cloth::Pant)
        cloth = PartSprite("pant");
    else if (def.cloth == CostumeDef::Cloth::Belt)
        cloth = PartSprite("belt");
    leftUpperArm = PartSprite("up_arm");
    leftLowerArm = PartSprite("low_arm");
    rightUpperArm = MirroredCopy(leftUpperArm.get());
    rightLowerArm = MirroredCopy(leftLowerArm.get());
    leftUpperLeg = PartSprite("up_leg");
    leftLowerLeg = PartSprite("low_leg");
    rightUpperLeg = MirroredCopy(leftUpperLeg.get());
    rightLowerLeg = MirroredCopy(leftLowerLeg.get());
    // Both hands come from the same picture, the right one flipped. Without hand pictures both
    // pointers stay null, and AddAttackEffectPart then passes nulls for the hands.
    if (def.hands) {
        leftHand = PartSprite("hand");
        rightHand = PartSprite("hand");
        if (rightHand != nullptr)
            rightHand->flip = FLIP_HORIZONTAL;
    }
    leftFoot = PartSprite("feet");
    rightFoot = PartSprite("feet");
    if (rightFoot != nullptr)
        rightFoot->flip = FLIP_HORIZONTAL;
}

CostumeClothes::~CostumeClothes() = default;

// For folder "iron" and part "hip" the name is "game_images/skin/clothes/iron/hip". The result can
// be null, and the constructor tests for that before it sets a flip.
std::unique_ptr<GameSprite> CostumeClothes::PartSprite(char const* part) const
{
    const std::string name = std::string("game_images/skin/clothes/") + def.folder + "/" + part;
    return MakeSprite(name.c_str());
}

void CostumeClothes::AddAttackEffectPart(AttackTypeEnum type, AttackEffect* trail)
{
    GameSprite* sprite = StrikingSprite(type, leftHand.get(), rightHand.get(), leftFoot.get(), rightFoot.get());
    if (sprite != nullptr && trail != nullptr)
        trail->Add(sprite, GameColor(1.0f, 1.0f, 1.0f, 0.5f));
}

// The order matters: sizes are reset first, then the segments are laid, then the hip and cloth use
// the body's new angle, and the offset is added last, after all joint geometry is done.
void CostumeClothes::Update(RDBone* bone, b2Vec2 offset, float scale)
{
    if (bone == nullptr || bone->Hip() == nullptr)
        return;
    // Starting again from the natural size keeps one frame's stretch from building on the last.
    // Hands and feet are left out because TakePlaceOf gives them the size of the look's sprites.
    for (GameSprite* sprite : {body.get(), hip.get(), cloth.get(), leftUpperArm.get(), leftLowerArm.get(),
                               rightUpperArm.get(), rightLowerArm.get(), leftUpperLeg.get(), leftLowerLeg.get(),
                               rightUpperLeg.get(), rightLowerLeg.get()}) {
        if (sprite != nullptr)
            sprite->size = scale * sprite->naturalSize;
    }
    const b2Vec2 hipAt = bone->Hip()->GetPosition();
    const b2Vec2 neck = bone->Neck()->GetPosition();
    const b2Vec2 leftElbow = bone->LeftElbow()->GetPosition();
    const b2Vec2 rightElbow = bone->RightElbow()->GetPosition();
    const b2Vec2 leftKnee = bone->LeftKnee()->GetPosition();
    const b2Vec2 rightKnee = bone->RightKnee()->GetPosition();
    // Rest lengths: body, upper arm, lower arm, upper leg, lower leg.
    const float* rest = bone->Lengths();
    LaySegment(body.get(), hipAt, neck, SegmentSide::Height, rest[1], -kQuarter, scale);
    LaySegment(leftUpperArm.get(), neck, leftElbow, SegmentSide::Width, rest[2], -kHalf, scale);
    LaySegment(leftLowerArm.get(), leftElbow, bone->LeftHand()->GetPosition(), SegmentSide::Width, rest[3], -kHalf,
               scale);
    // The right arm pictures are mirrored, so their turn differs by half a turn from the -kHalf of
    // the left ones. The legs use the same quarter turn on both sides.
    LaySegment(rightUpperArm.get(), neck, rightElbow, SegmentSide::Width, rest[2], 0.0f, scale);
    LaySegment(rightLowerArm.get(), rightElbow, bone->RightHand()->GetPosition(), SegmentSide::Width, rest[3], 0.0f,
               scale);
    LaySegment(leftUpperLeg.get(), hipAt, leftKnee, SegmentSide::Height, rest[4], kQuarter, scale);
    LaySegment(leftLowerLeg.get(), leftKnee, bone->LeftFoot()->GetPosition(), SegmentSide::Height, rest[5], kQuarter,
               scale);
    LaySegment(rightUpperLeg.get(), hipAt, rightKnee, SegmentSide::Height, rest[4], kQuarter, scale);
    LaySegment(rightLowerLeg.get(), rightKnee, bone->RightFoot()->GetPosition(), SegmentSide::Height, rest[5], kQuarter,
               scale);
    // The hip has no segment of its own: it sits on the hip joint and turns with the body, so the
    // body must be laid before it.
    if (hip != nullptr) {
        hip->position = hipAt;
        hip->angle = body != nullptr ? body->angle : 0.0f;
    }
    if (cloth != nullptr) {
        b2Vec2 up = neck - hipAt;
        const float length = up.Length();
        if (length >= kEpsilon)
            up *= 1.0f / length;
        cloth->position = hipAt;
        // (up.y, -up.x) is `up` turned a quarter clockwise, the figure's right. With the figure
        // upright and a hip 20 wide and 10 high, the belt moves 3.8 up and 6.4 to the right.
        if (def.cloth == CostumeDef::Cloth::Belt && hip != nullptr)
            cloth->position += (0.38f * hip->size.y) * up + (0.32f * hip->size.x) * b2Vec2(up.y, -up.x);
        SwingCloth(up);
    }
    for (GameSprite* sprite :
         {body.get(), hip.get(), cloth.get(), leftUpperArm.get(), leftLowerArm.get(), rightUpperArm.get(),
          rightLowerArm.get(), leftUpperLeg.get(), leftLowerLeg.get(), rightUpperLeg.get(), rightLowerLeg.get(),
          leftHand.get(), rightHand.get(), leftFoot.get(), rightFoot.get()}) {
        if (sprite != nullptr)
            sprite->position += offset;
    }
}

// Needs a non-null `cloth`, which Update checks, and the body's angle for this frame. The cloth
// first drifts towards upright, then is pulled along if the body has leaned too far away from it.
void CostumeClothes::SwingCloth(b2Vec2 up)
{
    float phi = clothAngle;
    // `w` is the direction in which the cloth's top points: at phi 0 it is straight up. toUpright
    // then comes out as -phi, wrapped to half a turn either way.
    b2Vec2 w(std::cos(phi + kQuarter), std::sin(phi + kQuarter));
    const float toUpright = std::atan2(w.x, w.y);
    // Halving the last small angle lets the cloth settle without overshooting. With both speed
    // factors at 1, an angle of 0.35 goes to 0.25, 0.15, 0.05 and then 0.025.
    float step = std::fabs(toUpright) < kSwayStep ? 0.5f * toUpright : (toUpright > 0.0f ? kSwayStep : -kSwayStep);
    const float frameFactor = GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
    phi += step * frameFactor * WORLD_SPEED_RATIO;
    w.Set(std::cos(phi + kQuarter), std::sin(phi + kQuarter));
    // Cross product over dot product gives the signed angle from the body's up direction to the
    // cloth, positive when the cloth is turned counterclockwise from the body.
    const float lean = std::atan2(up.x * w.y - up.y * w.x, up.x * w.x + up.y * w.y);
    if (std::fabs(lean) > kMaxLean) {
        const float bodyAngle = body != nullptr ? body->angle : 0.0f;
        // At the limit the angle is taken from the body instead of the sway: with a body angle of
        // 1.0 and a lean of -0.8, phi becomes 1.0 - 0.5236 = 0.4764.
        phi = bodyAngle + (lean > 0.0f ? kMaxLean : -kMaxLean);
    }
    clothAngle = phi;
    cloth->angle = phi;
}

void CostumeClothes::DrawWhite(GameGraphic* graphic, GameSprite* sprite)
{
    if (sprite == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    sprite->Draw(graphic);
    graphic->PopColor();
}

void CostumeClothes::DrawLeftUpArm(GameGraphic* graphic) { DrawWhite(graphic, leftUpperArm.get()); }
void CostumeClothes::DrawLeftLowArm(GameGraphic* graphic) { DrawWhite(graphic, leftLowerArm.get()); }
void CostumeClothes::DrawRightUpArm(GameGraphic* graphic) { DrawWhite(graphic, rightUpperArm.get()); }
void CostumeClothes::DrawRightLowArm(GameGraphic* graphic) { DrawWhite(graphic, rightLowerArm.get()); }
void CostumeClothes::DrawLeftUpLeg(GameGraphic* graphic) { DrawWhite(graphic, leftUpperLeg.get()); }
void CostumeClothes::DrawLeftLowLeg(GameGraphic* graphic) { DrawWhite(graphic, leftLowerLeg.get()); }
void CostumeClothes::DrawRightUpLeg(GameGraphic* graphic) { DrawWhite(graphic, rightUpperLeg.get()); }
void CostumeClothes::DrawRightLowLeg(GameGraphic* graphic) { DrawWhite(graphic, rightLowerLeg.get()); }

void CostumeClothes::DrawBody(GameGraphic* graphic)
{
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    DrawSprite(graphic, body.get());
    DrawSprite(graphic, cloth.get());
    DrawSprite(graphic, hip.get());
    graphic->PopColor();
}

// The flip is copied too, so it replaces the one set in the constructor, and the costume part
// faces the way the look's part does.
bool CostumeClothes::TakePlaceOf(GameSprite* own, GameSprite* skinSprite)
{
    if (own == nullptr || skinSprite == nullptr)
        return false;
    own->position = skinSprite->position;
    own->angle = skinSprite->angle;
    own->size = skinSprite->size;
    own->flip = skinSprite->flip;
    return true;
}

// False means that nothing was drawn, so a missing costume picture is reported to the caller just
// like a costume without hands.
bool CostumeClothes::DrawWhiteInPlaceOf(GameGraphic* graphic, GameSprite* own, GameSprite* skinSprite)
{
    if (!TakePlaceOf(own, skinSprite))
        return false;
    DrawWhite(graphic, own);
    return true;
}

bool CostumeClothes::DrawLeftHand(GameGraphic* graphic, GameSprite* hand)
{
    return def.hands && DrawWhiteInPlaceOf(graphic, leftHand.get(), hand);
}

bool CostumeClothes::DrawRightHand(GameGraphic* graphic, GameSprite* hand)
{
    return def.hands && DrawWhiteInPlaceOf(graphic, rightHand.get(), hand);
}

bool CostumeClothes::DrawLeftFeet(GameGraphic* graphic, GameSprite* foot)
{
    return DrawWhiteInPlaceOf(graphic, leftFoot.get(), foot);
}

bool CostumeClothes::DrawRightFeet(GameGraphic* graphic, GameSprite* foot)
{
    return DrawWhiteInPlaceOf(graphic, rightFoot.get(), foot);
}
