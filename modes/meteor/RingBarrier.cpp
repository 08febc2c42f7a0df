#include "modes/meteor/RingBarrier.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/ActionScheduleItem.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/SoundText.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/shared/ArcadeSupport.h"
#include "widgets/HudSupport.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

constexpr float kGrowth = 10.0f;  // the ring is this much wider as it forms and breaks

// Integer noise in -1..1. The products wrap round in 32 bits, as the noise wants.
float Hash(int32_t k)
{
    const uint32_t g = static_cast<uint32_t>(k ^ (k >> 13));
    const uint32_t v = (g * (g * g * 60493u + 19990303u) + 1376312589u) & 0x7fffffffu;
    return 1.0f - static_cast<float>(v) / 1073741824.0f;
}

}  // namespace

RingBarrier::RingBarrier(RingBarrierDelegate* owner, PhysicWorld* physics, float ringSize)
    : delegate(owner), actionManager(std::make_unique<GameActionManager>()), world(physics), size(ringSize),
      wobbleTime(10.0f + 10.0f * GameRandom())
{
    sprite = arcade::MakeSprite("game_images/rdworld/barrier");
    sprite->opacity = 0.0f;
}

RingBarrier::~RingBarrier()
{
    DestroyBody(barrierBody);
    DestroyBody(sensorBody);
}

float RingBarrier::Wobble(float t)
{
    const float n = std::floor(t);
    const float f = t - n;
    const auto k = static_cast<int32_t>(n);
    return (1.0f - f) * Hash(k) + f * Hash(k + 1);
}

void RingBarrier::DestroyBody(b2Body*& body)
{
    if (body != nullptr)
        world->world->DestroyBody(body);
    body = nullptr;
}

b2Body* RingBarrier::MakeCircle(bool sensor)
{
    RDBone* bone = target->bone;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = target->GetPosition();
    b2Body* body = world->world->CreateBody(&def);
    body->SetType(b2_staticBody);
    b2CircleShape circle;
    circle.m_radius = size * 0.45f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 0.3f;
    fixture.restitution = sensor ? 0.0f : 0.2f;
    fixture.isSensor = sensor;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = static_cast<int16>(bone != nullptr ? bone->Group() : 0);
    body->CreateFixture(&fixture);
    return body;
}

void RingBarrier::ArmCheck(float delay)
{
    actionManager->StopAction(checkTimer);
    checkTimer = actionManager->AddItem(std::make_unique<ActionScheduleItem>(delay, false), this);
}

void RingBarrier::StartBarrier(Ragdoll* fighter)
{
    target = fighter;
    CreateBarrierSensor();
    ArmCheck(kCheckDelay);
}

void RingBarrier::CreateBarrierSensor()
{
    if (target == nullptr || sensorBody != nullptr)
        return;
    sensorBody = MakeCircle(true);
}

void RingBarrier::StopBarrier()
{
    target = nullptr;
    actionManager->StopAction(checkTimer);
    actionManager->StopAction(fadeTween);
    checkTimer = 0;
    fadeTween = 0;
    DestroyBody(barrierBody);
    DestroyBody(sensorBody);
}

void RingBarrier::DidFinishAction(int id)
{
    if (id == checkTimer) {
        checkTimer = 0;
        bool occupied = false;
        if (sensorBody != nullptr) {
            for (b2ContactEdge* edge = sensorBody->GetContactList(); edge != nullptr; edge = edge->next)
                occupied = occupied || edge->contact->IsTouching();
        }
        if (occupied)
            ArmCheck(kCheckDelay);
        else
            DoCreateBarrier();
    } else if (id == fadeTween) {
        fadeTween = 0;
        DestroyBody(barrierBody);
    }
}

void RingBarrier::DoCreateBarrier()
{
    if (target == nullptr || target->bone == nullptr || !(target->bone->Health() > 0.0f) || barrierBody != nullptr)
        return;
    barrierBody = MakeCircle(false);
    sprite->position = target->GetPosition();
    hud::FitWidth(sprite.get(), size + kGrowth);
    sprite->opacity = 0.0f;
    hud::Tween(actionManager.get(), sprite->size.x, size + kGrowth, size, kFormTime, 0.0f, nullptr, hud::kEaseIn,
               hud::kFourth);
    hud::Tween(actionManager.get(), sprite->size.y, size + kGrowth, size, kFormTime, 0.0f, nullptr, hud::kEaseIn,
               hud::kFourth);
    hud::Tween(actionManager.get(), sprite->opacity, 0.0f, 1.0f, kFormTime, 0.0f, nullptr, hud::kEaseIn, hud::kFourth);
    if (delegate != nullptr)
        delegate->DidBarrier(this);
}

void RingBarrier::BreakBarrier()
{
    if (fadeTween != 0)
        return;
    hud::Tween(actionManager.get(), sprite->size.x, size, size + kGrowth, kFormTime, 0.0f, nullptr, hud::kEaseOut,
               hud::kFourth);
    hud::Tween(actionManager.get(), sprite->size.y, size, size + kGrowth, kFormTime, 0.0f, nullptr, hud::kEaseOut,
               hud::kFourth);
    fadeTween = hud::Tween(actionManager.get(), sprite->opacity, 1.0f, 0.0f, kFormTime, 0.0f, this, hud::kEaseOut,
                           hud::kFourth);
    ArmCheck(kReformDelay);
    arcade::PlaySound("ring_impact");
    if (soundText != nullptr)
        soundText->AddSoundText(SOUND_TEXT_HIT, sprite->position);
    if (delegate != nullptr)
        delegate->DidBarrierBroken(this);
}

void RingBarrier::Draw(GameGraphic* graphic)
{
    if (barrierBody == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, sprite->opacity));
    wobbleTime += arcade::FrameFactor() * 0.4f;
    const float w = Wobble(wobbleTime);
    const b2Vec2 kept = sprite->size;
    const float s = sprite->naturalSize.x > 0.0f ? kept.x / sprite->naturalSize.x : 1.0f;
    const float drawn = s + 0.03f * w / s;
    sprite->size = drawn / s * kept;
    sprite->Draw(graphic);
    sprite->size = kept;
    graphic->PopColor();
}
