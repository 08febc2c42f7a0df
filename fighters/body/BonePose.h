#pragma once

#include "fighters/body/RDSoftBody.h"

#include <box2d/box2d.h>

#include <vector>

// A fighter body's parts: the fifteen Box2D bodies in pose order (eleven circles at the joint
// points, then the hand and foot blocks), their lists, the nine spring segments between them
// and the posture targets the springs pull toward. Box2D owns the bodies; the body that holds
// this pose creates and destroys them. The lists point into this very pose, so it is never copied.
struct BonePose {
    b2Body* neck = nullptr;
    b2Body* hip = nullptr;
    b2Body* leftHand = nullptr;
    b2Body* rightHand = nullptr;
    b2Body* leftFoot = nullptr;
    b2Body* rightFoot = nullptr;
    b2Body* leftElbow = nullptr;
    b2Body* rightElbow = nullptr;
    b2Body* leftKnee = nullptr;
    b2Body* rightKnee = nullptr;
    b2Body* head = nullptr;
    b2Body* leftHandBlock = nullptr;
    b2Body* rightHandBlock = nullptr;
    b2Body* leftFootBlock = nullptr;
    b2Body* rightFootBlock = nullptr;
    std::vector<b2Body*> bodies;       // the fifteen, pose order
    std::vector<b2Body*> jointBodies;  // the eleven circles, pose order

    RDSoftBody torso;
    RDSoftBody leftUpperArm;
    RDSoftBody leftLowerArm;
    RDSoftBody rightUpperArm;
    RDSoftBody rightLowerArm;
    RDSoftBody leftThigh;
    RDSoftBody leftShin;
    RDSoftBody rightThigh;
    RDSoftBody rightShin;
    std::vector<RDSoftBody*> segments;  // the nine, in that order
    // Some segment is still easing back to its frequency after a strike (recoverTime above
    // zero): the segments are walked each frame only then.
    bool segmentsRecovering = false;

    // Posture targets: the neck relative to the hip, hands and head relative to the neck.
    b2Vec2 torsoTarget{0.0f, 0.0f};
    b2Vec2 leftHandTarget{0.0f, 0.0f};
    b2Vec2 rightHandTarget{0.0f, 0.0f};
    b2Vec2 headTarget{0.0f, 0.0f};

    BonePose() = default;
    BonePose(const BonePose&) = delete;
    BonePose& operator=(const BonePose&) = delete;
};
