/*
 * Draws two flickering arcs over the fighter and applies the inherited strike rules. StartSkill
 * collects seven body parts, UpdateAuraLightningPoint chooses which six the arcs join, and
 * DrawAura reads both. Update renews that choice while the skill is on; after a stop it lowers
 * tint.a, which dims the arcs and also ends the strike rules.
 */
#include "fighters/skills/RDSkillLightning.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDClothes.h"
#include "fighters/held/RDItem.h"
#include "fighters/held/RDItemCreator.h"
#include "fighters/skills/MagicEffects.h"

#include <cstdlib>
#include <utility>

RDSkillLightning::RDSkillLightning(PhysicWorld* physics, bool onlyAura)
    : RDSkillElement(SKILL_LIGHTNING, 90.0f, HIT_LIGHTNING, physics, onlyAura),
      sprite(RDClothes::MakeSprite("game_images/rdworld/lightning_aura"))
{
}

RDSkillLightning::~RDSkillLightning() = default;

void RDSkillLightning::StartSkill()
{
    if (active)
        return;
    refreshTimer = 0.0f;
    active = true;
    // Refilled at each start, so each stop is followed by a full fade.
    tint.a = 1.0f;
    auraParts.clear();
    if (RDBone* bone = Bone()) {
        // The order must match the indices in arcOrder. These are plain pointers kept until the
        // next start, so the bodies have to outlive their use in DrawAura.
        auraParts = {bone->Head(), bone->LeftHand(), bone->Neck(), bone->RightHand(), bone->Hip(), bone->LeftFoot(), bone->RightFoot()};
    }
    UpdateAuraLightningPoint();
}

void RDSkillLightning::StopSkill() { active = false; }

void RDSkillLightning::Update(GameContext* context)
{
    const float ff = MagicEffects::FrameFactor(context);
    if (!active) {
        if (tint.a <= 0.0f)
            return;
        tint.a -= ff * 0.05f;
        // Checked again after the loss, so the update that reaches 0 no longer handles strikes.
        if (tint.a <= 0.0f)
            return;
    } else if (refreshTimer <= 0.0f) {
        // At a frame factor of 1 the choice changes every 31 updates: one sets the timer and 30
        // count it down.
        refreshTimer = 30.0f;
        UpdateAuraLightningPoint();
    } else {
        refreshTimer -= ff;
    }
    HandleStrikes();
}

std::unique_ptr<RDItem> RDSkillLightning::MakeStrikeItem()
{
    return RDItemCreator::BuildItemClass(ITEM_LIGHTNING, physicWorld, b2Vec2(0.0f, 0.0f));
}

void RDSkillLightning::UpdateAuraLightningPoint()
{
    int32_t order[7] = {0, 1, 2, 3, 4, 5, 6};
    // A shuffle by swaps, so no part is chosen twice. The order 4, 0, 6, 2, 1, 5, 3 gives the arcs
    // hip, head, right foot and neck, left hand, left foot, leaving out the right hand.
    for (int i = 6; i > 0; --i)
        std::swap(order[i], order[std::rand() % (i + 1)]);
    for (int i = 0; i < 6; ++i)
        arcOrder[i] = order[i];
}

void RDSkillLightning::Draw(GameGraphic* graphic)
{
    if ((!active && tint.a <= 0.0f) || graphic == nullptr)
        return;
    graphic->PushColor();
    DrawAura(graphic);
    graphic->PopColor();
}

void RDSkillLightning::DrawAura(GameGraphic* graphic)
{
    if (sprite == nullptr || auraParts.size() < 7)
        return;
    // DrawSegment sets only the width, so the arc's thickness has to be set here.
    sprite->size.y = 5.0f;
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, tint.a * 0.8f));
    const float r = MagicEffects::FrameFactor() * (WORLD_SPEED_RATIO * 0.3f + 0.2f);
    for (int arc = 0; arc < 2; ++arc) {
        b2Vec2 points[3];
        for (int i = 0; i < 3; ++i) {
            b2Body* part = auraParts[static_cast<size_t>(arcOrder[arc * 3 + i])];
            // New offsets on each draw make the arcs flicker between refreshes. The middle point
            // is moved once and used by both segments, so they stay joined.
            points[i] = MagicEffects::Jitter(part != nullptr ? part->GetPosition() : b2Vec2(0.0f, 0.0f), r);
        }
        MagicEffects::DrawSegment(graphic, sprite.get(), points[0], points[1]);
        MagicEffects::DrawSegment(graphic, sprite.get(), points[1], points[2]);
    }
}
