#pragma once

#include "app/graphics/GameColor.h"
#include "fighters/body/RDClothes.h"

#include <memory>

// What tells one costume from another: its picture folder under
// "game_images/skin/clothes/", whether it has hand pictures, and its swinging cloth.
struct CostumeDef {
    // The swinging cloth between body and hip: none, a pant at the hip joint, or a belt set
    // a little above the hip and to the figure's right.
    enum class Cloth { None, Pant, Belt };

    char const* folder = "";
    bool hands = false;
    Cloth cloth = Cloth::None;
};

// A costume laid over the stickman limb by limb. Every frame its pictures are placed along
// the body's joints and stretched with their segments; the look draws each bare stick part and
// the costume picture over it at once. Costume hands and feet take the place of the stick
// ones. The stick segments always show under the pictures; head, face and avatar stay the
// look's.
class CostumeClothes : public RDClothes {
public:
    // Makes every sprite of `def` (not copied: the definitions are static tables).
    explicit CostumeClothes(CostumeDef const& def);
    // Frees every sprite.
    ~CostumeClothes() override;
    CostumeClothes(const CostumeClothes&) = delete;
    CostumeClothes& operator=(const CostumeClothes&) = delete;

    // The hand (costumes with hand pictures) or foot of the striking part in half-transparent
    // white; nothing for a head strike or a hand of a costume without hand pictures.
    void AddAttackEffectPart(AttackTypeEnum type, AttackEffect* trail) override;
    // Lays out every picture for this frame and swings the cloth; `offset` shifts the whole
    // costume, `scale` is the fighter's size / 10. Allocates nothing.
    void Update(RDBone* bone, b2Vec2 offset, float scale) override;

    // One segment picture each, in opaque white.
    void DrawLeftUpArm(GameGraphic* graphic) override;
    void DrawLeftLowArm(GameGraphic* graphic) override;
    void DrawRightUpArm(GameGraphic* graphic) override;
    void DrawRightLowArm(GameGraphic* graphic) override;
    void DrawLeftUpLeg(GameGraphic* graphic) override;
    void DrawLeftLowLeg(GameGraphic* graphic) override;
    void DrawRightUpLeg(GameGraphic* graphic) override;
    void DrawRightLowLeg(GameGraphic* graphic) override;
    // Body, then the cloth, then the hip, in opaque white.
    void DrawBody(GameGraphic* graphic) override;
    // With hand pictures: the costume hand where the look's hand is, in opaque white, and
    // true. Without: false, so the stick hand shows.
    bool DrawLeftHand(GameGraphic* graphic, GameSprite* hand) override;
    bool DrawRightHand(GameGraphic* graphic, GameSprite* hand) override;
    // The costume foot where the look's foot is, in opaque white; true.
    bool DrawLeftFeet(GameGraphic* graphic, GameSprite* foot) override;
    bool DrawRightFeet(GameGraphic* graphic, GameSprite* foot) override;

    CostumeDef const& def;
    // All owned. The right-side segments are mirrored copies of the left ones.
    std::unique_ptr<GameSprite> body;
    std::unique_ptr<GameSprite> hip;
    std::unique_ptr<GameSprite> cloth;  // pant or belt; null without
    std::unique_ptr<GameSprite> leftUpperArm;
    std::unique_ptr<GameSprite> leftLowerArm;
    std::unique_ptr<GameSprite> rightUpperArm;
    std::unique_ptr<GameSprite> rightLowerArm;
    std::unique_ptr<GameSprite> leftUpperLeg;
    std::unique_ptr<GameSprite> leftLowerLeg;
    std::unique_ptr<GameSprite> rightUpperLeg;
    std::unique_ptr<GameSprite> rightLowerLeg;
    std::unique_ptr<GameSprite> leftHand;  // null without hand pictures
    std::unique_ptr<GameSprite> rightHand;
    std::unique_ptr<GameSprite> leftFoot;
    std::unique_ptr<GameSprite> rightFoot;
    // Radians; carried from frame to frame, 0 on a new costume.
    float clothAngle = 0.0f;

protected:
    // A sprite of "game_images/skin/clothes/<folder>/<part>".
    std::unique_ptr<GameSprite> PartSprite(char const* part) const;
    // `own` takes the place, turn, size and mirroring of the look's `skinSprite`; false when
    // either is missing.
    static bool TakePlaceOf(GameSprite* own, GameSprite* skinSprite);
    // The same, then `own` is drawn in opaque white.
    static bool DrawWhiteInPlaceOf(GameGraphic* graphic, GameSprite* own, GameSprite* skinSprite);
    // Draws `sprite` in opaque white, the current colour kept.
    static void DrawWhite(GameGraphic* graphic, GameSprite* sprite);

private:
    void SwingCloth(b2Vec2 up);
};
