/*
 * Keeps the blood of severed pieces: emitters count down and send drops back through SpawBlood
 * into one list, which is then stepped and drawn here. Since the effect holds the drops, they go
 * on after their emitter is deleted.
 */
#include "world_plugins/RDBrokenBleedingEffect.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameSprite.h"
#include "fighters/FrameClock.h"
#include "fighters/RDClothes.h"

#include <box2d/box2d.h>

void RDBrokenBloodEmiter::Update()
{
    if (life <= 0.0f)
        return;
    const float dt = FrameClock::FrameFactor() * WORLD_SPEED_RATIO;
    life -= dt;
    timer -= dt;
    if (timer > 0.0f)
        return;
    if (delegate != nullptr && body != nullptr)
        delegate->SpawBlood(blood_drops::MakeDrop(body->GetPosition()));
    timer = blood_drops::NextDripTime();
}

RDBrokenBleedingEffect::RDBrokenBleedingEffect() : sprite(RDClothes::MakeSprite("game_images/rdworld/blood")) {}

// The raw pointers in the list are owned here.
RDBrokenBleedingEffect::~RDBrokenBleedingEffect()
{
    for (RDBrokenBloodEmiter* emiter : emiters)
        delete emiter;
    delete sprite;
}

void RDBrokenBleedingEffect::SpawBlood(StructBlood const& drop) { drops.push_back(drop); }

void RDBrokenBleedingEffect::Update()
{
    // Backwards, so that erasing entry i does not shift the ones still to be visited.
    for (size_t i = emiters.size(); i-- > 0;) {
        emiters[i]->Update();
        if (emiters[i]->life <= 0.0f) {
            delete emiters[i];
            emiters.erase(emiters.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    blood_drops::Step(drops);
}

void RDBrokenBleedingEffect::Draw(GameGraphic* graphic) { blood_drops::Draw(graphic, sprite, drops); }
