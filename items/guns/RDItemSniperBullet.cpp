#include "items/guns/RDItemSniperBullet.h"

BulletKind const RDItemSniperBullet::kKind = {ITEM_SNIPER_BULLET, "bullet", {2.0f, 0.4f}, 7.0f, 150.0f, 300.0f, true, 1};

RDItemSniperBullet::RDItemSniperBullet(Ragdoll* shooter, PhysicWorld* physics, b2Vec2 const& start, b2Vec2 const& direction)
    : RDItemBulletBase(kKind, shooter, physics, start, direction)
{
}
