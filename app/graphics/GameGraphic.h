#pragma once

#include "app/graphics/GameColor.h"
#include "app/graphics/PolygonDrawing.h"
#include "app/graphics/TextAlignment.h"
#include "app/graphics/TextDrawing.h"

#include <box2d/b2_math.h>

#include <vector>

class GameCamera;
class GameCustomImage;

namespace platform {
class Program;
}

// The drawing facade every Draw(GameGraphic*) receives: the camera, the primitive drawer,
// the text state, the current colour with its stack and the stack of render targets.
// Everything is drawn in call order; there is no depth sorting.
class GameGraphic {
public:
    // White, no saved colours, no targets. The camera is bound by BindCamera.
    GameGraphic();
    ~GameGraphic();
    GameGraphic(const GameGraphic&) = delete;
    GameGraphic& operator=(const GameGraphic&) = delete;

    // Gives the graphic, its drawer and its text the shared camera (not owned).
    void BindCamera(GameCamera* sharedCamera);

    // The current colour (straight alpha); draws use its premultiplied twin.
    void SetColor(GameColor const& c);
    // Saves the current colour.
    void PushColor();
    // Restores the last saved colour; an empty stack leaves everything as it is.
    void PopColor();
    // Forgets every saved colour and sets opaque white (a new screen starts).
    void ResetColors();

    // Ends (pauses) the active target, if any, then begins `target` cleared to `clear` (by
    // default transparent black) and makes it the active one. Not owned.
    void PushTarget(GameCustomImage* target, GameColor const& clear = GameColor(0.0f, 0.0f, 0.0f, 0.0f));
    // Ends the active target and resumes the one below it, if any, without clearing.
    void PopTarget();

    // Commands fetched from now on use `program` (a full-screen effect's).
    void SetProgram(const platform::Program* program);
    // Back to the standard program.
    void ResetProgram();

    // What is drawn between these two (layers that stay put while the camera rests) may be shown
    // from a picture the renderer kept of them the frame before; the result is the same.
    void BeginCachedLayers();
    void EndCachedLayers();

    // Start of a frame: every pooled command and label is free again.
    void BeginFrame();

    // Draws `text` with the current font in the current colour. With `sharp` the labels are
    // rendered at their display size (crisper, one pool per size in use).
    void DrawString(char const* text, b2Vec2 position, float angle, TEXT_HALIGNMENT h, TEXT_VALIGNMENT v,
                    bool bold, bool outline, bool sharp);
    // The same with the labels rendered at rasterSize world units for this call.
    void DrawString(char const* text, b2Vec2 position, float angle, TEXT_HALIGNMENT h, TEXT_VALIGNMENT v,
                    float rasterSize, bool bold, bool outline);

    // The shared camera; not owned.
    GameCamera* camera = nullptr;
    PolygonDrawing drawing;
    TextDrawing text;
    GameColor color;
    std::vector<GameColor> colorStack;
    // Render targets being drawn into, innermost last; not owned.
    std::vector<GameCustomImage*> targetStack;

private:
    // Draws with the current font; `rasterOverride` > 0 renders at that many points.
    void DrawWithFont(char const* text, b2Vec2 position, float angle, TEXT_HALIGNMENT h, TEXT_VALIGNMENT v,
                      bool bold, bool outline, float rasterOverride);
};
