/*
 * Dresses a fighter in pictures loaded from one folder. The constructor makes the sprites, and
 * Update, run before the limbs are drawn, sizes them and lays the torso, hip and limb pictures
 * along the body's joints. Head, hands and feet take their position, angle and flip from the
 * skin's sprites only when they are drawn. Everything is painted black except the head, drawn in
 * its own colours, and the eyes, tinted with eyeColor.
 */
#include "fighters/body/CoverClothes.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/RDBone.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

// A null name becomes an empty folder. Each left sprite is made before its right one, since
// RightSprite may have to copy it.
CoverClothes::CoverClothes(char const* name)
{
    std::snprintf(folder, sizeof(folder), "%s", name != nullptr ? name : "");
    headSprite = PartSprite("/head");
    eyeSprite = PartSprite("/eye");
    if (eyeSprite != nullptr && GAME_CONTEXT != nullptr && GAME_CONTEXT->imageManager != nullptr) {
        const std::string death = std::string(folder) + "/eye_death";
        GameImage* dead = GAME_CONTEXT->imageManager->FindImage(death.c_str());
        if (dead != nullptr) {
            // Puts the living and the dead eyes into one sprite, so that Update can switch them by
            // frame index. This replaces the sprite made above, so it has to happen before the
            // anchor is set below, or the anchor would be lost with the old sprite.
            std::vector<GameImage*> frames{eyeSprite->frames.front(), dead};
            eyeSprite = std::make_unique<GameSprite>(frames);
        }
    }
    leftHand = PartSprite("/hand");
    rightHand = RightSprite("/rhand", leftHand.get());
    leftFoot = PartSprite("/feet");
    rightFoot = RightSprite("/rfeet", leftFoot.get());
    body = PartSprite("/body");
    hip = PartSprite("/hip");
    leftUpperArm = PartSprite("/upper_arm");
    leftLowerArm = PartSprite("/lower_arm");
    rightUpperArm = RightSprite("/rupper_arm", leftUpperArm.get());
    rightLowerArm = RightSprite("/rlower_arm", leftLowerArm.get());
    leftUpperLeg = PartSprite("/upper_leg");
    leftLowerLeg = PartSprite("/lower_leg");
    rightUpperLeg = RightSprite("/rupper_leg", leftUpperLeg.get());
    rightLowerLeg = RightSprite("/rlower_leg", leftLowerLeg.get());
    // The head picture sits 1.6 units (at natural size) above the head body.
    if (headSprite != nullptr && headSprite->naturalSize.y > 0.0f) {
        // The anchor is a fraction of the picture's height, hence the division: a head 3.2 units
        // high gets -0.5, one 6.4 high gets -0.25. The eyes take the head's fraction rather than
        // one worked out from their own height.
        const float anchorY = -1.6f / headSprite->naturalSize.y;
        headSprite->anchor.y = anchorY;
        if (eyeSprite != nullptr)
            eyeSprite->anchor.y = anchorY;
    }
}

CoverClothes::~CoverClothes() = default;

std::unique_ptr<GameSprite> CoverClothes::PartSprite(char const* part) const
{
    const std::string name = std::string(folder) + part;
    return MakeSprite(name.c_str());
}

// Looks for a right-side picture of its own first. Only when none is listed and a left sprite
// exists does it copy the left one and flip it; with no left sprite either, the result is whatever
// MakeSprite gives for the right-side name.
std::unique_ptr<GameSprite> CoverClothes::RightSprite(char const* part, GameSprite* left) const
{
    const std::string name = std::string(folder) + part;
    const bool listed = GAME_CONTEXT != nullptr && GAME_CONTEXT->imageManager != nullptr &&
                        GAME_CONTEXT->imageManager->FindLastImage(name.c_str()) != nullptr;
    if (listed || left == nullptr)
        return MakeSprite(name.c_str());
    auto mirrored = std::make_unique<GameSprite>(left);
    mirrored->flip = FLIP_HORIZONTAL;
    return mirrored;
}

// Builds afresh from the folder name alone, so a headScale or eyeColor changed on this object is
// back at its default in the clone.
std::unique_ptr<RDClothes> CoverClothes::Clone() { return std::make_unique<CoverClothes>(folder); }

void CoverClothes::AddAttackEffectPart(AttackTypeEnum type, AttackEffect* trail)
{
    GameSprite* sprite = StrikingSprite(type, leftHand.get(), rightHand.get(), leftFoot.get(), rightFoot.get());
    // The starting alpha also sets how long a copy lasts: the trail takes off 0.05 per frame unit,
    // so 0.5 is gone after about ten.
    if (sprite != nullptr && trail != nullptr)
        trail->Add(sprite, GameColor(0.0f, 0.0f, 0.0f, 0.5f));
}

// Works in natural sizes times scale, so repeated calls don't compound the scaling. Without a bone
// or a hip it returns early and the sprites keep their last layout.
void CoverClothes::Update(RDBone* bone, b2Vec2 offset, float scale)
{
    if (bone == nullptr || bone->Hip() == nullptr)
        return;
    // Frame 1 is chosen only if it exists; eyes with a single frame stay on frame 0 after death.
    if (eyeSprite != nullptr)
        eyeSprite->frameIndex = (bone->Health() <= 0.0f && eyeSprite->frameCount > 1) ? 1 : 0;
    for (GameSprite* sprite : {headSprite.get(), eyeSprite.get()}) {
        if (sprite != nullptr)
            sprite->size = (headScale * scale) * sprite->naturalSize;
    }
    for (GameSprite* sprite : {leftHand.get(), rightHand.get(), leftFoot.get(), rightFoot.get()}) {
        if (sprite != nullptr)
            sprite->size = scale * sprite->naturalSize;
    }
    const b2Vec2 hipAt = bone->Hip()->GetPosition();
    const b2Vec2 neck = bone->Neck()->GetPosition();
    // Left and right limbs share these lengths: 1 is the torso, 2 and 3 the upper and lower arm, 4
    // and 5 the upper and lower leg.
    const float* L = bone->Lengths();
    constexpr float kQuarter = 1.5708f;
    constexpr float kHalf = 3.1416f;
    // Torso and leg pictures run along their height, arm pictures along their width, which is why
    // the side and the angle differ between calls. The two arms are half a turn apart because a
    // mirrored picture points the opposite way.
    LaySegment(body.get(), hipAt, neck, SegmentSide::Height, L[1], -kQuarter, scale);
    if (hip != nullptr) {
        hip->size = scale * hip->naturalSize;
        hip->position = hipAt;
        // Copies the angle just given to the torso, so the torso has to be laid first.
        hip->angle = body != nullptr ? body->angle : 0.0f;
    }
    LaySegment(leftUpperArm.get(), neck, bone->LeftElbow()->GetPosition(), SegmentSide::Width, L[2], -kHalf,
               scale);
    LaySegment(leftLowerArm.get(), bone->LeftElbow()->GetPosition(), bone->LeftHand()->GetPosition(),
               SegmentSide::Width, L[3], -kHalf, scale);
    LaySegment(rightUpperArm.get(), neck, bone->RightElbow()->GetPosition(), SegmentSide::Width, L[2], 0.0f, scale);
    LaySegment(rightLowerArm.get(), bone->RightElbow()->GetPosition(), bone->RightHand()->GetPosition(),
               SegmentSide::Width, L[3], 0.0f, scale);
    LaySegment(leftUpperLeg.get(), hipAt, bone->LeftKnee()->GetPosition(), SegmentSide::Height, L[4], kQuarter, scale);
    LaySegment(leftLowerLeg.get(), bone->LeftKnee()->GetPosition(), bone->LeftFoot()->GetPosition(),
               SegmentSide::Height, L[5], kQuarter, scale);
    LaySegment(rightUpperLeg.get(), hipAt, bone->RightKnee()->GetPosition(), SegmentSide::Height, L[4], kQuarter,
               scale);
    LaySegment(rightLowerLeg.get(), bone->RightKnee()->GetPosition(), bone->RightFoot()->GetPosition(),
               SegmentSide::Height, L[5], kQuarter, scale);
    // The offset is added last, after the joints have fixed the positions. Head and eyes are left
    // out, since DrawHead and DrawAvartar set their positions outright.
    for (GameSprite* sprite : {body.get(), hip.get(), leftUpperArm.get(), leftLowerArm.get(), rightUpperArm.get(),
                               rightLowerArm.get(), leftUpperLeg.get(), leftLowerLeg.get(), rightUpperLeg.get(),
                               rightLowerLeg.get(), leftHand.get(), rightHand.get(), leftFoot.get(), rightFoot.get()}) {
        if (sprite != nullptr)
            sprite->position += offset;
    }
}

// These answers are fixed and don't look at the sprites, so a limb counts as covered even when its
// picture is missing.
bool CoverClothes::IsCoverLeftUpArm() { return true; }
bool CoverClothes::IsCoverLeftLowArm() { return true; }
bool CoverClothes::IsCoverRightUpArm() { return true; }
bool CoverClothes::IsCoverRightLowArm() { return true; }
bool CoverClothes::IsCoverLeftUpLeg() { return true; }
bool CoverClothes::IsCoverLeftLowLeg() { return true; }
bool CoverClothes::IsCoverRightUpLeg() { return true; }
bool CoverClothes::IsCoverRightLowLeg() { return true; }
bool CoverClothes::IsCoverBody() { return true; }

// Pushes and pops the colour so that the black doesn't leak into whatever the caller draws next.
void CoverClothes::DrawBlack(GameGraphic* graphic, GameSprite* sprite)
{
    graphic->PushColor();
    graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, 1.0f));
    DrawSprite(graphic, sprite);
    graphic->PopColor();
}

void CoverClothes::DrawLeftUpArm(GameGraphic* graphic) { DrawBlack(graphic, leftUpperArm.get()); }
void CoverClothes::DrawLeftLowArm(GameGraphic* graphic) { DrawBlack(graphic, leftLowerArm.get()); }
void CoverClothes::DrawRightUpArm(GameGraphic* graphic) { DrawBlack(graphic, rightUpperArm.get()); }
void CoverClothes::DrawRightLowArm(GameGraphic* graphic) { DrawBlack(graphic, rightLowerArm.get()); }
void CoverClothes::DrawLeftUpLeg(GameGraphic* graphic) { DrawBlack(graphic, leftUpperLeg.get()); }
void CoverClothes::DrawLeftLowLeg(GameGraphic* graphic) { DrawBlack(graphic, leftLowerLeg.get()); }
void CoverClothes::DrawRightUpLeg(GameGraphic* graphic) { DrawBlack(graphic, rightUpperLeg.get()); }
void CoverClothes::DrawRightLowLeg(GameGraphic* graphic) { DrawBlack(graphic, rightLowerLeg.get()); }

// Both pictures share one colour change, and the hip is drawn second so that it lies over the
// torso.
void CoverClothes::DrawBody(GameGraphic* graphic)
{
    graphic->PushColor();
    graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, 1.0f));
    DrawSprite(graphic, body.get());
    DrawSprite(graphic, hip.get());
    graphic->PopColor();
}

// Head and eyes get the same pose so that they stay together, and the eyes are drawn second to lie
// on top. If the skin passes no head, both keep their last pose. The size is the one left by
// Update or DrawAvartar.
bool CoverClothes::DrawHead(GameGraphic* graphic, GameSprite* head)
{
    for (GameSprite* sprite : {headSprite.get(), eyeSprite.get()}) {
        if (sprite != nullptr && head != nullptr) {
            sprite->position = head->position;
            sprite->angle = head->angle;
            sprite->flip = head->flip;
        }
    }
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    DrawSprite(graphic, headSprite.get());
    graphic->SetColor(eyeColor);
    DrawSprite(graphic, eyeSprite.get());
    graphic->PopColor();
    return true;
}

// Borrows the skin sprite's pose but keeps this look's own size from Update. The flip is
// overwritten too, so a mirrored right-side copy follows the skin's flip from its first drawing
// on. If either sprite is null, no pose is copied.
bool CoverClothes::DrawInPlaceOf(GameGraphic* graphic, GameSprite* own, GameSprite* skinSprite)
{
    if (own != nullptr && skinSprite != nullptr) {
        own->position = skinSprite->position;
        own->angle = skinSprite->angle;
        own->flip = skinSprite->flip;
    }
    DrawBlack(graphic, own);
    return true;
}

bool CoverClothes::DrawLeftHand(GameGraphic* graphic, GameSprite* hand)
{
    return DrawInPlaceOf(graphic, leftHand.get(), hand);
}
bool CoverClothes::DrawRightHand(GameGraphic* graphic, GameSprite* hand)
{
    return DrawInPlaceOf(graphic, rightHand.get(), hand);
}
bool CoverClothes::DrawLeftFeet(GameGraphic* graphic, GameSprite* foot)
{
    return DrawInPlaceOf(graphic, leftFoot.get(), foot);
}
bool CoverClothes::DrawRightFeet(GameGraphic* graphic, GameSprite* foot)
{
    return DrawInPlaceOf(graphic, rightFoot.get(), foot);
}

// Draws the head away from the body, as a portrait, using the same two sprites as DrawHead.
// Position and size stay changed afterwards; only the angles are put back, and only when upright
// replaced them.
bool CoverClothes::DrawAvartar(GameGraphic* graphic, float scale, b2Vec2 const& position, bool upright)
{
    const float savedHead = headSprite != nullptr ? headSprite->angle : 0.0f;
    const float savedEye = eyeSprite != nullptr ? eyeSprite->angle : 0.0f;
    for (GameSprite* sprite : {headSprite.get(), eyeSprite.get()}) {
        if (sprite == nullptr)
            continue;
        sprite->position = position;
        if (upright)
            sprite->angle = 0.0f;
        sprite->size = (headScale * scale) * sprite->naturalSize;
    }
    // Read before the colour is changed, so the portrait fades with the caller's alpha. Eyes of
    // alpha 0.8 under a caller's 0.5 are drawn at 0.4.
    const float a = graphic->color.a;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
    DrawSprite(graphic, headSprite.get());
    graphic->SetColor(GameColor(eyeColor.r, eyeColor.g, eyeColor.b, eyeColor.a * a));
    DrawSprite(graphic, eyeSprite.get());
    graphic->PopColor();
    if (upright) {
        if (headSprite != nullptr)
            headSprite->angle = savedHead;
        if (eyeSprite != nullptr)
            eyeSprite->angle = savedEye;
    }
    return true;
}
