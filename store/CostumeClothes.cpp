#include "store/CostumeClothes.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/RDBone.h"

#include <cmath>
#include <string>

namespace {

// Quarter and half turns as the pictures were laid out with: not pi / 2 and pi.
constexpr float kQuarter = 1.5708f;
constexpr float kHalf = 3.1416f;
constexpr float kEpsilon = 1.1920929e-7f;
// The cloth sways back to upright by at most this per frame unit...
constexpr float kSwayStep = 0.1f;
// ...and never leans further than this from the body.
constexpr float kMaxLean = 0.5236f;

GameSprite* MirroredCopy(GameSprite* left)
{
    if (left == nullptr)
        return nullptr;
    auto* right = new GameSprite(left);
    right->flip = FLIP_HORIZONTAL;
    return right;
}

}  // namespace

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
    rightUpperArm = MirroredCopy(leftUpperArm);
    rightLowerArm = MirroredCopy(leftLowerArm);
    leftUpperLeg = PartSprite("up_leg");
    leftLowerLeg = PartSprite("low_leg");
    rightUpperLeg = MirroredCopy(leftUpperLeg);
    rightLowerLeg = MirroredCopy(leftLowerLeg);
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

CostumeClothes::~CostumeClothes()
{
    for (GameSprite* sprite : {body, hip, cloth, leftUpperArm, leftLowerArm, rightUpperArm, rightLowerArm, leftUpperLeg,
                               leftLowerLeg, rightUpperLeg, rightLowerLeg, leftHand, rightHand, leftFoot, rightFoot})
        delete sprite;
}

GameSprite* CostumeClothes::PartSprite(char const* part) const
{
    const std::string name = std::string("game_images/skin/clothes/") + def.folder + "/" + part;
    return MakeSprite(name.c_str());
}

void CostumeClothes::AddAttackEffectPart(AttackTypeEnum type, AttackEffect* trail)
{
    GameSprite* sprite = StrikingSprite(type, leftHand, rightHand, leftFoot, rightFoot);
    if (sprite != nullptr && trail != nullptr)
        trail->Add(sprite, GameColor(1.0f, 1.0f, 1.0f, 0.5f));
}

void CostumeClothes::Update(RDBone* bone, b2Vec2 offset, float scale)
{
    if (bone == nullptr || bone->hip == nullptr)
        return;
    for (GameSprite* sprite : {body, hip, cloth, leftUpperArm, leftLowerArm, rightUpperArm, rightLowerArm,
                               leftUpperLeg, leftLowerLeg, rightUpperLeg, rightLowerLeg}) {
        if (sprite != nullptr)
            sprite->size = scale * sprite->naturalSize;
    }
    const b2Vec2 hipAt = bone->hip->GetPosition();
    const b2Vec2 neck = bone->neck->GetPosition();
    const b2Vec2 leftElbow = bone->leftElbow->GetPosition();
    const b2Vec2 rightElbow = bone->rightElbow->GetPosition();
    const b2Vec2 leftKnee = bone->leftKnee->GetPosition();
    const b2Vec2 rightKnee = bone->rightKnee->GetPosition();
    // Rest lengths: body, upper arm, lower arm, upper leg, lower leg.
    const float* rest = bone->lengths;
    LaySegment(body, hipAt, neck, SegmentSide::Height, rest[1], -kQuarter, scale);
    LaySegment(leftUpperArm, neck, leftElbow, SegmentSide::Width, rest[2], -kHalf, scale);
    LaySegment(leftLowerArm, leftElbow, bone->leftHand->GetPosition(), SegmentSide::Width, rest[3], -kHalf, scale);
    LaySegment(rightUpperArm, neck, rightElbow, SegmentSide::Width, rest[2], 0.0f, scale);
    LaySegment(rightLowerArm, rightElbow, bone->rightHand->GetPosition(), SegmentSide::Width, rest[3], 0.0f, scale);
    LaySegment(leftUpperLeg, hipAt, leftKnee, SegmentSide::Height, rest[4], kQuarter, scale);
    LaySegment(leftLowerLeg, leftKnee, bone->leftFoot->GetPosition(), SegmentSide::Height, rest[5], kQuarter, scale);
    LaySegment(rightUpperLeg, hipAt, rightKnee, SegmentSide::Height, rest[4], kQuarter, scale);
    LaySegment(rightLowerLeg, rightKnee, bone->rightFoot->GetPosition(), SegmentSide::Height, rest[5], kQuarter,
               scale);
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
        if (def.cloth == CostumeDef::Cloth::Belt && hip != nullptr)
            cloth->position += (0.38f * hip->size.y) * up + (0.32f * hip->size.x) * b2Vec2(up.y, -up.x);
        SwingCloth(up);
    }
    for (GameSprite* sprite : {body, hip, cloth, leftUpperArm, leftLowerArm, rightUpperArm, rightLowerArm,
                               leftUpperLeg, leftLowerLeg, rightUpperLeg, rightLowerLeg, leftHand, rightHand, leftFoot,
                               rightFoot}) {
        if (sprite != nullptr)
            sprite->position += offset;
    }
}

void CostumeClothes::SwingCloth(b2Vec2 up)
{
    float phi = clothAngle;
    b2Vec2 w(std::cos(phi + kQuarter), std::sin(phi + kQuarter));
    const float toUpright = std::atan2(w.x, w.y);
    float step = std::fabs(toUpright) < kSwayStep ? 0.5f * toUpright : (toUpright > 0.0f ? kSwayStep : -kSwayStep);
    const float frameFactor = GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
    phi += step * frameFactor * WORLD_SPEED_RATIO;
    w.Set(std::cos(phi + kQuarter), std::sin(phi + kQuarter));
    const float lean = std::atan2(up.x * w.y - up.y * w.x, up.x * w.x + up.y * w.y);
    if (std::fabs(lean) > kMaxLean) {
        const float bodyAngle = body != nullptr ? body->angle : 0.0f;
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

void CostumeClothes::DrawLeftUpArm(GameGraphic* graphic) { DrawWhite(graphic, leftUpperArm); }
void CostumeClothes::DrawLeftLowArm(GameGraphic* graphic) { DrawWhite(graphic, leftLowerArm); }
void CostumeClothes::DrawRightUpArm(GameGraphic* graphic) { DrawWhite(graphic, rightUpperArm); }
void CostumeClothes::DrawRightLowArm(GameGraphic* graphic) { DrawWhite(graphic, rightLowerArm); }
void CostumeClothes::DrawLeftUpLeg(GameGraphic* graphic) { DrawWhite(graphic, leftUpperLeg); }
void CostumeClothes::DrawLeftLowLeg(GameGraphic* graphic) { DrawWhite(graphic, leftLowerLeg); }
void CostumeClothes::DrawRightUpLeg(GameGraphic* graphic) { DrawWhite(graphic, rightUpperLeg); }
void CostumeClothes::DrawRightLowLeg(GameGraphic* graphic) { DrawWhite(graphic, rightLowerLeg); }

void CostumeClothes::DrawBody(GameGraphic* graphic)
{
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    DrawSprite(graphic, body);
    DrawSprite(graphic, cloth);
    DrawSprite(graphic, hip);
    graphic->PopColor();
}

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

bool CostumeClothes::DrawWhiteInPlaceOf(GameGraphic* graphic, GameSprite* own, GameSprite* skinSprite)
{
    if (!TakePlaceOf(own, skinSprite))
        return false;
    DrawWhite(graphic, own);
    return true;
}

bool CostumeClothes::DrawLeftHand(GameGraphic* graphic, GameSprite* hand)
{
    return def.hands && DrawWhiteInPlaceOf(graphic, leftHand, hand);
}

bool CostumeClothes::DrawRightHand(GameGraphic* graphic, GameSprite* hand)
{
    return def.hands && DrawWhiteInPlaceOf(graphic, rightHand, hand);
}

bool CostumeClothes::DrawLeftFeet(GameGraphic* graphic, GameSprite* foot)
{
    return DrawWhiteInPlaceOf(graphic, leftFoot, foot);
}

bool CostumeClothes::DrawRightFeet(GameGraphic* graphic, GameSprite* foot)
{
    return DrawWhiteInPlaceOf(graphic, rightFoot, foot);
}
