#pragma once

#include "app/graphics/GameColor.h"

#include <box2d/b2_math.h>
#include <memory>

class GameGraphic;
class GameSprite;
class RDSkin;
class Ragdoll;

// One fighter's head on the HUD with a health bar and the health under it, in screen space.
class AvatarInfo {
public:
    // The head of `ragdoll` (not owned), `size` world units, centred at `position`.
    AvatarInfo(Ragdoll* ragdoll, b2Vec2 position, float size);
    // Deletes the taken-over skin and the bar sprite.
    ~AvatarInfo();
    AvatarInfo(AvatarInfo const&) = delete;
    AvatarInfo& operator=(AvatarInfo const&) = delete;

    // The head in white at `alpha`, then the health; nothing without a skin.
    void Draw(GameGraphic* graphic);
    // The bar's track, its fill (green from 20 % of the maximum up, red below) and the health
    // in figures, or "---" for a maximum below 1.
    void DrawHealth(GameGraphic* graphic);

    Ragdoll* ragdoll = nullptr;     // null once the fighter has left
    std::unique_ptr<RDSkin> ownedSkin;  // the skin of a fighter that left
    GameColor barColour{0.8f, 0.2f, 0.2f, 1.0f};
    float size = 0.0f;
    b2Vec2 position{0.0f, 0.0f};    // head centre
    float alpha = 1.0f;
    std::unique_ptr<GameSprite> barSprite;
};
