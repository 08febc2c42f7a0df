/*
 * Defines the concrete costumes as rows of data plus thin classes: each constructor hands its row
 * to CostumeClothes, which does the loading, layout and drawing. The rows are constants that live
 * as long as the program, as the base class needs, since it keeps a reference to its row.
 * BexorClothes alone adds behaviour: it layers shoes over tinted feet and remembers the body
 * colour between drawing and adding an attack effect.
 */
#include "store/Costumes.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/AttackEffect.h"

namespace {

using Cloth = CostumeDef::Cloth;

// folder, hand pictures, swinging cloth
const CostumeDef kTavren{"tavren", false, Cloth::None};
// The folder name becomes part of each picture's path, so it has to match the picture folder
// exactly.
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
// A clone is built from the table row, not copied from this object, so its sprites are made anew
// and clothAngle starts at 0.
std::unique_ptr<RDClothes> TavrenClothes::Clone() { return std::make_unique<TavrenClothes>(); }
MorvaskClothes::MorvaskClothes() : CostumeClothes(kMorvask) {}
std::unique_ptr<RDClothes> MorvaskClothes::Clone() { return std::make_unique<MorvaskClothes>(); }
PlatinumClothes::PlatinumClothes() : CostumeClothes(kPlatinum) {}
std::unique_ptr<RDClothes> PlatinumClothes::Clone() { return std::make_unique<PlatinumClothes>(); }
QuellinClothes::QuellinClothes() : CostumeClothes(kQuellin) {}
std::unique_ptr<RDClothes> QuellinClothes::Clone() { return std::make_unique<QuellinClothes>(); }
PirrowClothes::PirrowClothes() : CostumeClothes(kPirrow) {}
std::unique_ptr<RDClothes> PirrowClothes::Clone() { return std::make_unique<PirrowClothes>(); }
HaldrunClothes::HaldrunClothes() : CostumeClothes(kHaldrun) {}
std::unique_ptr<RDClothes> HaldrunClothes::Clone() { return std::make_unique<HaldrunClothes>(); }
ZelmikClothes::ZelmikClothes() : CostumeClothes(kZelmik) {}
std::unique_ptr<RDClothes> ZelmikClothes::Clone() { return std::make_unique<ZelmikClothes>(); }
FlashClothes::FlashClothes() : CostumeClothes(kFlash) {}
std::unique_ptr<RDClothes> FlashClothes::Clone() { return std::make_unique<FlashClothes>(); }
IronClothes::IronClothes() : CostumeClothes(kIron) {}
std::unique_ptr<RDClothes> IronClothes::Clone() { return std::make_unique<IronClothes>(); }
SpiderClothes::SpiderClothes() : CostumeClothes(kSpider) {}
std::unique_ptr<RDClothes> SpiderClothes::Clone() { return std::make_unique<SpiderClothes>(); }
DrovinClothes::DrovinClothes() : CostumeClothes(kDrovin) {}
std::unique_ptr<RDClothes> DrovinClothes::Clone() { return std::make_unique<DrovinClothes>(); }

BexorClothes::BexorClothes() : CostumeClothes(kBexor)
{
    // The base constructor has already loaded the "feet" pictures, which here serve as the bare
    // feet under these shoes.
    leftShoe = PartSprite("shoes");
    rightShoe = PartSprite("shoes");
    if (rightShoe != nullptr)
        rightShoe->flip = FLIP_HORIZONTAL;
}

BexorClothes::~BexorClothes() = default;

std::unique_ptr<RDClothes> BexorClothes::Clone() { return std::make_unique<BexorClothes>(); }

// Null hands make a hand strike add nothing. The tint is the colour seen by the latest DrawBody,
// or white before the first one.
void BexorClothes::AddAttackEffectPart(AttackTypeEnum type, AttackEffect* trail)
{
    GameSprite* foot = StrikingSprite(type, nullptr, nullptr, leftFoot.get(), rightFoot.get());
    if (foot != nullptr && trail != nullptr)
        trail->Add(foot, GameColor(bodyColor.r, bodyColor.g, bodyColor.b, 0.5f));
}

void BexorClothes::DrawBody(GameGraphic* graphic)
{
    // Taken on entry because the base version switches to white while it draws.
    // AddAttackEffectPart gets no graphic, so it depends on this copy.
    bodyColor = graphic->color;
    CostumeClothes::DrawBody(graphic);
}

bool BexorClothes::DrawLeftFeet(GameGraphic* graphic, GameSprite* foot)
{
    // The bare foot takes the body colour the look draws in; the sandal keeps its own.
    if (TakePlaceOf(leftFoot.get(), foot))
        leftFoot->Draw(graphic);
    DrawWhiteInPlaceOf(graphic, leftShoe.get(), foot);
    // True even when a picture is missing, unlike the base version, whose result depends on
    // TakePlaceOf.
    return true;
}

// Foot and shoe both copy the place of the same look sprite, so they line up; the shoe must come
// second to cover the foot.
bool BexorClothes::DrawRightFeet(GameGraphic* graphic, GameSprite* foot)
{
    if (TakePlaceOf(rightFoot.get(), foot))
        rightFoot->Draw(graphic);
    DrawWhiteInPlaceOf(graphic, rightShoe.get(), foot);
    return true;
}
