#pragma once

#include "app/graphics/GameColor.h"
#include "fighters/body/RDClothes.h"

#include <memory>

// A look made of a folder of part pictures ("<folder>/head", "/body", "/upper_arm", ...),
// each laid between two joints of the body and stretched with the limb. It covers every
// limb: no plain bar or joint point is drawn under it. A missing right-side picture is the
// left one mirrored.
class CoverClothes : public RDClothes {
public:
    char folder[256] = {};
    std::unique_ptr<GameSprite> headSprite;
    std::unique_ptr<GameSprite> eyeSprite;  // frame 0 alive, 1 dead
    std::unique_ptr<GameSprite> leftHand;
    std::unique_ptr<GameSprite> rightHand;
    std::unique_ptr<GameSprite> leftFoot;
    std::unique_ptr<GameSprite> rightFoot;
    std::unique_ptr<GameSprite> body;
    std::unique_ptr<GameSprite> hip;
    std::unique_ptr<GameSprite> leftUpperArm;
    std::unique_ptr<GameSprite> leftLowerArm;
    std::unique_ptr<GameSprite> rightUpperArm;
    std::unique_ptr<GameSprite> rightLowerArm;
    std::unique_ptr<GameSprite> leftUpperLeg;
    std::unique_ptr<GameSprite> leftLowerLeg;
    std::unique_ptr<GameSprite> rightUpperLeg;
    std::unique_ptr<GameSprite> rightLowerLeg;
    float headScale = 1.28f;
    GameColor eyeColor;

    // Builds every sprite from the pictures of `folder` (at most 255 characters kept).
    explicit CoverClothes(char const* folder);
    ~CoverClothes() override;
    CoverClothes(const CoverClothes&) = delete;
    CoverClothes& operator=(const CoverClothes&) = delete;

    // A new CoverClothes of the same folder.
    std::unique_ptr<RDClothes> Clone() override;
    // Trail of the striking hand or foot in half-transparent black.
    void AddAttackEffectPart(AttackTypeEnum type, AttackEffect* trail) override;
    // Lays every part picture between its joints, stretched with the limb.
    void Update(RDBone* bone, b2Vec2 offset, float scale) override;

    // Every limb is covered.
    bool IsCoverLeftUpArm() override;
    bool IsCoverLeftLowArm() override;
    bool IsCoverRightUpArm() override;
    bool IsCoverRightLowArm() override;
    bool IsCoverLeftUpLeg() override;
    bool IsCoverLeftLowLeg() override;
    bool IsCoverRightUpLeg() override;
    bool IsCoverRightLowLeg() override;
    bool IsCoverBody() override;

    // The limb's picture in black; the body also draws the hip.
    void DrawLeftUpArm(GameGraphic* graphic) override;
    void DrawLeftLowArm(GameGraphic* graphic) override;
    void DrawRightUpArm(GameGraphic* graphic) override;
    void DrawRightLowArm(GameGraphic* graphic) override;
    void DrawLeftUpLeg(GameGraphic* graphic) override;
    void DrawLeftLowLeg(GameGraphic* graphic) override;
    void DrawRightUpLeg(GameGraphic* graphic) override;
    void DrawRightLowLeg(GameGraphic* graphic) override;
    void DrawBody(GameGraphic* graphic) override;

    // The head in white with the eyes in eyeColor, where the skin's head sprite is.
    bool DrawHead(GameGraphic* graphic, GameSprite* head) override;
    // The hand or foot picture in black, where the skin's sprite is.
    bool DrawLeftHand(GameGraphic* graphic, GameSprite* hand) override;
    bool DrawRightHand(GameGraphic* graphic, GameSprite* hand) override;
    bool DrawLeftFeet(GameGraphic* graphic, GameSprite* foot) override;
    bool DrawRightFeet(GameGraphic* graphic, GameSprite* foot) override;
    // The head and eyes at `position`, scaled by headScale x scale.
    bool DrawAvartar(GameGraphic* graphic, float scale, b2Vec2 const& position, bool upright) override;

private:
    std::unique_ptr<GameSprite> PartSprite(char const* part) const;
    std::unique_ptr<GameSprite> RightSprite(char const* part, GameSprite* left) const;
    static void DrawBlack(GameGraphic* graphic, GameSprite* sprite);
    static bool DrawInPlaceOf(GameGraphic* graphic, GameSprite* own, GameSprite* skinSprite);
};
