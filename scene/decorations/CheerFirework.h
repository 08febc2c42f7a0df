#pragma once

#include "app/ui/ActionItemDelegate.h"

#include <box2d/b2_math.h>

#include <vector>

class GameActionManager;
class GameGraphic;
class GameSprite;

// One piece of confetti: it falls, spins and sways from side to side.
struct FallingPaper {
    b2Vec2 position;
    b2Vec2 size;  // width and height
    float red;
    float green;
    float blue;
    float alpha;
    float swayTimer;  // frame units until the sway turns
    float angle;
    float spin;  // radians per frame unit
    b2Vec2 velocity;
    float swayAcceleration;
};

// The confetti over the whole view when a win is celebrated: ten by ten papers start one
// view above it and fall for the cheer time, recycled at the top as they leave at the
// bottom; after it only every fourth place keeps falling, until none is left. A "win" sound
// plays 60 frames after the start.
class CheerFirework : public ActionItemDelegate {
public:
    static constexpr float kCheerTime = 300.0f;
    static constexpr int kGrid = 10;
    static constexpr float kSoundDelay = 60.0f;

    CheerFirework();
    ~CheerFirework() override;
    CheerFirework(CheerFirework const&) = delete;
    CheerFirework& operator=(CheerFirework const&) = delete;

    // A new cheer: the papers of the last one go, the cheer time starts again and the sound
    // is due in 60 frames at the game speed.
    void Start();
    // Once a frame before UpdatePaperFall: the grid of papers above the view when a cheer
    // has none yet.
    void LoadAllPapersIfNeeded();
    // Once a frame: the fall, the recycling at the top and the sideways wrap.
    void UpdatePaperFall();
    // A paper somewhere in the cell around `centre`.
    void InitPaper(FallingPaper& paper, b2Vec2 const& centre, b2Vec2 const& cell);
    void Draw(GameGraphic* graphic);
    // The sound timer ended.
    void DidFinishAction(int id) override;
    using ActionItemDelegate::ActionStateChange;

    GameActionManager* actionManager;  // owned; freezes while paused
    GameSprite* sprite;                // "framework_images/rectangle_mask"; owned
    std::vector<FallingPaper> papers;
    float cheerTime = 0.0f;  // frame units left
    int gridCount = 0;
    int winTimer = 0;
};
