/*
 * Runs a ki ball through its charge, flight and burst. The stages are kept in the KiBall object:
 * Update reads them to decide whether the body moves, and CheckHitTarget sets the burst. The item
 * ends when its time is up or when the KiBall is no longer alive, whichever comes first.
 */
#include "items/magic/RDItemKiBall.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/held/RDItemDelegate.h"
#include "fighters/skills/MagicEffects.h"
#include "items/magic/KiBall.h"

#include <algorithm>
#include <memory>

RDItemKiBall::RDItemKiBall(PhysicWorld* physics, b2Vec2 position)
    : RDItemMagic(ITEM_KI_BALL, physics, nullptr), ball(std::make_unique<KiBall>(position, 4.0f))
{
    MakeBall(position, true);
}

RDItemKiBall::~RDItemKiBall() = default;

void RDItemKiBall::Update(GameContext* context)
{
    if (!alive || body == nullptr)
        return;
    const float ff = MagicEffects::FrameFactor(context);
    if (!HeldOrLyingUpdate(context))
        return;
    if (!cast) {
        ball->Update(body->GetPosition());
        return;
    }
    CheckHitTarget();
    // The body waits out the charge and stops for the burst. As the contacts are checked first, a
    // ball that bursts in this update no longer moves.
    if (ball->fired && ball->chargeAction == 0 && !ball->exploding)
        body->SetTransform(body->GetPosition() + (1.8f * WORLD_SPEED_RATIO * ff) * direction, body->GetAngle());
    flightLeft -= 0.9f * WORLD_SPEED_RATIO * ff;
    if (flightLeft < 30.0f)
        opacity = std::max(0.0f, flightLeft / 30.0f);
    if (flightLeft <= 0.0f || !ball->alive) {
        hitList.clear();
        cast = false;
        alive = false;
    }
    ball->Update(body->GetPosition());
}

void RDItemKiBall::CastFromHand() { StartFire(owner->bone->AttackDirection()); }

void RDItemKiBall::StartFire(b2Vec2 v)
{
    if (cast)
        return;
    CastOut();
    direction = v;
    flightLeft = flightTime;
    SetBallRadius(3.0f);
    ball->Charge();
    Play("ki_shot");
}

void RDItemKiBall::CheckHitTarget()
{
    // Contact matters only until the burst, and the first fighter found gets this extra push. The
    // blast below follows in the same update and goes by distance alone.
    if (!ball->exploding) {
        const auto touched = TouchingFighters();
        if (touched.empty())
            return;
        MagicEffects::BlastPush(touched.front().second, body->GetPosition(), direction, 150.0f);
        ball->exploding = true;
        Play("blast");
        Word(SOUND_TEXT_BURST, body->GetPosition());
        if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr) {
            float shake = 1.3f;
            GAME_CONTEXT->notification->PostNotification(NOTIFICATION_IMPACT_SHAKING, &shake);
        }
    }
    // A ball that reached a hand without a world cannot know who stands near it.
    if (delegate == nullptr || body->GetFixtureList() == nullptr)
        return;
    // The ball's own collision group stands for the caster's side; fighters of that group are
    // passed over below.
    const int casterGroup = body->GetFixtureList()->GetFilterData().groupIndex;
    const b2Vec2 at = body->GetPosition();
    for (Ragdoll* fighter : delegate->GetRagdollList()) {
        RDBone* bone = fighter != nullptr ? fighter->bone : nullptr;
        if (bone == nullptr || bone->Group() == casterGroup || bone->World() != body->GetWorld() || bone->Defending())
            continue;
        b2Vec2 e = fighter->GetPosition() - at;
        const float distance = e.Length();
        // Makes the offset a unit vector: (6, 8) at distance 10 becomes (0.6, 0.8). A fighter
        // right at the centre skips the division by zero and is still hit.
        if (distance >= 1.1920929e-7f) {
            if (!(distance < 25.0f))
                continue;
            e = (1.0f / distance) * e;
        }
        // The loop runs on every update of the burst, so a fighter who comes into range late is
        // still caught, while an earlier victim is passed over.
        if (AlreadyHit(bone) || bone->Neck() == nullptr)
            continue;
        MagicEffects::BlastPush(bone, bone->Neck()->GetPosition(), e, 250.0f);
        HitVictim(bone->Neck(), bone, e, 60.0f);
    }
}

void RDItemKiBall::Draw(GameGraphic* graphic)
{
    if (!alive || graphic == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity));
    ball->Draw(graphic);
    graphic->PopColor();
}
