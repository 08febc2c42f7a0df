#pragma once

#include "fighters/skills/StructFireParticle.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;

// The ice shot's frost puff: six cyan puffs that fly out from the burst point, slow down,
// grow from 7.5 to 20 and fade. The owner sets `active` and `centre` before seeding.
class IceFrozenEffect {
public:
    std::unique_ptr<GameSprite> sprite;  // "smoke"
    bool active = false;
    float tint[4] = {0.0f, 1.0f, 1.0f, 1.0f};
    b2Vec2 centre{0.0f, 0.0f};
    std::vector<StructFireParticle> particles;  // spent ones stay, invisible

    IceFrozenEffect();
    ~IceFrozenEffect();
    IceFrozenEffect(const IceFrozenEffect&) = delete;
    IceFrozenEffect& operator=(const IceFrozenEffect&) = delete;

    // Appends six puffs spread round the centre.
    void InitParticles();
    // Moves and fades the visible puffs; inactive once none is visible (or there are none).
    void Update();
    // The visible puffs in the tint; nothing while inactive.
    void Draw(GameGraphic* graphic);
};
