/*
 * Default reactions: no contact is vetoed, and destroyed bodies or joints are ignored.
 */
#include "fighters/physics/PhysicEventDelegate.h"

bool PhysicEventDelegate::PreSolveContact(b2Body*, b2Body*, b2Contact*)
{
    return true;
}

void PhysicEventDelegate::BodyDestruction(b2Body*) {}

void PhysicEventDelegate::JointDestruction(b2Joint*) {}
