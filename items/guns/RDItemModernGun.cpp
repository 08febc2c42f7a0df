#include "items/guns/RDItemModernGun.h"

#include "items/guns/RDItemModernGunBullet.h"

namespace {

RDItem* MakeBullet(Ragdoll* shooter, PhysicWorld* physics, b2Vec2 const& start, b2Vec2 const& direction)
{
    return new RDItemModernGunBullet(shooter, physics, start, direction);
}

}  // namespace

GunKind const RDItemModernGun::kKind = {ITEM_MODERN_GUN, "gun_modern", 3.2f, 1.6f, {-0.2f, -0.075f}, {0.4f, 0.325f}, 1.6f, MakeBullet, "gun_shot", 0.0f, true, true};

RDItemModernGun::RDItemModernGun(PhysicWorld* physics, b2Vec2 const& position) : RDItemGunBase(kKind, physics, position) {}
