/*
 * Assembles networked fighters for both sides of a match. The body is created and tuned first,
 * then moved into a NetRagdoll, which afterwards receives its skin and look. Hosts get fighters
 * with live physics and real values, joiners get replicas whose bodies are switched off. The
 * finished fighter belongs to the caller, and no builder here adds it to a world. The remaining
 * functions tell who still stands and write the event log's text.
 */
#include "net/modes/versus/VersusFighters.h"

#include "app/data/Setting.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDBoneDef.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/RDSkin.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/physics/PhysicWorld.h"
#include "net/transport/NetNumber.h"
#include "screens/ColorPalette.h"
#include "store/ClothesItem.h"
#include "widgets/SkinItem.h"

#include <box2d/box2d.h>
#include <memory>

namespace versus {

namespace {

constexpr float kFighterSize = 2.0f;
// Serves as endless mana and endless dying time. Neighbouring floats near 1e9 lie 64 apart, so
// taking 1 off leaves the value unchanged.
constexpr float kForever = 1e9f;

void GiveSoundWords(NetRagdoll* fighter)
{
    fighter->soundText = RD_FACTORY != nullptr ? RD_FACTORY->soundText : nullptr;
}

}  // namespace

// Without settings the look keeps SkinInfo's defaults. The colours are copied by name, so the
// differing order of settings and wire cannot swap them.
SkinInfo OwnSkinInfo(Setting const* setting)
{
    SkinInfo look;
    if (setting == nullptr)
        return look;
    look.skinType = setting->selectedSkin;
    look.bodyColor = setting->selectedBodyColor;
    look.eyeColor = setting->selectedEyeColor;
    look.faceColor = setting->selectedFaceColor;
    look.clothes = setting->selectedClothes;
    return look;
}

void DressSkin(RDSkin* skin, SkinInfo const& look)
{
    if (skin == nullptr)
        return;
    int const head = look.skinType == SKIN_TYPE_CUSTOM ? 0 : look.skinType;
    // A head type this phone does not know (another phone's newer game) keeps the face it has.
    if (std::unique_ptr<GameSprite> face = SkinItem::GetSkin(static_cast<SkinType>(head), 0))
        skin->SetFace(std::move(face), false);
    // The skin always wears something (the plain costume for 0); the skin draws it unchecked.
    int const costume = look.clothes >= 0 && look.clothes < CLOTHES_COUNT ? look.clothes : 0;
    // The number may come from another phone: -1 or CLOTHES_COUNT has become 0 by now, so the cast
    // always yields a listed costume.
    skin->clothes = ClothesItem::GetClothes(static_cast<ClothesType>(costume));
    if (COLOR_PALETTE != nullptr) {
        skin->bodyColor = COLOR_PALETTE->GetColor(look.bodyColor);
        skin->eyeColor = COLOR_PALETTE->GetColor(look.eyeColor);
        skin->faceColor = COLOR_PALETTE->GetColor(look.faceColor);
    }
}

std::unique_ptr<NetRagdoll> BuildHostFighter(PhysicWorld* physics, NetItemManager* registry, b2Vec2 position,
                                             SkinInfo const& look)
{
    std::unique_ptr<NetRagdoll> fighter = BuildPlayerFighter(physics, registry, position, physics->NextGroup(), look);
    // The tuning is read back, changed in one field and set as a whole; starting from a fresh
    // BoneTuning would lose the hit stun of 18 set by BuildPlayerFighter.
    BoneTuning tuning = fighter->bone->Tuning();
    tuning.energyRegen = 0.3f;
    fighter->bone->SetTuning(tuning);
    return fighter;
}

std::unique_ptr<NetRagdoll> BuildPlayerFighter(PhysicWorld* physics, NetItemManager* registry, b2Vec2 position,
                                               int group, SkinInfo const& look)
{
    auto body = std::make_unique<RDBone>();
    body->CreateRagdollBone(physics, position, kFighterSize, group, RDBoneDef());
    // The versus host later replaces strength, health and mana by the room's levels, so in that
    // mode only the energy and the tuning from here last.
    body->SetStrength(100.0f);
    body->ResetHealth(3000.0f);
    body->ResetEnergy(50.0f);
    body->ResetMana(kForever);
    BoneTuning tuning = body->Tuning();
    tuning.hitStun = 18.0f;
    body->SetTuning(tuning);
    auto fighter = std::make_unique<NetRagdoll>(registry);
    // The bone belongs to the fighter from here on and body is empty; later changes must go
    // through fighter->bone.
    fighter->SetBone(std::move(body));
    fighter->type = 1;
    GiveSoundWords(fighter.get());
    fighter->dyingTime = kForever;
    fighter->dyingCountdown = true;
    fighter->SetPickupItemAbility(true, true, false);
    DressSkin(fighter->SetSkin(std::make_unique<RDSkin>()), look);
    // Keeps the look as it was asked for: a custom head stays recorded here although DressSkin has
    // put on head 0.
    fighter->skinInfo = look;
    return fighter;
}

std::unique_ptr<NetRagdoll> BuildReplicaFighter(PhysicWorld* physics, NetItemManager* registry, int group, int type,
                                                b2Vec2 position, SkinInfo const& look)
{
    auto body = std::make_unique<RDBone>();
    body->CreateRagdollBone(physics, position, kFighterSize, group, RDBoneDef());
    body->SetStrength(1.0f);
    // Just above zero, so that IsStanding does not take a fresh replica for a dead one.
    body->ResetHealth(1.0f);
    body->ResetEnergy(1.0f);
    body->ResetMana(kForever);
    BoneTuning tuning = body->Tuning();
    tuning.hitStun = 1.0f;
    body->SetTuning(tuning);
    body->DisableAllAction();
    // Counts down with an unsigned index: the test comes before the decrement, so three bodies are
    // visited as 2, 1, 0 and an empty list not at all. Box2D leaves disabled bodies out of
    // simulation and contacts.
    for (size_t i = body->Bodies().size(); i-- > 0;) {
        if (body->Bodies()[i] != nullptr)
            body->Bodies()[i]->SetEnabled(false);
    }
    auto fighter = std::make_unique<NetRagdoll>(registry);
    fighter->SetBone(std::move(body));
    fighter->type = type;
    GiveSoundWords(fighter.get());
    fighter->dyingTime = kForever;
    fighter->dyingCountdown = false;
    DressSkin(fighter->SetSkin(std::make_unique<RDSkin>()), look);
    fighter->skinInfo = look;
    return fighter;
}

// The cast comes last, after the null test and the cheaper checks. Callers rely on it: once this
// returns true they static_cast to NetRagdoll.
bool IsStanding(Ragdoll* fighter)
{
    return fighter != nullptr && fighter->active && fighter->bone != nullptr && fighter->bone->Health() > 0.0f &&
           dynamic_cast<NetRagdoll*>(fighter) != nullptr;
}

std::string PoseLine(NetRagdoll* fighter)
{
    std::string out;
    NetNumber::AppendInt(out, fighter->objectId);
    // A fighter without a bone or hip is logged at 0 0, so the line keeps its four fields.
    b2Vec2 const at = fighter->bone != nullptr && fighter->bone->Hip() != nullptr ? fighter->bone->Hip()->GetPosition()
                                                                                : b2Vec2(0.0f, 0.0f);
    out += ' ';
    NetNumber::AppendFloat(out, at.x);
    out += ' ';
    NetNumber::AppendFloat(out, at.y);
    out += ' ';
    NetNumber::AppendFloat(out, fighter->bone != nullptr ? fighter->bone->Health() : 0.0f);
    return out;
}

std::string ItemLine(int32_t objectId, int32_t type, b2Vec2 position)
{
    std::string out;
    NetNumber::AppendInt(out, objectId);
    out += ' ';
    NetNumber::AppendInt(out, type);
    out += ' ';
    NetNumber::AppendFloat(out, position.x);
    out += ' ';
    NetNumber::AppendFloat(out, position.y);
    return out;
}

}  // namespace versus
