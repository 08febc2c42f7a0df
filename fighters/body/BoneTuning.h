#pragma once

// The numbers a fighter's body is tuned with: what a factory or a mode sets for a kind of
// fighter (and what a power-up changes for a while). Building the body scales the marked ones
// by its size s, once; the body hands them back scaled. Timers count frame units.
struct BoneTuning {
    float energyRegen = 0.4f;         // energy gained per frame unit
    float attackCost = 10.0f;         // energy a strike takes
    float hitStun = 20.0f;            // pain time this fighter's strikes give
    float painDecay = 1.0f;           // pain and freeze worn off per frame unit
    float attackForce = 3500.0f;      // the strike's push; times s squared
    float springStiffness = 150.0f;   // the posture springs; times s
    float springDamping = 20.0f;      // times s
    float segmentFrequency = 30.0f;   // the spring segments' frequency in Hz; divided by s
    float segmentDamping = 5.0f;
    float footAnchorForce = 1000.0f;  // a foot's ground joint; times s squared
    float footAnchorFrequency = 20.0f;
    float footSlip = 0.2f;            // how far a foot slides before its anchor follows; times s
    float stepForce = 5000.0f;        // the stepping joints; times s squared
    float stepFrequency = 50.0f;
    float stepTurnRate = 0.8f;        // how fast the stepping foot swings round its pivot
    float armReplanPeriod = 60.0f;    // frame units between two looks at the hands' targets
    float restThreshold = 15.0f;      // frames standing still after which the body is at rest
    float limbFriction = 0.2f;        // the striking limb's friction
    float density = 1.0f;             // of the parts, taken when the body is built
};
