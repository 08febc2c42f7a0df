#pragma once

#include "fighters/body/HitType.h"

#include <box2d/b2_math.h>

#include <vector>

class Ragdoll;
class b2Body;

// The ragdoll world as a world plug-in sees it.
class RDWPDelegate {
public:
    virtual ~RDWPDelegate() = default;

    // Every active fighter, whatever its health.
    virtual std::vector<Ragdoll*> GetRagdollList() = 0;
    // Reports a hit; it runs the whole fan-out, the reporting plug-in included.
    virtual void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                                   void* source) = 0;
};
