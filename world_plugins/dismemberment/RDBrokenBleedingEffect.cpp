/*
 * Feeds and steps the blood of severed pieces: an update first lets the emitters push new drops
 * through SpawBlood, then steps the whole list, new drops included.
 */
#include "world_plugins/dismemberment/RDBrokenBleedingEffect.h"

#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"

#include <box2d/box2d.h>

void RDBrokenBloodEmiter::Update()
{
    // A spent emitter returns before its body pointer is used, as that body may be gone by then.
    if (life <= 0.0f || body == nullptr)
        return;
    const b2Vec2 at = body->GetPosition();
    if (blood_drops::Drip(life, timer) && delegate != nullptr)
        delegate->SpawBlood(blood_drops::MakeDrop(at));
}

RDBrokenBleedingEffect::RDBrokenBleedingEffect() : sprite(RDClothes::MakeSprite("game_images/rdworld/blood")) {}

RDBrokenBleedingEffect::~RDBrokenBleedingEffect() = default;

void RDBrokenBleedingEffect::SpawBlood(StructBlood const& drop) { drops.push_back(drop); }

void RDBrokenBleedingEffect::Update()
{
    blood_drops::StepEmiters(emiters);
    blood_drops::Step(drops);
}

void RDBrokenBleedingEffect::Draw(GameGraphic* graphic) { blood_drops::Draw(graphic, sprite.get(), drops); }
