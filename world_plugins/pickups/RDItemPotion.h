#pragma once

#include "world_plugins/pickups/RDItemPickup.h"

#include <memory>

// A mana potion (item type 35): restores mana when drunk. The bottle turns upside down at
// the drinker's mouth and drains in 40 frame units after a delay of 15, then is gone in 10.
class RDItemPotion : public RDItemPickup {
public:
    // A potion worth `value`, `width` wide, at `position`, lying tilted 0.2 to 0.4 either way.
    RDItemPotion(int value, float width, PhysicWorld* physics, b2Vec2 position);
    ~RDItemPotion() override;

    // The bottle turns over at the mouth and drains, then fades.
    void EatenUpdate(float frameFactor) override;
    void Draw(GameGraphic* graphic) override;
    // The bottle, then the part of its fill still full.
    void DrawPotion(GameGraphic* graphic);

    std::unique_ptr<GameSprite> fill;  // "game_images/rdworld/potion_rate"
    float drinkDelay = 15.0f;    // frame units
    float level = 1.0f;          // 1 full, 0 empty
    float angle = 0.0f;          // the bottle's tilt, radians
    float targetAngle = 0.0f;    // upside down, turning the way it leans

private:
    RDItemPotion(int value, float width, PhysicWorld* physics, b2Vec2 position, float tilt);
};
