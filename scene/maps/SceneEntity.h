#pragma once

class GameGraphic;

// Something a map layer updates every frame and draws: a picture, a prop that follows its
// body, weather, a drawn line or chain. Owned by its layer and deleted with it; an entity
// destroys whatever it made in its layer's physics world.
class SceneEntity {
public:
    int type = 0;  // the mask type it came from
    int tag = 0;   // copied from the mask; nothing reads it

    virtual ~SceneEntity() = default;
    // A copy for map editing; null unless a class makes one.
    virtual SceneEntity* Clone() { return nullptr; }
    // Once per frame, in the layer's order.
    virtual void Update() {}
    // Draws with the layer's camera in effect.
    virtual void Draw(GameGraphic* graphic) = 0;
};
