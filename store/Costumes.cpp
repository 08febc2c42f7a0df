#include "store/Costumes.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/AttackEffect.h"

namespace {

using Cloth = CostumeDef::Cloth;

// folder, hand pictures, swinging cloth
const CostumeDef kTavren{"tavren", false, Cloth::None};
const CostumeDef kMorvask{"morvask", true, Cloth::None};
const CostumeDef kPlatinum{"platinum", true, Cloth::Pant};
const CostumeDef kQuellin{"quellin", false, Cloth::None};
const CostumeDef kBexor{"bexor", false, Cloth::Belt};
const CostumeDef kPirrow{"pirrow", false, Cloth::None};
const CostumeDef kHaldrun{"haldrun", false, Cloth::None};
const CostumeDef kZelmik{"zelmik", true, Cloth::None};
const CostumeDef kFlash{"flash", true, Cloth::None};
const CostumeDef kIron{"iron", true, Cloth::None};
const CostumeDef kSpider{"spider", true, Cloth::None};
const CostumeDef kDrovin{"drovin", true, Cloth::None};

}  // namespace

TavrenClothes::TavrenClothes() : CostumeClothes(kTavren) {}
RDClothes* TavrenClothes::Clone() { return new TavrenClothes(); }
MorvaskClothes::MorvaskClothes() : CostumeClothes(kMorvask) {}
RDClothes* MorvaskClothes::Clone() { return new MorvaskClothes(); }
PlatinumClothes::PlatinumClothes() : CostumeClothes(kPlatinum) {}
RDClothes* PlatinumClothes::Clone() { return new PlatinumClothes(); }
QuellinClothes::QuellinClothes() : CostumeClothes(kQuellin) {}
RDClothes* QuellinClothes::Clone() { return new QuellinClothes(); }
PirrowClothes::PirrowClothes() : CostumeClothes(kPirrow) {}
RDClothes* PirrowClothes::Clone() { return new PirrowClothes(); }
HaldrunClothes::HaldrunClothes() : CostumeClothes(kHaldrun) {}
RDClothes* HaldrunClothes::Clone() { return new HaldrunClothes(); }
ZelmikClothes::ZelmikClothes() : CostumeClothes(kZelmik) {}
RDClothes* ZelmikClothes::Clone() { return new ZelmikClothes(); }
FlashClothes::FlashClothes() : CostumeClothes(kFlash) {}
RDClothes* FlashClothes::Clone() { return new FlashClothes(); }
IronClothes::IronClothes() : CostumeClothes(kIron) {}
RDClothes* IronClothes::Clone() { return new IronClothes(); }
SpiderClothes::SpiderClothes() : CostumeClothes(kSpider) {}
RDClothes* SpiderClothes::Clone() { return new SpiderClothes(); }
DrovinClothes::DrovinClothes() : CostumeClothes(kDrovin) {}
RDClothes* DrovinClothes::Clone() { return new DrovinClothes(); }

BexorClothes::BexorClothes() : CostumeClothes(kBexor)
{
    leftShoe.reset(PartSprite("shoes"));
    rightShoe.reset(PartSprite("shoes"));
    if (rightShoe != nullptr)
        rightShoe->flip = FLIP_HORIZONTAL;
}

BexorClothes::~BexorClothes() = default;

RDClothes* BexorClothes::Clone() { return new BexorClothes(); }

void BexorClothes::AddAttackEffectPart(AttackTypeEnum type, AttackEffect* trail)
{
    GameSprite* foot = StrikingSprite(type, nullptr, nullptr, leftFoot.get(), rightFoot.get());
    if (foot != nullptr && trail != nullptr)
        trail->Add(foot, GameColor(bodyColor.r, bodyColor.g, bodyColor.b, 0.5f));
}

void BexorClothes::DrawBody(GameGraphic* graphic)
{
    bodyColor = graphic->color;
    CostumeClothes::DrawBody(graphic);
}

bool BexorClothes::DrawLeftFeet(GameGraphic* graphic, GameSprite* foot)
{
    // The bare foot takes the body colour the look draws in; the sandal keeps its own.
    if (TakePlaceOf(leftFoot.get(), foot))
        leftFoot->Draw(graphic);
    DrawWhiteInPlaceOf(graphic, leftShoe.get(), foot);
    return true;
}

bool BexorClothes::DrawRightFeet(GameGraphic* graphic, GameSprite* foot)
{
    if (TakePlaceOf(rightFoot.get(), foot))
        rightFoot->Draw(graphic);
    DrawWhiteInPlaceOf(graphic, rightShoe.get(), foot);
    return true;
}
