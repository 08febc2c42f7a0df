#pragma once

#include <box2d/b2_math.h>

// What the local player asks of its powers through the power HUD. A host carries each
// request out at once; a joiner sends it to the host.
class NetPowerPotionDelegate {
public:
    virtual ~NetPowerPotionDelegate() = default;
    // The power-up button was pressed.
    virtual void DidPowerUp() = 0;
    // The defend button was pressed.
    virtual void DidDefend() = 0;
    // A teleport target was touched while the teleport was armed; in world coordinates.
    virtual void DidTeleport(b2Vec2 const& target) = 0;
    // The teleport button was pressed: arm or disarm the teleport.
    virtual void DidTeleportActive() = 0;
};
