#include "items/guns/RDItemGun.h"

#include "items/guns/RDItemGunBullet.h"

namespace {

RDItem* MakeBullet(Ragdoll* shooter, PhysicWorld* physics, b2Vec2 const& start, b2Vec2 const& direction)
{
    return new RDItemGunBullet(shooter, physics, start, direction);
}

}  // namespace

GunKind const RDItemGun::kKind = {ITEM_GUN, "gun", 5.5f, 2.75f, {-0.25f, -0.1f}, {0.4f, 0.15f}, 1.6f, MakeBullet, "gun_shot", 0.0f, true, true};

RDItemGun::RDItemGun(PhysicWorld* physics, b2Vec2 const& position) : RDItemGunBase(kKind, physics, position) {}
