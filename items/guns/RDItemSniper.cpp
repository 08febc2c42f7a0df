#include "items/guns/RDItemSniper.h"

#include "items/guns/RDItemSniperBullet.h"

namespace {

RDItem* MakeBullet(Ragdoll* shooter, PhysicWorld* physics, b2Vec2 const& start, b2Vec2 const& direction)
{
    return new RDItemSniperBullet(shooter, physics, start, direction);
}

}  // namespace

GunKind const RDItemSniper::kKind = {ITEM_SNIPER, "sniper", 10.0f, 5.0f, {-0.075f, -0.1f}, {0.46f, 0.22f}, 4.0f, MakeBullet, "sniper_shot", 1.3f, false, false};

RDItemSniper::RDItemSniper(PhysicWorld* physics, b2Vec2 const& position) : RDItemGunBase(kKind, physics, position) {}
