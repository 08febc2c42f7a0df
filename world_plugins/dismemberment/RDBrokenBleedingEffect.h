#pragma once

#include "world_plugins/dismemberment/StructBlood.h"

#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;
class b2Body;

// Drips blood from the stump end of a severed piece until its life runs out or its owner
// ends it by setting the life to -1 (before the piece's body goes).
class RDBrokenBloodEmiter {
public:
    RDBrokenBloodEmiter(RDBloodEmiterDelegate* feed, b2Body* from, float lifeFrames)
        : delegate(feed), life(lifeFrames), body(from)
    {
    }
    virtual ~RDBrokenBloodEmiter() = default;

    // One step at the game speed: the first drop comes at once, then one every 5 to 10
    // frame units. Nothing once the life is 0 or below.
    void Update();

    RDBloodEmiterDelegate* delegate = nullptr;  // not owned
    float life = 0.0f;                          // frame units
    float timer = 0.0f;                         // frame units to the next drop
    b2Body* body = nullptr;                     // not owned
};

// The blood of severed pieces: their emitters and the drops they made, which outlive them.
class RDBrokenBleedingEffect : public RDBloodEmiterDelegate {
public:
    RDBrokenBleedingEffect();
    ~RDBrokenBleedingEffect() override;
    RDBrokenBleedingEffect(const RDBrokenBleedingEffect&) = delete;
    RDBrokenBleedingEffect& operator=(const RDBrokenBleedingEffect&) = delete;

    void SpawBlood(StructBlood const& drop) override;
    // Steps the emitters (the spent ones are deleted), then the drops.
    void Update();
    void Draw(GameGraphic* graphic);

    std::unique_ptr<GameSprite> sprite;
    std::vector<std::unique_ptr<RDBrokenBloodEmiter>> emiters;  // the owner appends to it directly
    std::vector<StructBlood> drops;
};
