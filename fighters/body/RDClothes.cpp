/*
 * Neutral defaults for a clothes layer, plus static helpers for building real clothes on top of
 * it. Cover queries and part draws answer false, so the skin keeps its own bars and sprites
 * wherever a subclass overrides nothing. The helpers chain together: MakeSprite hands the caller
 * an owned sprite or null, LaySegment poses it for the frame, and DrawSprite paints it. The last
 * two accept null, so a sprite that could not be made needs no check in between.
 */
#include "fighters/body/RDClothes.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"

#include <cmath>

// Copies no state, and a subclass that does not override this is cloned as a bare RDClothes.
std::unique_ptr<RDClothes> RDClothes::Clone() { return std::make_unique<RDClothes>(); }
void RDClothes::AddAttackEffectPart(AttackTypeEnum /*type*/, AttackEffect* /*trail*/) {}
void RDClothes::Update(RDBone* /*bone*/, b2Vec2 /*offset*/, float /*scale*/) {}

bool RDClothes::IsCoverLeftUpArm() { return false; }
bool RDClothes::IsCoverLeftLowArm() { return false; }
bool RDClothes::IsCoverRightUpArm() { return false; }
bool RDClothes::IsCoverRightLowArm() { return false; }
bool RDClothes::IsCoverLeftUpLeg() { return false; }
bool RDClothes::IsCoverLeftLowLeg() { return false; }
bool RDClothes::IsCoverRightUpLeg() { return false; }
bool RDClothes::IsCoverRightLowLeg() { return false; }
bool RDClothes::IsCoverBody() { return false; }

void RDClothes::DrawLeftUpArm(GameGraphic* /*graphic*/) {}
void RDClothes::DrawLeftLowArm(GameGraphic* /*graphic*/) {}
void RDClothes::DrawRightUpArm(GameGraphic* /*graphic*/) {}
void RDClothes::DrawRightLowArm(GameGraphic* /*graphic*/) {}
void RDClothes::DrawLeftUpLeg(GameGraphic* /*graphic*/) {}
void RDClothes::DrawLeftLowLeg(GameGraphic* /*graphic*/) {}
void RDClothes::DrawRightUpLeg(GameGraphic* /*graphic*/) {}
void RDClothes::DrawRightLowLeg(GameGraphic* /*graphic*/) {}
void RDClothes::DrawBody(GameGraphic* /*graphic*/) {}

bool RDClothes::DrawHead(GameGraphic* /*graphic*/, GameSprite* /*head*/) { return false; }
bool RDClothes::DrawLeftHand(GameGraphic* /*graphic*/, GameSprite* /*hand*/) { return false; }
bool RDClothes::DrawRightHand(GameGraphic* /*graphic*/, GameSprite* /*hand*/) { return false; }
bool RDClothes::DrawLeftFeet(GameGraphic* /*graphic*/, GameSprite* /*foot*/) { return false; }
bool RDClothes::DrawRightFeet(GameGraphic* /*graphic*/, GameSprite* /*foot*/) { return false; }
bool RDClothes::DrawAvartar(GameGraphic* /*graphic*/, float /*scale*/, b2Vec2 const& /*position*/, bool /*upright*/)
{
    return false;
}

void RDClothes::LaySegment(GameSprite* sprite, b2Vec2 a, b2Vec2 b, SegmentSide side, float restLength, float turn,
                           float scale)
{
    if (sprite == nullptr)
        return;
    const b2Vec2 d = b - a;
    float length = d.Length();
    if (length < 1.1920929e-07f)
        length = 0.0f;
    // Restarting from the natural size keeps the stretch from piling up over frames. The stretch
    // itself is not scaled, so restLength must already be in the units of a and b: natural width
    // 3, scale 2, rest length 4 and a segment of 5 give 2 * 3 + (5 - 4) = 7.
    sprite->size = scale * sprite->naturalSize;
    if (side == SegmentSide::Width)
        sprite->size.x += length - restLength;
    else
        sprite->size.y += length - restLength;
    sprite->position = 0.5f * (a + b);
    // For a = (0, 0) and b = (0, 2) the direction is pi/2, so a turn of -pi/2 leaves the sprite at
    // angle 0.
    sprite->angle = std::atan2(d.y, d.x) + turn;
}

std::unique_ptr<GameSprite> RDClothes::MakeSprite(char const* name)
{
    if (GAME_CONTEXT == nullptr || GAME_CONTEXT->imageManager == nullptr)
        return nullptr;
    GameImage* image = GAME_CONTEXT->imageManager->FindImage(name);
    return image != nullptr ? std::make_unique<GameSprite>(image) : nullptr;
}

void RDClothes::DrawSprite(GameGraphic* graphic, GameSprite* sprite)
{
    if (sprite != nullptr)
        sprite->Draw(graphic);
}

GameSprite* RDClothes::StrikingSprite(AttackTypeEnum type, GameSprite* leftHand, GameSprite* rightHand,
                                      GameSprite* leftFoot, GameSprite* rightFoot)
{
    // Elbows share the hand's sprite and knees the foot's. The result is one of the caller's own
    // pointers, possibly null, and ownership stays put.
    switch (type) {
    case ATTACK_LEFT_HAND:
    case ATTACK_LEFT_ELBOW:
        return leftHand;
    case ATTACK_RIGHT_HAND:
    case ATTACK_RIGHT_ELBOW:
        return rightHand;
    case ATTACK_LEFT_FOOT:
    case ATTACK_LEFT_KNEE:
        return leftFoot;
    case ATTACK_RIGHT_FOOT:
    case ATTACK_RIGHT_KNEE:
        return rightFoot;
    default:
        return nullptr;
    }
}

std::unique_ptr<RDClothes> BlankClothes::Clone() { return std::make_unique<BlankClothes>(); }
