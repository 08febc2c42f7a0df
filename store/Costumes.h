#pragma once

#include "store/CostumeClothes.h"

#include <memory>

// The twelve costumes, by clothes type. They differ only in their pictures, their hands and
// their cloth (see the CostumeDef rows in Costumes.cpp); each Clone starts afresh, its cloth upright.
// Type 1.
class TavrenClothes : public CostumeClothes {
public:
    TavrenClothes();
    std::unique_ptr<RDClothes> Clone() override;
};

// Type 2.
class MorvaskClothes : public CostumeClothes {
public:
    MorvaskClothes();
    std::unique_ptr<RDClothes> Clone() override;
};

// Type 3.
class PlatinumClothes : public CostumeClothes {
public:
    PlatinumClothes();
    std::unique_ptr<RDClothes> Clone() override;
};

// Type 5: a swinging belt, and shoes over bare feet drawn in the fighter's
// body colour, which it records at every DrawBody.
class BexorClothes : public CostumeClothes {
public:
    BexorClothes();
    ~BexorClothes() override;

    std::unique_ptr<RDClothes> Clone() override;
    // The bare foot of a kicking part, tinted with the recorded colour at half alpha.
    void AddAttackEffectPart(AttackTypeEnum type, AttackEffect* trail) override;
    // Records the current colour (the body colour), then draws as every costume does.
    void DrawBody(GameGraphic* graphic) override;
    // The bare foot in the current colour, then the shoe over it in opaque white; true.
    bool DrawLeftFeet(GameGraphic* graphic, GameSprite* foot) override;
    bool DrawRightFeet(GameGraphic* graphic, GameSprite* foot) override;

    std::unique_ptr<GameSprite> leftShoe;
    std::unique_ptr<GameSprite> rightShoe;
    GameColor bodyColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// Type 4.
class QuellinClothes : public CostumeClothes {
public:
    QuellinClothes();
    std::unique_ptr<RDClothes> Clone() override;
};

// Type 6.
class PirrowClothes : public CostumeClothes {
public:
    PirrowClothes();
    std::unique_ptr<RDClothes> Clone() override;
};

// Type 7.
class HaldrunClothes : public CostumeClothes {
public:
    HaldrunClothes();
    std::unique_ptr<RDClothes> Clone() override;
};

// Type 8.
class ZelmikClothes : public CostumeClothes {
public:
    ZelmikClothes();
    std::unique_ptr<RDClothes> Clone() override;
};

// Type 9.
class FlashClothes : public CostumeClothes {
public:
    FlashClothes();
    std::unique_ptr<RDClothes> Clone() override;
};

// Type 10.
class IronClothes : public CostumeClothes {
public:
    IronClothes();
    std::unique_ptr<RDClothes> Clone() override;
};

// Type 11.
class SpiderClothes : public CostumeClothes {
public:
    SpiderClothes();
    std::unique_ptr<RDClothes> Clone() override;
};

// Type 12.
class DrovinClothes : public CostumeClothes {
public:
    DrovinClothes();
    std::unique_ptr<RDClothes> Clone() override;
};
