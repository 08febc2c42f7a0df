#pragma once

#include <box2d/b2_math.h>

class GameGraphic;
class NetRagdoll;

// One player of a waiting room: the fighter's head drawn in the room's strip.
struct NetPlayerInfo {
    NetRagdoll* ragdoll = nullptr;  // not owned
    float avatarSize = 6.0f;        // world units
    b2Vec2 position{0.0f, 0.0f};    // the avatar's centre in the screen view; set by the view

    // The fighter's head at the current alpha; nothing without a fighter or a skin.
    void Draw(GameGraphic* graphic);
};
