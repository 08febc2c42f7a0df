/*
 * Holds the table of guns and runs the aiming and firing they share. A gun picks its row at
 * construction and scales the row's fractions to its drawn size. While held, Update either rests
 * the gun on the hand or, when that hand attacks, turns it toward the attack direction and then
 * fires once. Both poses go through HandPose, which also sets the flip that StartFire reads to
 * place the muzzle. The aim leaves its angle in aimAngleOffset, and the rest pose carries on from
 * there.
 */
#include "items/guns/RDItemGunBase.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameUtility.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/RagdollDelegate.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "items/ItemStrike.h"
#include "items/guns/RDItemGunBullet.h"
#include "items/guns/RDItemModernGunBullet.h"
#include "items/guns/RDItemSniperBullet.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {

// Gives the bullet constructors one plain function signature, so that a table row can hold a
// pointer to the right one.
template <class T>
std::unique_ptr<RDItem> MakeBullet(Ragdoll* shooter, PhysicWorld* physics, b2Vec2 const& start, b2Vec2 const& direction)
{
    return std::make_unique<T>(shooter, physics, start, direction);
}

// clang-format off
const GunKind kGuns[] = {
//   type             image         width  halfWidth  gripFraction      muzzleFraction  queryHalf  makeBullet                          shotSound      shake  locks  tossed
    {ITEM_GUN,        "gun",        5.5f,  2.75f,     {-0.25f, -0.1f},  {0.4f, 0.15f},  1.6f,      &MakeBullet<RDItemGunBullet>,       "gun_shot",    0.0f,  true,  true},
    {ITEM_SNIPER,     "sniper",     10.0f, 5.0f,      {-0.075f, -0.1f}, {0.46f, 0.22f}, 4.0f,      &MakeBullet<RDItemSniperBullet>,    "sniper_shot", 1.3f,  false, false},
    {ITEM_MODERN_GUN, "gun_modern", 3.2f,  1.6f,      {-0.2f, -0.075f}, {0.4f, 0.325f}, 1.6f,      &MakeBullet<RDItemModernGunBullet>, "gun_shot",    0.0f,  true,  true},
};
// clang-format on

// The signed turn from angle g to direction d.
float TurnTo(float g, b2Vec2 const& d)
{
    // Cross and dot product of the gun's heading with d give the shorter way round: from 3.0 to a
    // direction at -3.0 the turn is about +0.28, not -6.0. The length of d does not matter.
    const float c = std::cos(g);
    const float s = std::sin(g);
    return std::atan2(c * d.y - s * d.x, c * d.x + s * d.y);
}

}  // namespace

// The rows are static, so the reference stays valid for as long as a gun keeps it in `kind`.
GunKind const& GunKind::Of(RDItemTypeEnum type)
{
    for (GunKind const& row : kGuns) {
        if (row.type == type)
            return row;
    }
    return kGuns[0];
}

RDItemGunBase::RDItemGunBase(GunKind const& gunKind, PhysicWorld* physics, b2Vec2 const& position)
    : RDItemCommon(gunKind.type, physics, gunKind.image), kind(gunKind)
{
    tint = GameColor(0.0f, 0.0f, 0.0f, 1.0f);
    const float w = kind.width;
    // Without a usable picture the gun counts as square. A 5.5 wide pistol with a picture twice as
    // wide as high gets h = 2.75, its grip at (-1.375, -0.275) and its muzzle at (2.2, 0.4125).
    float h = w;
    if (sprite != nullptr && sprite->naturalSize.x > 0.0f)
        h = w * sprite->naturalSize.y / sprite->naturalSize.x;
    drawSize.Set(w, h);
    gripOffset.Set(kind.gripFraction.x * w, kind.gripFraction.y * h);
    muzzleOffset.Set(kind.muzzleFraction.x * w, kind.muzzleFraction.y * h);
    trail = std::make_unique<AttackEffect>();
    // Without physics the gun has no body, which is why the methods below test `body` before using
    // it.
    if (physics == nullptr)
        return;
    SetLyingBody(CorePhysicUtility::CreateRectBody(physics->world, kind.halfWidth, 0.5f, position,
                                                   ItemStrike::Uniform(-1.7708f, -1.3708f), physics->NextGroup()));
}

RDItemGunBase::~RDItemGunBase() = default;

bool RDItemGunBase::IsThrowItem() { return true; }
bool RDItemGunBase::IsStabItem() { return true; }
bool RDItemGunBase::CanLockTarget() { return kind.locksTarget; }
int32_t RDItemGunBase::GetDropQuantity() { return 3; }

bool RDItemGunBase::Respaw()
{
    if (!kind.tossed)
        return false;
    Toss();
    // The unowned branch of Update does not touch trailOn, so a gun tossed in mid-attack would go
    // on feeding its trail.
    trailOn = false;
    return true;
}

bool RDItemGunBase::QueryAABB(b2Vec2 const& centre, b2Vec2 const& halfExtents)
{
    // The pick-up rectangle is separate from the body box: a pistol's is 1.6 by 1 in half sizes,
    // its body 2.75 by 0.5.
    if (body == nullptr)
        return false;
    return GameUtility::ChechOverlapRectangle(centre, halfExtents, 0.0f, body->GetPosition(),
                                              b2Vec2(kind.queryHalfWidth, 1.0f), body->GetAngle());
}

void RDItemGunBase::SetOwner(Ragdoll* fighter)
{
    // HandPose sets the vertical flip for a left hand but does not clear it for a right one.
    // Without the reset here, a gun that was last in a left hand would stay mirrored in a right
    // one.
    RDItemCommon::SetOwner(fighter);
    if (sprite != nullptr)
        sprite->flip = FLIP_NONE;
}

void RDItemGunBase::Update(GameContext* context)
{
    if (!alive)
        return;
    const float ff = ItemStrike::FrameFactor(context);
    if (owner == nullptr) {
        // The common unowned step: a toss turns solid once it falls, then the ground life.
        UnownedUpdate(context);
        return;
    }
    HeldUpdate(context);
    RDBone* b = owner->bone;
    if (b == nullptr || body == nullptr)
        return;
    // Kept for the two pose methods, which scale their turning by it.
    frameStep = ff;
    const BodyTypeEnum hand = owner->GetRDPartHoldingItem(this);
    // The attack must come from the very hand that holds this gun; during any other attack the gun
    // stays in its rest pose.
    trailOn = (hand == BODY_LEFT_HAND_BLOCK && b->AttackType() == ATTACK_LEFT_HAND) ||
              (hand == BODY_RIGHT_HAND_BLOCK && b->AttackType() == ATTACK_RIGHT_HAND);
    if (!trailOn) {
        // From zero, any positive strike timer counts as a new attack below.
        lastAttackTimer = 0.0f;
        UpdateBodyTransform();
        return;
    }
    // A timer above last frame's value means that a new strike has begun, even when it follows the
    // last one without a rest between. A timer that falls or stands still belongs to the attack
    // already being aimed.
    if (b->StrikeTimer() > lastAttackTimer) {
        // A new attack of this hand: aim afresh, and keep the strike short.
        armed = true;
        const b2Vec2 d = b->AttackDirection();
        const float rel = TurnTo(body->GetAngle(), d);
        aimStepsLeft = kAimSteps;
        // A turn of 0.6 radians becomes 0.1 per step.
        aimTurnPerStep = rel / kAimSteps;
        aimDirection = d;
        b->CutStrike(kAimSteps);
    }
    // Read again, since CutStrike may have changed the timer after the comparison above.
    lastAttackTimer = b->StrikeTimer();
    // The pose comes before the firing test, because it counts aimStepsLeft down and moves the
    // body from which StartFire measures the muzzle.
    UpdateAttackBodyTransform();
    b->BlockStrike();
    // `armed` limits an attack to one bullet, however many frames these conditions hold.
    if (usesLeft > 0 && armed && aimStepsLeft <= 0.0f && b->Striker() != nullptr && b->StrikeTimer() <= 0.0f) {
        armed = false;
        StartFire();
    }
}

// Fills in the angle and grip before returning the hand body, which the callers test for null. Any
// part other than the left hand block is treated as the right hand.
b2Body* RDItemGunBase::HandPose(float& baseAngle, b2Vec2& grip)
{
    RDBone* b = owner->bone;
    if (owner->GetRDPartHoldingItem(this) == BODY_LEFT_HAND_BLOCK) {
        baseAngle = 3.1416f;
        grip.Set(gripOffset.x, -gripOffset.y);
        // Turned by half a turn: mirrored top to bottom to stay the right way up.
        if (sprite != nullptr)
            sprite->flip = FLIP_VERTICAL;
        return b->LeftHandBlock();
    }
    baseAngle = 0.0f;
    grip = gripOffset;
    return b->RightHandBlock();
}

void RDItemGunBase::UpdateBodyTransform()
{
    // The offset shrinks only while it is beyond 45 degrees, then stays where it is until the next
    // attack. With steps of 0.03, an offset of 1.0 settles after 8 steps at 0.76. The clamps at
    // zero keep one large step from swinging the gun past the hand's line.
    if (std::fabs(aimAngleOffset) > kRestLimit) {
        const float step = 0.03f * frameStep * WORLD_SPEED_RATIO;
        if (aimAngleOffset > 0.0f)
            aimAngleOffset = aimAngleOffset - step < 0.0f ? 0.0f : aimAngleOffset - step;
        else
            aimAngleOffset = aimAngleOffset + step > 0.0f ? 0.0f : aimAngleOffset + step;
    }
    float base = 0.0f;
    b2Vec2 grip;
    b2Body* hand = HandPose(base, grip);
    if (hand == nullptr)
        return;
    const float angle = base + hand->GetAngle() + aimAngleOffset;
    // Subtracting the turned grip puts the grip point, not the gun's centre, on the hand.
    body->SetTransform(hand->GetPosition() - b2Mul(b2Rot(angle), grip), angle);
}

void RDItemGunBase::UpdateAttackBodyTransform()
{
    float base = 0.0f;
    b2Vec2 grip;
    b2Body* hand = HandPose(base, grip);
    if (hand == nullptr)
        return;
    float angle = 0.0f;
    // Turns in proportion to game time and the holder's world speed. Once the steps are used up
    // the exact aim angle is set, so uneven frame lengths leave no error in the final pose.
    if (aimStepsLeft > 0.0f) {
        const float speed = owner->bone->Physics() != nullptr ? owner->bone->Physics()->speedFactor : 1.0f;
        const float s = frameStep * speed;
        aimStepsLeft -= s;
        angle = body->GetAngle() + s * aimTurnPerStep;
    } else {
        angle = std::atan2(aimDirection.y, aimDirection.x);
    }
    body->SetTransform(hand->GetPosition() - b2Mul(b2Rot(angle), grip), angle);
    // The rest pose carries on from where the aim points.
    aimAngleOffset = TurnTo(base + hand->GetAngle(), aimDirection);
}

void RDItemGunBase::StartFire()
{
    usesLeft -= 1;
    // The muzzle has to be mirrored together with the picture, as HandPose does with the grip.
    b2Vec2 m = muzzleOffset;
    if (sprite != nullptr && sprite->flip == FLIP_VERTICAL)
        m.y = -m.y;
    // Uses the aim itself rather than the body's angle, which in the frame the last step is taken
    // may not yet match it exactly.
    const float theta = std::atan2(aimDirection.y, aimDirection.x);
    const b2Vec2 start = body->GetPosition() + b2Mul(b2Rot(theta), m);
    std::unique_ptr<RDItem> bullet = kind.makeBullet != nullptr ? kind.makeBullet(owner, world, start, aimDirection) : nullptr;
    if (bullet != nullptr) {
        // These must be set before the move below, which leaves `bullet` empty.
        bullet->delegate = delegate;
        bullet->power = power;
        if (owner->world != nullptr)
            owner->world->ReturnItemToWorld(std::move(bullet));
        else
            bullet.reset();  // outside a world nothing takes it
    }
    GameSoundManager* sounds = GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr;
    if (sounds != nullptr)
        sounds->PlaySound(kind.shotSound, 1.0f, false);
    if (kind.shake > 0.0f && GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr) {
        // The notification gets the address of this local, so the value can be read only until
        // PostNotification returns.
        float strength = kind.shake;
        GAME_CONTEXT->notification->PostNotification(NOTIFICATION_IMPACT_SHAKING, &strength);
    }
}

void RDItemGunBase::Draw(GameGraphic* graphic)
{
    if (!alive || sprite == nullptr || body == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, opacity));
    // The sprite takes the body's pose before it is handed to the trail. The trail is fed only
    // during an attack but drawn every time, over the gun.
    sprite->size = drawSize;
    sprite->position = body->GetPosition();
    sprite->angle = body->GetAngle();
    sprite->Draw(graphic);
    if (trailOn && trail != nullptr)
        trail->Add(sprite.get(), GameColor(0.0f, 0.0f, 0.0f, 0.5f));
    if (trail != nullptr)
        trail->Draw(graphic);
    graphic->PopColor();
}
