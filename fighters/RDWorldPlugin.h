#pragma once

#include "fighters/body/HitType.h"

#include <box2d/b2_math.h>

class GameContext;
class GameGraphic;
class Ragdoll;
class RDWPDelegate;
class SoundText;
class b2Body;

// A world-wide effect or spawner of a battle. The ragdoll world calls every plug-in in the
// order of installation; the defaults do nothing.
class RDWorldPlugin {
public:
    RDWPDelegate* delegate = nullptr;  // the world; not owned

    virtual ~RDWorldPlugin() = default;

    // Stores the world.
    virtual void SetDelegate(RDWPDelegate* world) { delegate = world; }
    // Keeps the sound-word plug-in, for plug-ins that show sound words.
    virtual void SetGameSoundText(SoundText* /*soundText*/) {}
    // A fighter took a hit.
    virtual void RagdollBeAttacked(Ragdoll* /*victim*/, b2Body* /*part*/, float /*damage*/, b2Vec2 const& /*point*/,
                                   HitType /*type*/, void* /*source*/)
    {
    }
    // Two strikes clashed.
    virtual void RagdollBeBlocked(Ragdoll* /*defender*/, Ragdoll* /*attacker*/, b2Vec2 const& /*point*/) {}
    // A fighter joined the world.
    virtual void HelloRagdoll(Ragdoll* /*fighter*/) {}
    // A fighter is leaving the world.
    virtual void GoodbyeRagdoll(Ragdoll* /*fighter*/) {}
    // One frame.
    virtual void Update(GameContext* /*context*/) {}
    // Draws the effect.
    virtual void Draw(GameGraphic* /*graphic*/) {}
};
