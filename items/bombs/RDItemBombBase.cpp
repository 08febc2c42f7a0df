/*
 * Takes a bomb from lying on the ground through being held and thrown to its burst and end. Update
 * drives it all: it moves or fades the bomb, throws it when the hand strikes, checks for hits, and
 * then lets either the flight or the burst run out. CheckHitTarget sends contact bombs to
 * ContactHits and the others to AreaHits, with GoOff starting the burst once. The thrown and burst
 * flags select the stage, and the hit list, shared by both hit methods, keeps a fighter from being
 * hit twice.
 */
#include "items/bombs/RDItemBombBase.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/SoundText.h"
#include "fighters/held/RDItemDelegate.h"
#include "fighters/physics/PhysicWorld.h"
#include "items/ItemStrike.h"
#include "items/RDExploreEffect.h"
#include "items/bombs/FrozenEffect.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// clang-format off
const BombKind kBombs[] = {
//   type              image          draw  colour                             gravity  burstSound   burst                    shake  push    painMin  fadeA  fadeB  timerA  timerB  ringColour
    {ITEM_BOMB,        "bomb",        3.0f, GameColor(0.0f, 0.0f, 0.0f, 1.0f), 0.0085f, "explosion", BombKind::BURST_CONTACT, 0.0f,  200.0f, 60.0f,   0.15f, 0.05f, 0.0f,   0.0f,   GameColor(0.0f, 0.0f, 0.0f, 0.0f)},
    {ITEM_BOMB_BLASH,  "bomb_blash",  2.8f, GameColor(0.0f, 0.0f, 0.0f, 1.0f), 0.004f,  "blast",     BombKind::BURST_BLAST,   1.8f,  300.0f, 60.0f,   0.1f,  0.1f,  0.05f,  0.04f,  GameColor(1.0f, 0.0f, 0.0f, 0.4f)},
    {ITEM_BOMB_FROZEN, "bomb_frozen", 2.8f, GameColor(1.0f, 1.0f, 1.0f, 1.0f), 0.004f,  "frozen",    BombKind::BURST_FREEZE,  0.0f,  0.0f,   30.0f,   0.1f,  0.1f,  0.025f, 0.02f,  GameColor(0.0f, 1.0f, 1.0f, 0.6f)},
};
// clang-format on

}  // namespace

// Returns a reference into the static table, so bombs can keep it for their whole life.
BombKind const& BombKind::Of(RDItemTypeEnum type)
{
    for (BombKind const& row : kBombs) {
        if (row.type == type)
            return row;
    }
    return kBombs[0];
}

RDItemBombBase::RDItemBombBase(BombKind const& bombKind, PhysicWorld* physics, b2Vec2 const& position)
    : RDItemCommon(bombKind.type, physics, bombKind.image), kind(bombKind)
{
    painMinimum = kind.painMinimum;
    tint = kind.colour;
    drawSize.Set(kind.drawSize, kind.drawSize);
    // The kind decides which effects exist, and GoOff and Draw later test only these pointers. A
    // freezing bomb gets both the ring and the frost; a contact bomb gets neither.
    if (kind.burst == BombKind::BURST_CONTACT)
        explosion = std::make_unique<RDExploreEffect>();
    else
        ringSprite = RDClothes::MakeSprite("game_images/rdworld/smack");
    if (kind.burst == BombKind::BURST_FREEZE)
        frost = std::make_unique<FrozenEffect>();
    // Without a world the bomb has no body, which is why the methods below test for one before
    // using it.
    if (physics == nullptr)
        return;
    SetLyingBody(ItemStrike::MakeBall(physics, position, 1.0f));
    lastPosition = position;
}

RDItemBombBase::~RDItemBombBase() = default;

bool RDItemBombBase::IsThrowItem() { return true; }
// The offset grows with the square of the distance: for the contact bomb, 20 units give 0.0085 x
// 400 = 3.4.
float RDItemBombBase::GetGravityOffset(float distance) { return kind.gravityOffset * distance * distance; }
float RDItemBombBase::GetFiringSpeed() { return kFiringSpeed; }

bool RDItemBombBase::Respaw()
{
    Toss();
    return true;
}

bool RDItemBombBase::IsUsable() { return owner == nullptr && !thrown; }

void RDItemBombBase::SetOwner(Ragdoll* fighter) { ItemStrike::TakeKeepingFlight(this, fighter); }

void RDItemBombBase::RespawUpdate() { ItemStrike::StandAgain(this); }

void RDItemBombBase::Update(GameContext* context)
{
    if (!alive)
        return;
    const float ff = ItemStrike::FrameFactor(context);
    RespawUpdate();
    if (owner != nullptr || thrown) {
        // The picture fades only after the burst. With a speed ratio and frame factor of 1, the
        // contact bomb loses 0.2 a frame and is gone in about five frames.
        if (!burst)
            opacity = 1.0f;
        else
            opacity -= ff * (kind.fadeA * WORLD_SPEED_RATIO + kind.fadeB);
        if (owner != nullptr && !thrown) {
            b2Body* hand = HandBody();
            // Only the position follows the hand; the bomb keeps its own angle.
            if (hand != nullptr && body != nullptr)
                body->SetTransform(hand->GetPosition(), body->GetAngle());
            if (ItemStrike::ThrowReady(this))
                Throw();
        }
    } else {
        UnownedUpdate(context);
        if (!alive)
            return;
    }
    // This must come before lastPosition is updated: ContactHits takes the push direction from the
    // previous frame's position to the present one, and the two would coincide if the order were
    // swapped. It keeps running after the burst, because thrown is never cleared.
    if (thrown)
        CheckHitTarget();
    // Held frames count too: a bomb thrown point-blank goes off in the frame of the throw, and
    // its push then follows the hand, not the spot where the bomb once lay.
    if (!burst && body != nullptr)
        lastPosition = body->GetPosition();
    // A flight that runs out ends the bomb without GoOff, so there is no sound, effect or damage.
    if (thrown && !burst) {
        if (ItemStrike::FlightOver(body, world, flightTime, ff * WORLD_SPEED_RATIO))
            alive = false;
        return;
    }
    if (!burst)
        return;
    if (kind.burst == BombKind::BURST_CONTACT) {
        if (explosion != nullptr)
            explosion->Update();
        // Without its smoke the bomb ends once its own picture has faded.
        if (explosion != nullptr ? !explosion->active : opacity <= 0.0f)
            alive = false;
        return;
    }
    if (frost != nullptr)
        frost->Update();
    // The ring timer runs down first, and the bomb then waits for any frost to finish. With a
    // speed ratio and frame factor of 1 the blast bomb loses 0.09 a frame, reaches 0 in the
    // twelfth frame and dies in the thirteenth.
    if (burstTimer > 0.0f) {
        burstTimer = std::max(0.0f, burstTimer - ff * (kind.timerA * WORLD_SPEED_RATIO + kind.timerB));
    } else if (frost == nullptr || !frost->active) {
        alive = false;
    }
}

// Needs an owner with a bone; Update calls it only while the bomb is held.
void RDItemBombBase::Throw()
{
    thrown = true;
    // Fetched before the bomb leaves the hand, because the attack direction is still needed
    // afterwards.
    RDBone* holder = owner->bone;
    ItemStrike::LeaveHand(this);
    if (body == nullptr)
        return;
    if (body->GetType() != b2_staticBody)
        body->SetLinearVelocity(kFiringSpeed * holder->AttackDirection());
    body->SetAngularVelocity(ItemStrike::Uniform(-5.0f, 5.0f));
    body->SetAwake(true);
    if (soundText != nullptr)
        soundText->AddSoundText(SOUND_TEXT_THROW, body->GetPosition());
}

// Starts the burst. Callers must have a body and must not call it again once burst is set, or the
// particles would be seeded a second time.
void RDItemBombBase::GoOff()
{
    burst = true;
    if (soundManager != nullptr)
        soundManager->PlaySound(kind.burstSound, 1.0f, false);
    if (soundText != nullptr)
        soundText->AddSoundText(SOUND_TEXT_BURST, body->GetPosition());
    if (explosion != nullptr) {
        explosion->active = true;
        explosion->centre = body->GetPosition();
        explosion->InitParticles(1.0f);
    }
    if (frost != nullptr) {
        frost->active = true;
        frost->centre = body->GetPosition();
        frost->InitParticles();
    }
    // It stays where it went off.
    body->SetGravityScale(0.0f);
    body->SetLinearVelocity(b2Vec2_zero);
    body->SetAngularVelocity(0.0f);
    // Box2D stops refreshing contacts between sleeping bodies, and ContactHits goes on reading the
    // contact list while the smoke lasts.
    body->SetSleepingAllowed(false);
    body->SetAwake(true);
    if (kind.shake > 0.0f && GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr) {
        // The receiver gets the address of a local variable, so the value is valid only during the
        // call.
        float strength = kind.shake;
        GAME_CONTEXT->notification->PostNotification(NOTIFICATION_IMPACT_SHAKING, &strength);
    }
}

void RDItemBombBase::CheckHitTarget()
{
    if (body == nullptr)
        return;
    if (kind.burst == BombKind::BURST_CONTACT) {
        ContactHits();
        return;
    }
    if (!burst) {
        const b2Vec2 velocity = body->GetLinearVelocity();
        // One stopping contact is enough to set off an area bomb, whatever it touched; who gets
        // hurt is decided by distance in AreaHits.
        for (b2ContactEdge* ce = body->GetContactList(); ce != nullptr; ce = ce->next) {
            if (ItemStrike::Stops(ce->contact, velocity)) {
                GoOff();
                break;
            }
        }
        // The reach is swept from the frame of the burst on.
        if (!burst)
            return;
    }
    AreaHits();
}

void RDItemBombBase::ContactHits()
{
    // Read before any hit is dealt, so that all contacts of this call are judged by the same
    // velocity.
    const b2Vec2 velocity = body->GetLinearVelocity();
    // Collected first: a hit reaction may change the contact lists.
    std::vector<b2Body*> touched;
    for (b2ContactEdge* ce = body->GetContactList(); ce != nullptr; ce = ce->next) {
        if (!ItemStrike::Stops(ce->contact, velocity))
            continue;
        touched.push_back(ce->other);
        // Before the burst only the first contact counts; the bomb then stops there.
        if (!burst)
            break;
    }
    // GoOff follows the hits and needs only a contact, not a victim, so bare ground sets the bomb
    // off too. The saved flag keeps contacts made during the burst from starting it again.
    const bool wasBurst = burst;
    for (b2Body* other : touched) {
        RDBone* victim = RDBone::FromBody(other);
        if (victim != nullptr && std::find(hitList.begin(), hitList.end(), victim) == hitList.end()) {
            const b2Vec2 dir = ItemStrike::Unit(body->GetPosition() - lastPosition);
            ItemStrike::Push(victim, body->GetPosition(), dir, kind.pushStrength);
            ItemStrike::Hit(this, victim, other, power, throwerStrength, painMinimum, dir);
            hitList.push_back(victim);
        }
    }
    if (!wasBurst && !touched.empty())
        GoOff();
}

// Runs in every frame of the burst, so a fighter who comes within reach late is still hit, but
// only once.
void RDItemBombBase::AreaHits()
{
    // Without a world there is nobody to reach.
    if (delegate == nullptr)
        return;
    b2Fixture* first = body->GetFixtureList();
    // The bomb's own collision group stands for its side, and fighters of the same group are
    // spared.
    const int side = first != nullptr ? first->GetFilterData().groupIndex : 0;
    const b2Vec2 at = body->GetPosition();
    for (Ragdoll* fighter : delegate->GetRagdollList()) {
        RDBone* b = fighter != nullptr ? fighter->bone : nullptr;
        if (b == nullptr || b->Neck() == nullptr || b->Group() == side || b->World() != body->GetWorld())
            continue;
        const b2Vec2 d = fighter->GetPosition() - at;
        // A defending fighter is skipped without being noted in the hit list, so dropping the
        // guard before the burst ends still lets the bomb hit.
        if (b->Defending())
            continue;
        float dist = d.Length();
        b2Vec2 dir = d;
        // Avoids dividing by a length of almost zero when the fighter stands on the bomb.
        // Otherwise d = (3, -4) gives distance 5 and direction (0.6, -0.8), which for an anchored
        // fighter is then rebuilt from (0.6, 0.05).
        if (dist < 1.1920929e-7f)
            dist = 0.0f;
        else
            dir = (1.0f / dist) * d;
        // A fighter standing below is pushed sideways and a little up, not into the ground.
        if (dir.y < 0.0f && b->IsAnchored())
            dir = ItemStrike::Unit(b2Vec2(dir.x, 0.05f));
        // The limit is exclusive: a fighter at exactly 25 units is out of reach.
        if (dist >= kReach || std::find(hitList.begin(), hitList.end(), b) != hitList.end())
            continue;
        if (kind.burst == BombKind::BURST_BLAST) {
            ItemStrike::Push(b, b->Neck()->GetPosition(), dir, kind.pushStrength);
            ItemStrike::Hit(this, b, b->Neck(), power, throwerStrength, painMinimum, dir);
        } else {
            // The freezing hit passes a zero direction and has no push, unlike the blast, which
            // acts on the neck.
            ItemStrike::Hit(this, b, b->Hip(), power, throwerStrength, painMinimum, b2Vec2_zero);
            b->Freeze(150.0f);
        }
        hitList.push_back(b);
    }
}

void RDItemBombBase::Draw(GameGraphic* graphic)
{
    if (!alive || body == nullptr)
        return;
    graphic->PushColor();
    const b2Vec2 at = body->GetPosition();
    if (burst) {
        if (explosion != nullptr)
            explosion->Draw(graphic);
        if (ringSprite != nullptr) {
            // The ring grows as it fades: at timer 1 its side is 0, at 0.5 it is 25 with half the
            // alpha, and at 0 it would be 50 but fully transparent.
            const float side = (1.0f - burstTimer) * 50.0f;
            graphic->SetColor(GameColor(kind.ringColour.r, kind.ringColour.g, kind.ringColour.b,
                                        kind.ringColour.a * burstTimer));
            ringSprite->size.Set(side, side);
            ringSprite->position = at;
            ringSprite->angle = 0.0f;
            ringSprite->Draw(graphic);
        }
        if (frost != nullptr)
            frost->Draw(graphic);
    }
    // Drawn after the effects, so the fading bomb lies on top of them. Opacity can fall below 0
    // during the burst, and this test then hides the picture.
    if (opacity > 0.0f && sprite != nullptr) {
        graphic->SetColor(GameColor(tint.r, tint.g, tint.b, opacity));
        sprite->size = drawSize;
        sprite->position = at;
        sprite->angle = body->GetAngle();
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}
