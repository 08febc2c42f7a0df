#pragma once

class b2Body;
class b2Contact;
class b2Joint;

// How the owner of a body hears of that body's contacts and of its destruction, once the
// body is registered with its PhysicWorld.
class PhysicEventDelegate {
public:
    virtual ~PhysicEventDelegate() = default;

    // Called for every contact of the registered body `own` with `other`, at begin contact
    // and before every solve. Returning false keeps the world's one-way platform rule off
    // this contact (the owner applies its own).
    virtual bool PreSolveContact(b2Body* own, b2Body* other, b2Contact* contact);
    // Whether the owner acts only on contacts with a one-way platform edge (an edge fixture
    // with the platform category bit) and answers nothing that matters for any other: asked
    // once, when a body registers, and such a registration is then not told of the others.
    virtual bool HearsOneWayEdgesOnly() const { return false; }

    // The registered body is being destroyed; the registration is already gone.
    virtual void BodyDestruction(b2Body* body);

    // A joint registered with AddJointObserver is being destroyed, through the world or
    // with one of its bodies; the pointer must not be used after this call.
    virtual void JointDestruction(b2Joint* joint);
};
