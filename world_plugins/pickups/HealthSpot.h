#pragma once

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class CurveLine;
class GameGraphic;
class GameSoundManager;
class GameSprite;

// Who hears of a spot reaching its target.
class HealthSpotDelegate {
public:
    virtual ~HealthSpotDelegate() = default;
    // A spot worth `value` arrived at `point`.
    virtual void DidCollectHealthSpot(b2Vec2 const& /*point*/, int /*value*/) {}
};

// One flying spot. Speeds are world units per frame unit.
struct KiSpot {
    float life = 1.0f;         // falls once collected; the spot goes at 0
    int value = 0;
    bool collected = false;
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 velocity{0.0f, 0.0f};
    float drive = 1.6f;        // above 1 it is steered back, below it homes in ever more directly
    CurveLine* trail = nullptr;  // borrowed from the pool
};

// Glowing spots that dart off up or down, turn back and home in on a target, each trailing a
// tapered ribbon. Ribbons are pooled and handed from finished spots to new ones.
class HealthSpot {
public:
    static constexpr float kSpotSize = 3.5f;  // world units, drawn square

    // No spots; `spotDelegate` (not owned; may be null) hears of arrivals.
    explicit HealthSpot(HealthSpotDelegate* spotDelegate);
    // Deletes the sprite and every pooled ribbon.
    ~HealthSpot();
    HealthSpot(const HealthSpot&) = delete;
    HealthSpot& operator=(const HealthSpot&) = delete;

    // Launches a spot worth `value` from `point`, within 45 degrees of straight up or down and
    // the other way from the spot launched before it.
    void AddHealdSpot(b2Vec2 point, int value);
    // One frame: every spot flies toward `target`; those within 2 units arrive with "absorb".
    void Update(b2Vec2 target);
    // Ribbons and spots, in launch order.
    void Draw(GameGraphic* graphic);
    // A finished, empty ribbon of the pool (or a new one), reset for a new spot.
    CurveLine* GetCurveLine();
    // Drops every spot; their ribbons go back to the pool.
    void Clear();

    HealthSpotDelegate* delegate = nullptr;    // not owned
    GameSoundManager* soundManager = nullptr;  // not owned
    std::vector<KiSpot> spots;
    std::unique_ptr<GameSprite> sprite;  // "game_images/rdworld/ki_spot"
    float spotSize = kSpotSize;
    std::vector<std::unique_ptr<CurveLine>> pool;
};
