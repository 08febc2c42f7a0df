/*
 * Turns stabs by items into wounds that drip. RagdollBeAttacked adds an emitter for the part that
 * was hit, Update steps the emitters and then the drops, and the emitters hand new drops back
 * through SpawBlood. A wound stores its fighter and a part number, not a Box2D body, so
 * GoodbyeRagdoll must cut that link when the fighter leaves.
 */
#include "world_plugins/dismemberment/RDWPBleedingEffect.h"

#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/held/RDItem.h"
#include "world_plugins/BodyParts.h"

void BloodEmiter::Update()
{
    if (life <= 0.0f)
        return;
    // Looked up every step: the fighter's body may have been swapped for another.
    RDBone* bone = ragdoll != nullptr ? ragdoll->bone : nullptr;
    b2Body* body = body_parts::Body(bone, part);
    if (body == nullptr || !body_parts::Intact(bone, part)) {
        life = -1.0f;
        return;
    }
    if (blood_drops::Drip(life, timer) && delegate != nullptr)
        delegate->SpawBlood(blood_drops::MakeDrop(body->GetPosition()));
}

RDWPBleedingEffect::RDWPBleedingEffect() : sprite(RDClothes::MakeSprite("game_images/rdworld/blood")) {}

RDWPBleedingEffect::~RDWPBleedingEffect() = default;

void RDWPBleedingEffect::RagdollBeAttacked(Ragdoll* victim, b2Body* body, float /*damage*/,
                                           b2Vec2 const& /*direction*/, HitType type, void* source)
{
    // The source is cast only once the type says it is an item.
    if (type != HIT_ITEM || source == nullptr || !static_cast<RDItem*>(source)->IsStabItem())
        return;
    const BodyTypeEnum part = body_parts::PartOf(victim != nullptr ? victim->bone : nullptr, body);
    if (part == BODY_NONE)
        return;
    // A new stab adds its own emitter, so a part stabbed twice drips from two at once.
    emiters.push_back(std::make_unique<BloodEmiter>(this, victim, part));
}

void RDWPBleedingEffect::GoodbyeRagdoll(Ragdoll* fighter)
{
    for (std::unique_ptr<BloodEmiter> const& emiter : emiters) {
        if (emiter->ragdoll == fighter) {
            // The emitter stays in the list for now, but without life its Update returns before it
            // looks at the fighter.
            emiter->life = -1.0f;
            emiter->ragdoll = nullptr;
        }
    }
}

void RDWPBleedingEffect::Update(GameContext* /*context*/)
{
    blood_drops::StepEmiters(emiters);
    blood_drops::Step(drops);
}

void RDWPBleedingEffect::Draw(GameGraphic* graphic) { blood_drops::Draw(graphic, sprite.get(), drops); }

void RDWPBleedingEffect::SpawBlood(StructBlood const& drop) { drops.push_back(drop); }
