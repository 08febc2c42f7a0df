#pragma once

#include "fighters/body/AttackTypeEnum.h"

#include <box2d/b2_math.h>

#include <memory>

class AttackEffect;
class GameGraphic;
class GameSprite;
class RDBone;

// The clothes layer of a stickman skin. The skin asks, limb by limb, whether the clothes
// cover it (then no plain bar is drawn), lets them draw over every limb and lets them take
// over the head, hands, feet and avatar. This base wears nothing.
class RDClothes {
public:
    virtual ~RDClothes() = default;

    // A new set of the same clothes.
    virtual std::unique_ptr<RDClothes> Clone();
    // Feeds the skin's trail with the striking part of an attack of `type`.
    virtual void AddAttackEffectPart(AttackTypeEnum type, AttackEffect* trail);
    // Once per skin draw, before any draw below: the body, the death tremble and the skin
    // scale (body size / 10).
    virtual void Update(RDBone* bone, b2Vec2 offset, float scale);

    // Whether the clothes hide the plain bar of a limb ("Up": upper arm or thigh, "Low":
    // forearm or shin).
    virtual bool IsCoverLeftUpArm();
    virtual bool IsCoverLeftLowArm();
    virtual bool IsCoverRightUpArm();
    virtual bool IsCoverRightLowArm();
    virtual bool IsCoverLeftUpLeg();
    virtual bool IsCoverLeftLowLeg();
    virtual bool IsCoverRightUpLeg();
    virtual bool IsCoverRightLowLeg();
    virtual bool IsCoverBody();

    // Draw over a limb, after its plain bar (if any).
    virtual void DrawLeftUpArm(GameGraphic* graphic);
    virtual void DrawLeftLowArm(GameGraphic* graphic);
    virtual void DrawRightUpArm(GameGraphic* graphic);
    virtual void DrawRightLowArm(GameGraphic* graphic);
    virtual void DrawLeftUpLeg(GameGraphic* graphic);
    virtual void DrawLeftLowLeg(GameGraphic* graphic);
    virtual void DrawRightUpLeg(GameGraphic* graphic);
    virtual void DrawRightLowLeg(GameGraphic* graphic);
    virtual void DrawBody(GameGraphic* graphic);

    // Draw a part in place of the skin's own sprite for it; true when drawn instead.
    virtual bool DrawHead(GameGraphic* graphic, GameSprite* head);
    virtual bool DrawLeftHand(GameGraphic* graphic, GameSprite* hand);
    virtual bool DrawRightHand(GameGraphic* graphic, GameSprite* hand);
    virtual bool DrawLeftFeet(GameGraphic* graphic, GameSprite* foot);
    virtual bool DrawRightFeet(GameGraphic* graphic, GameSprite* foot);
    // Draws the avatar head instead of the skin, `scale` times its size on a fighter of
    // scale 1; true when drawn.
    virtual bool DrawAvartar(GameGraphic* graphic, float scale, b2Vec2 const& position, bool upright);

    // Which side of a segment picture runs along its segment.
    enum class SegmentSide { Width, Height };
    // Lays `sprite` between the joints `a` and `b` for this frame: centred between them,
    // turned by `turn` radians from the a-to-b direction, `scale` x its natural size with the
    // side along the segment stretched by how much longer than `restLength` the segment is
    // (a length below 1.1920929e-7 counts as 0). Nothing for a null sprite.
    static void LaySegment(GameSprite* sprite, b2Vec2 a, b2Vec2 b, SegmentSide side, float restLength, float turn,
                           float scale);
    // A sprite of the listed picture `name` (the default picture for an unknown name), or
    // null while no picture is listed at all.
    static std::unique_ptr<GameSprite> MakeSprite(char const* name);
    // Draws `sprite` unless it is null.
    static void DrawSprite(GameGraphic* graphic, GameSprite* sprite);
    // The sprite striking with an attack of `type` among a fighter's hand and foot sprites:
    // left hand for 2 and 4, right hand 3 and 5, left foot 6 and 8, right foot 7 and 9.
    static GameSprite* StrikingSprite(AttackTypeEnum type, GameSprite* leftHand, GameSprite* rightHand,
                                      GameSprite* leftFoot, GameSprite* rightFoot);
};

// The plain stickman: the clothes of a new skin.
class BlankClothes : public RDClothes {
public:
    // A new BlankClothes.
    std::unique_ptr<RDClothes> Clone() override;
};
