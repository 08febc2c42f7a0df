/*
 * Default behaviour of a fighter's control: it keeps the delegate pointer without owning it, and
 * its event hooks ignore their arguments until overridden.
 */
#include "fighters/body/RDControl.h"

void RDControl::SetDelegate(RDControlDelegate* fighter)
{
    delegate = fighter;
}

void RDControl::GoodbyeRagdoll(Ragdoll* /*fighter*/) {}

void RDControl::Reset() {}

void RDControl::BeAttacked(b2Body* /*part*/, float /*damage*/, b2Vec2 const& /*direction*/, HitType /*type*/,
                           void* /*source*/)
{
}

void RDControl::SkipAttack() {}

void RDControl::ControlWithVisualInput(GameInput* /*input*/) {}
