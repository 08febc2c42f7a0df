#pragma once

#include "app/graphics/GameColor.h"
#include "app/ui/ActionItemDelegate.h"
#include "scene/decorations/SpacePassers.h"

#include <box2d/b2_math.h>

#include <cstddef>
#include <vector>

class GameActionManager;
class GameCustomImage;
class GameGraphic;
class GameSprite;

// How one kind of astronaut is put together from its pictures (pixel measures).
struct AstronautHand {
    char const* picture;  // below the kind's folder
    b2Vec2 shoulder;      // where it hangs on the body: pixels from its left and top edges
    b2Vec2 pivot;         // its own turning point: pixels from its left and top edges
    float fromAngle;      // the wave goes back and forth between the two
    float toAngle;
    bool inFront;  // drawn over the body
};

struct AstronautKind {
    char const* folder;  // holds "/body" and the hands
    std::vector<AstronautHand> hands;
};

// A floating astronaut that waves as it drifts across the band, slowly turning. Its body and
// hands are drawn into a 100 x 100 pixel canvas (10 x 10 world units) every frame and the
// canvas is drawn tinted; canvases are shared through one pool for the whole run.
class SpaceAstronaut : public ActionItemDelegate {
public:
    static constexpr int kCanvasPixels = 100;

    // `kind` must live for the whole run.
    SpaceAstronaut(AstronautKind const& kind, b2Vec2 position, b2Vec2 velocity, float bandWidth);
    // The canvas goes back to the pool.
    ~SpaceAstronaut() override;
    SpaceAstronaut(SpaceAstronaut const&) = delete;
    SpaceAstronaut& operator=(SpaceAstronaut const&) = delete;

    virtual b2Vec2 GetPosition();
    // Redraws the canvas, moves one frame at the game speed and dies once past the band.
    virtual void Update();
    virtual void Draw(GameGraphic* graphic);
    // The turn is over.
    void DidFinishAction(int id) override;
    using ActionItemDelegate::ActionStateChange;

    // A spare canvas from the pool, or a new one; the pool keeps it for the whole run.
    static GameCustomImage* GetCanvas();
    // How many spare canvases the pool holds.
    static size_t CanvasPoolSize();
    // Deletes the spare canvases (end of a run, tests).
    static void ClearCanvasPool();

    bool alive = true;
    GameActionManager* actionManager;  // owned; freezes while paused
    int turnAction = 0;
    GameCustomImage* canvas;  // from the pool
    GameSprite* canvasSprite;  // owned; shows the canvas
    GameSprite* bodySprite;    // owned
    std::vector<GameSprite*> handSprites;  // owned, in the kind's order
    std::vector<b2Vec2> handOffsets;       // from the body's centre, world units
    AstronautKind const* kind;             // static
    GameColor color;
    float bandWidth;  // W
    b2Vec2 velocity;

private:
    void DrawCanvas();
};

// Waves one hand over its head.
class HiAstronaut : public SpaceAstronaut {
public:
    HiAstronaut(b2Vec2 position, b2Vec2 velocity, float bandWidth);
};

// Swings both arms.
class WavingAstronaut : public SpaceAstronaut {
public:
    WavingAstronaut(b2Vec2 position, b2Vec2 velocity, float bandWidth);
};

// Now and then an astronaut drifts across the band.
class SpaceAstronauts : public SpacePasserList<SpaceAstronaut> {
public:
    SpaceAstronauts();
    // Deletes the astronauts, and then every spare canvas of the pool.
    ~SpaceAstronauts();

    // Once a frame with the scene's flight distance; an astronaut the flight has left half a
    // band height behind goes as well.
    void Update(float flight);
    void SpawAstronaut(float flight);
};
