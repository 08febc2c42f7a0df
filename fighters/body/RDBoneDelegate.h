#pragma once

#include "fighters/body/HitType.h"

#include <box2d/box2d.h>

#include <vector>

class RDBone;

// The fighter as its body sees it: it hears of the hits and blocks the body takes.
class RDBoneDelegate {
public:
    virtual ~RDBoneDelegate() = default;

    // The body has taken `damage` on `part` (already subtracted from its health).
    virtual void BeAttacked(b2Body* part, float damage, const b2Vec2& direction, HitType type,
                            void* source) = 0;
    // The body's strike clashed with `other`'s at `point`: neither took damage.
    virtual void BeBlocked(RDBone* other, const b2Vec2& point) = 0;
    // The bodies of the world's other fighters, in the world's order.
    virtual std::vector<RDBone*> FindOtherRagdollBone() = 0;
};
