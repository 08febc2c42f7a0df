/*
 * Moves a bullet along a straight line by setting its position each frame, using its body only as
 * a sensor that finds fighters. A touched fighter is not struck at once: CheckHitTarget notes the
 * point on the flight line level with the touched part, and the strike follows when the bullet has
 * passed it. A piercing bullet keeps a list of such fighters and flies on, while any other picks
 * one target and ends with the strike. Remaining life drives both the fade and the end.
 */
#include "items/guns/RDItemBulletBase.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "items/ItemStrike.h"

#include <algorithm>
#include <cmath>

namespace {

// clang-format off
const BulletKind kBullets[] = {
//   type                    image          size           flashWidth  push    painMin  pierces  images
    {ITEM_GUN_BULLET,        "ball_bullet", {0.65f, 0.0f}, 5.0f,       100.0f, 240.0f,  false,   2},
    {ITEM_SNIPER_BULLET,     "bullet",      {2.0f, 0.4f},  7.0f,       150.0f, 300.0f,  true,    1},
    {ITEM_MODERN_GUN_BULLET, "bullet",      {1.2f, 0.0f},  5.0f,       100.0f, 240.0f,  false,   2},
};
// clang-format on

}  // namespace

// A kind without a row gets the first one, the plain gun bullet.
BulletKind const& BulletKind::Of(RDItemTypeEnum type)
{
    for (BulletKind const& row : kBullets) {
        if (row.type == type)
            return row;
    }
    return kBullets[0];
}

RDItemBulletBase::RDItemBulletBase(BulletKind const& bulletKind, Ragdoll* shooter, PhysicWorld* physics,
                                   b2Vec2 const& start, b2Vec2 const& direction)
    : RDItemCommon(bulletKind.type, physics, bulletKind.image), kind(bulletKind)
{
    owner = shooter;
    startPoint = start;
    // Must have length 1: the step per frame, the flash position and the projection onto the
    // flight line all multiply by it directly.
    flightDirection = direction;
    tint = GameColor(0.0f, 0.0f, 0.0f, 1.0f);
    painMinimum = kind.painMinimum;
    float height = kind.size.y;
    // A height of 0 in the table means that the picture's proportions decide: a width of 0.65 with
    // a 20 x 10 picture gives 0.325. Without a usable picture the bullet is drawn square.
    if (height <= 0.0f)
        height = sprite != nullptr && sprite->naturalSize.x > 0.0f ? kind.size.x * sprite->naturalSize.y / sprite->naturalSize.x
                                                                   : kind.size.x;
    drawSize.Set(kind.size.x, height);
    const float angle = std::atan2(direction.y, direction.x);
    flashSprite = RDClothes::MakeSprite("game_images/rdworld/gun_fire");
    if (flashSprite != nullptr) {
        const float w = kind.flashWidth;
        const float h = flashSprite->naturalSize.x > 0.0f ? w * flashSprite->naturalSize.y / flashSprite->naturalSize.x : w;
        flashSprite->size.Set(w, h);
        // Placed once, in front of the muzzle, and left there.
        flashSprite->position = start + (w * 0.5f + 0.5f) * direction;
        flashSprite->angle = angle;
    }
    RDBone* shooterBone = shooter != nullptr ? shooter->bone : nullptr;
    // Copied at the shot, so the bullet keeps its strength even if the shooter leaves while it
    // flies.
    throwerStrength = shooterBone != nullptr ? shooterBone->Strength() : 0.0f;
    if (physics == nullptr)
        return;
    // The sensor reaches from 1 behind the bullet's position to 9 ahead and is 2 high, so fighters
    // are noticed before the bullet gets to them.
    const std::vector<b2Vec2> box{{-1.0f, 1.0f}, {-1.0f, -1.0f}, {9.0f, -1.0f}, {9.0f, 1.0f}};
    body = CorePhysicUtility::CreatePolygonBody(physics->world, box, start, angle, physics->NextGroup());
    if (body == nullptr)
        return;
    body->SetGravityScale(0.0f);
    body->SetLinearVelocity(b2Vec2_zero);
    body->SetAngularVelocity(0.0f);
    body->SetSleepingAllowed(false);
    body->SetAwake(true);
    // The mask leaves out exactly the bits of the category, so two bullets do not meet unless a
    // shared group overrides the masks. As a sensor the body reports contacts without pushing
    // anything.
    SetFilter(0x000A, 0xFFF5, static_cast<int16_t>(shooterBone != nullptr ? shooterBone->Group() : 0), true);
}

RDItemBulletBase::~RDItemBulletBase() = default;

bool RDItemBulletBase::IsThrowItem() { return true; }
bool RDItemBulletBase::IsStabItem() { return true; }
bool RDItemBulletBase::IsCutItem() { return true; }
bool RDItemBulletBase::IsInstantCutItem() { return !kind.pierces; }
bool RDItemBulletBase::IsMultiCutItem() { return kind.pierces; }
bool RDItemBulletBase::IsUsable() { return false; }
bool RDItemBulletBase::QueryAABB(b2Vec2 const& /*centre*/, b2Vec2 const& /*halfExtents*/) { return false; }
// Does nothing, so the owner stays the shooter given at construction.
void RDItemBulletBase::SetOwner(Ragdoll* /*fighter*/) {}

// Drops every pointer to the leaving fighter, since using one later would read freed memory. A
// bullet already bound for that fighter dies with it, while a piercing one only forgets it and
// flies on.
void RDItemBulletBase::GoodbyeRagdoll(Ragdoll* fighter)
{
    if (fighter == nullptr)
        return;
    if (fighter == owner) {
        owner = nullptr;
        orphaned = true;
    }
    RDBone* leaving = fighter->bone;
    if (leaving == nullptr)
        return;
    if (!kind.pierces) {
        if (leaving == targetBone) {
            alive = false;
            targetBone = nullptr;
            targetPart = nullptr;
        }
        return;
    }
    // Going backwards keeps the indexes still to be visited valid after an erase. The three
    // pending lists are parallel, so they must lose the same index together.
    for (std::size_t i = pendingBones.size(); i-- > 0;) {
        if (pendingBones[i] != leaving)
            continue;
        pendingBones.erase(pendingBones.begin() + static_cast<std::ptrdiff_t>(i));
        pendingParts.erase(pendingParts.begin() + static_cast<std::ptrdiff_t>(i));
        pendingHitPoints.erase(pendingHitPoints.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A fighter made later at the same address has not been hit by this bullet.
    hitBones.erase(std::remove(hitBones.begin(), hitBones.end(), leaving), hitBones.end());
}

// Checked again each frame between contact and strike, because the fighter may start defending or
// lose the part in the meantime.
bool RDItemBulletBase::StillTarget(RDBone* bone, b2Body* part)
{
    if (bone == nullptr || bone->Defending())
        return false;
    // Compares pointers only, and must come before the part is used: a body that no longer belongs
    // to the fighter may already be destroyed.
    if (std::find(bone->Bodies().begin(), bone->Bodies().end(), part) == bone->Bodies().end())
        return false;
    b2Fixture* first = part->GetFixtureList();
    return first != nullptr && (first->GetFilterData().maskBits & 0x0002) != 0;
}

void RDItemBulletBase::CheckHitTarget()
{
    if (body == nullptr)
        return;
    const b2Vec2 q = body->GetPosition();
    float nearest = 0.0f;
    for (b2ContactEdge* ce = body->GetContactList(); ce != nullptr; ce = ce->next) {
        if (!ce->contact->IsTouching())
            continue;
        RDBone* bone = RDBone::FromBody(ce->other);
        if (bone == nullptr || bone->Defending())
            continue;
        b2Body* part = ce->other;
        // Projects the part onto the flight line: with the bullet at (0, 0) flying along (1, 0), a
        // part at (6, 2) gives (6, 0).
        const b2Vec2 onLine = q + b2Dot(part->GetPosition() - q, flightDirection) * flightDirection;
        if (kind.pierces) {
            // Each fighter is entered once, with the first part found, and is not entered again
            // after being hit, though the long sensor may touch it for several frames.
            if (std::find(pendingBones.begin(), pendingBones.end(), bone) != pendingBones.end() ||
                std::find(hitBones.begin(), hitBones.end(), bone) != hitBones.end())
                continue;
            pendingBones.push_back(bone);
            pendingParts.push_back(part);
            pendingHitPoints.push_back(onLine);
            continue;
        }
        const float distance = (part->GetPosition() - startPoint).Length();
        // Runs only while there is no target, so the first candidate is taken whatever its
        // distance. Later ones replace it only if they are closer to the start point.
        if (targetBone == nullptr || distance < nearest) {
            nearest = distance;
            targetBone = bone;
            targetPart = part;
            hitPoint = onLine;
        }
    }
}

void RDItemBulletBase::Strike(RDBone* bone, b2Body* part)
{
    ItemStrike::Push(bone, body->GetPosition(), flightDirection, kind.pushStrength);
    ItemStrike::Hit(this, bone, part, power, throwerStrength, painMinimum, flightDirection);
}

void RDItemBulletBase::DoDamage()
{
    const b2Vec2 p = body->GetPosition();
    for (std::size_t i = pendingBones.size(); i-- > 0;) {
        RDBone* bone = pendingBones[i];
        b2Body* part = pendingParts[i];
        const bool keep = StillTarget(bone, part);
        // For a hit point at x = 6 and a flight along +x, a bullet at 5 waits and one at 7
        // strikes.
        const bool passed = keep && b2Dot(p - pendingHitPoints[i], flightDirection) > 0.0f;
        if (keep && !passed)
            continue;
        // Entries leave the pending lists in two cases: the fighter no longer qualifies and is
        // dropped, or it has been passed and is struck.
        pendingBones.erase(pendingBones.begin() + static_cast<std::ptrdiff_t>(i));
        pendingParts.erase(pendingParts.begin() + static_cast<std::ptrdiff_t>(i));
        pendingHitPoints.erase(pendingHitPoints.begin() + static_cast<std::ptrdiff_t>(i));
        if (passed) {
            hitBones.push_back(bone);
            Strike(bone, part);
        }
    }
}

void RDItemBulletBase::Timers(float ff)
{
    lifeLeft -= ff * WORLD_SPEED_RATIO;
    flashTime -= ff * (0.3f * WORLD_SPEED_RATIO + 0.7f);
    // Only the last 10 units of life fade the bullet; with 4 left the opacity is 0.4.
    if (lifeLeft < 10.0f)
        opacity = std::max(0.0f, lifeLeft / 10.0f);
}

void RDItemBulletBase::Update(GameContext* context)
{
    if (!alive)
        return;
    if (firstFrame) {
        // The first frame shows the bullet at the muzzle.
        firstFrame = false;
        return;
    }
    // Life that ran out in the previous frame ends the bullet here, so a bullet that has struck
    // exists, fully faded, for one more frame.
    if (lifeLeft <= 0.0f || body == nullptr) {
        alive = false;
        return;
    }
    const float ff = ItemStrike::FrameFactor(context);
    if (kind.pierces)
        CheckHitTarget();
    const b2Vec2 p = body->GetPosition() + (kStep * WORLD_SPEED_RATIO * ff) * flightDirection;
    // Setting the transform does not refresh touching states; the next physics step does that, so
    // the contacts read in this call come from the last step.
    body->SetTransform(p, body->GetAngle());
    if (kind.pierces) {
        DoDamage();
        Timers(ff);
        return;
    }
    if (targetBone == nullptr)
        CheckHitTarget();
    if (targetBone != nullptr) {
        // A lost target is only cleared here; the search for another starts in the next frame.
        if (!StillTarget(targetBone, targetPart)) {
            targetBone = nullptr;
            targetPart = nullptr;
        } else if (b2Dot(p - hitPoint, flightDirection) > 0.0f) {
            RDBone* bone = targetBone;
            b2Body* part = targetPart;
            // Cleared before the strike, so that nothing set off by the hit finds the bullet still
            // holding this target.
            targetBone = nullptr;
            targetPart = nullptr;
            Strike(bone, part);
            lifeLeft = 0.0f;
        }
    }
    Timers(ff);
}

void RDItemBulletBase::Draw(GameGraphic* graphic)
{
    if (!alive || body == nullptr)
        return;
    graphic->PushColor();
    if (sprite != nullptr) {
        sprite->size = drawSize;
        sprite->angle = body->GetAngle();
        // While the game is paused a single image is drawn, at full share and on the body itself.
        const int n = kind.images <= 1 || (GAME_CONTEXT != nullptr && GAME_CONTEXT->paused) ? 1 : kind.images;
        const float ff = ItemStrike::FrameFactor(GAME_CONTEXT);
        // Trailing images half a step apart, the faintest furthest back.
        const b2Vec2 c = (1.5f * WORLD_SPEED_RATIO * ff) * flightDirection;
        for (int i = 1; i <= n; ++i) {
            const float share = kind.images <= 1 ? 1.0f : static_cast<float>(i) / static_cast<float>(n);
            graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, opacity * 0.8f * share));
            // With two images the first lies one c behind the body at alpha 0.4 and the second on
            // the body at 0.8, both scaled by the opacity.
            sprite->position = body->GetPosition() - static_cast<float>(n) * c + static_cast<float>(i) * c;
            sprite->Draw(graphic);
        }
    }
    if (flashTime > 0.0f && flashSprite != nullptr) {
        // The flash stays at the bullet's own opacity until its time falls below 10, then fades in
        // proportion.
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity * std::min(1.0f, flashTime / 10.0f)));
        flashSprite->Draw(graphic);
    }
    graphic->PopColor();
}
