#pragma once

#include "fighters/body/HitType.h"

#include <box2d/b2_math.h>

class Ragdoll;
class b2Body;

// The owner of a ragdoll world (the main screen) as the world reports to it.
class RDWorldDelegate {
public:
    virtual ~RDWorldDelegate() = default;

    // A fighter took a hit; every world plug-in has been told before.
    virtual void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                                   void* source) = 0;
    // A fighter is leaving the world and is deleted right after.
    virtual void GoodbyeRagdoll(Ragdoll* fighter) = 0;
};
