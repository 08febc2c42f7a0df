#pragma once

#include <box2d/b2_math.h>

class PhysicWorld;
class RagdollWorld;

// The battle scene as the plug-ins that drop food, potions and rocks see it: where a drop
// falls and the worlds it lives in. The scene, a floor above, implements it.
class DropSceneDelegate {
public:
    virtual ~DropSceneDelegate() = default;

    // A drop point above the map near a living fighter of the player's side; (0, 0) without
    // such fighters.
    virtual b2Vec2 GetSpawLocation(float spread) = 0;
    // The world the drops lie in; null while the scene has none. Not owned.
    virtual RagdollWorld* DropRagdollWorld() = 0;
    // The physics the drops' bodies are built in; not owned.
    virtual PhysicWorld* DropPhysicWorld() = 0;
};
