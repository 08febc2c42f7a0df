#pragma once

#include "app/graphics/GameColor.h"
#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"

#include <box2d/b2_math.h>
#include <memory>

class GameActionManager;
class GameGraphic;
class GameSprite;
struct Finger;

// What the colour picker tells the character screen.
class ColorPickerDelegate {
public:
    virtual ~ColorPickerDelegate() = default;
    // The pointer is on palette cell `index`, whose colour is `colour`; `source` is what the
    // picker was opened for.
    virtual void DidSelectColor(void* source, GameColor const& colour, int index) = 0;
};

// The pop-up palette of the character screen: the picture of COLOR_PALETTE in a frame of four
// corner pieces, with a pointer on the chosen cell showing its colour. Every touch on the
// palette reports the cell under the pointer at once, and every frame while held; a touch
// down elsewhere closes it. Positions are world units of the owner's menu view, times frame
// units.
class ColorPicker : public GameButtonDelegate, public ActionItemDelegate {
public:
    // The hidden picker over COLOR_PALETTE (its picture is shared, not copied).
    explicit ColorPicker(ColorPickerDelegate* delegate);
    // Deletes the action manager and the sprites; the palette picture stays with COLOR_PALETTE.
    ~ColorPicker() override;
    ColorPicker(const ColorPicker&) = delete;
    ColorPicker& operator=(const ColorPicker&) = delete;

    // Opens on palette cell `index` for `source` and fades in over 30; nothing while shown. An
    // index outside the palette (a damaged save, another phone) is taken as the nearest end.
    void Show(void* source, int index);
    // Fades out over 30 as a touch outside does (the owner's Done); nothing unless shown or
    // while already fading out.
    void Hide();
    // One frame of finger 0; the owner calls it only while shown and no fade runs.
    void ProcessFinger1(Finger* finger);
    // A new touch at p: on the palette or the pointer it moves the pointer there and reports;
    // anywhere else it closes the picker.
    void Finger1TouchDown(b2Vec2 const& p);
    // Reads the cell under the pointer into the picked colour and reports it.
    void UpdateColor();
    // The whole picker at the current alpha x the show amount; nothing visible while hidden.
    void Draw(GameGraphic* graphic);
    void DrawPaletteBackground(GameGraphic* graphic);

    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    void* source = nullptr;                  // not owned
    ColorPickerDelegate* delegate = nullptr;  // not owned
    std::unique_ptr<GameActionManager> actionManager;  // runs while paused
    std::unique_ptr<GameSprite> palette;  // null without COLOR_PALETTE
    std::unique_ptr<GameSprite> cornerPiece;
    std::unique_ptr<GameSprite> pointer;
    std::unique_ptr<GameSprite> pickedSwatch;
    float showAmount = 0.0f;
    GameColor pickedColor{1.0f, 1.0f, 1.0f, 1.0f};
    int showTweenId = 0;
    int hideTweenId = 0;
    bool shown = false;
    bool dragging = false;

private:
    // Puts the pointer on the middle of the palette cell under p, the nearest edge cell when p
    // lies outside.
    void MovePointerTo(b2Vec2 const& p);
};
