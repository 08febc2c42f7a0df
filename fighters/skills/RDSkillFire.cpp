/*
 * Runs the fire skill on two separate paths. Update applies the inherited strike rules, while Draw
 * moves the flames and paints them, so the aura advances only when it is drawn. StartSkill and
 * StopSkill switch both, but each path then ends in its own way: the aura fades by itself and
 * tint.a limits the strike rules.
 */
#include "fighters/skills/RDSkillFire.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/body/RDBone.h"
#include "fighters/held/RDItem.h"
#include "fighters/held/RDItemCreator.h"
#include "fighters/skills/FireAura.h"
#include "fighters/skills/MagicEffects.h"

RDSkillFire::RDSkillFire(PhysicWorld* physics, bool onlyAura)
    : RDSkillElement(SKILL_FIRE, 60.0f, HIT_FIRE, physics, onlyAura), aura(std::make_unique<FireAura>())
{
    // Copied once, so a later change to tint does not reach the flames.
    aura->colour[0] = tint.r;
    aura->colour[1] = tint.g;
    aura->colour[2] = tint.b;
}

// Defined here, where FireAura is a complete type, as its unique_ptr needs for deletion.
RDSkillFire::~RDSkillFire() = default;

void RDSkillFire::StartSkill()
{
    if (active)
        return;
    active = true;
    RDBone* bone = Bone();
    aura->Start(bone != nullptr && bone->Hip() != nullptr ? bone->Hip()->GetPosition() : b2Vec2(0.0f, 0.0f));
}

void RDSkillFire::StopSkill()
{
    if (!active)
        return;
    active = false;
    aura->active = false;
}

void RDSkillFire::Update(GameContext* context)
{
    if (!active) {
        // The gate is never restored: only the first stop leaves a tail of strike rules.
        if (tint.a <= 0.0f)
            return;
        // At a frame factor of 1, an alpha of 1 lasts about 20 updates.
        tint.a -= MagicEffects::FrameFactor(context) * 0.05f;
    }
    HandleStrikes();
}

std::unique_ptr<RDItem> RDSkillFire::MakeStrikeItem()
{
    return RDItemCreator::BuildItemClass(ITEM_FIRE, physicWorld, b2Vec2(0.0f, 0.0f));
}

void RDSkillFire::UpdateAura()
{
    RDBone* bone = Bone();
    if (bone == nullptr || bone->Hip() == nullptr)
        return;
    auto at = [](b2Body* b) { return b != nullptr ? b->GetPosition() : b2Vec2(0.0f, 0.0f); };
    const b2Vec2 hip = at(bone->Hip());
    const b2Vec2 neck = at(bone->Neck());
    // Head and feet are joined to the hip and both hands to the neck. A missing part counts as the
    // origin, so the list keeps its five segments.
    const std::vector<std::vector<b2Vec2>> segments = {{at(bone->Head()), hip},
                                                       {neck, at(bone->LeftHand())},
                                                       {neck, at(bone->RightHand())},
                                                       {hip, at(bone->LeftFoot())},
                                                       {hip, at(bone->RightFoot())}};
    aura->Update(hip, segments);
}

void RDSkillFire::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    graphic->PushColor();
    // Set before the aura draws, because the aura multiplies its flames' alpha by the incoming
    // one.
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.5f));
    UpdateAura();
    aura->Draw(graphic);
    graphic->PopColor();
}
