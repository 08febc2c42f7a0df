/*
 * Lets the player pick a colour from a palette picture that fades in and out. Show puts the
 * pointer on the cell of a saved index; after that a finger on the palette snaps the pointer to a
 * cell, and the index is worked out again from the pointer's position and reported to the
 * delegate. The pointer's position is therefore the state that links touch, index and drawing. A
 * touch elsewhere starts the fade-out, and the picker counts as shown until that fade ends.
 */
#include "store/ColorPicker.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "app/ui/WidgetSupport.h"
#include "screens/ColorPalette.h"
#include "widgets/PickerSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A sprite of the listed picture `name`, `width` wide with its height in proportion.
std::unique_ptr<GameSprite> SizedSprite(GameImage* image, float width)
{
    // A null image gives a null sprite, which is why the code below tests each sprite before using
    // it.
    if (image == nullptr)
        return nullptr;
    auto sprite = std::make_unique<GameSprite>(image);
    // The width sets one scale for both axes: a 20 by 10 picture asked to be 45 wide becomes 45 by
    // 22.5. Without a natural width there is nothing to divide by, and the size stays as
    // constructed.
    if (sprite->naturalSize.x > 0.0f)
        sprite->size = (width / sprite->naturalSize.x) * sprite->naturalSize;
    return sprite;
}

bool Inside(GameSprite* sprite, b2Vec2 const& p)
{
    return sprite != nullptr && WidgetSupport::InsideTurnedRectangle(p, sprite->position, sprite->size, sprite->angle);
}

// Without a palette this counts one cell, so that clamping to Cells() - 1 still has a valid range,
// 0 to 0.
int Cells() { return COLOR_PALETTE != nullptr ? COLOR_PALETTE->rows * COLOR_PALETTE->columns : 1; }

}  // namespace

ColorPicker::ColorPicker(ColorPickerDelegate* owner) : delegate(owner)
{
    actionManager = std::make_unique<GameActionManager>();
    actionManager->runWhilePaused = true;
    if (COLOR_PALETTE != nullptr)
        palette = SizedSprite(COLOR_PALETTE->image.get(), 45.0f);
    if (palette != nullptr)
        palette->position.Set(0.0f, -7.0f);
    pointer = SizedSprite(ListedImage("game_images/color_pointer"), 8.0f);
    if (pointer != nullptr && palette != nullptr)
        pointer->position = palette->position;
    pickedSwatch = SizedSprite(ListedImage("game_images/picked_color"), 8.0f);
    // The swatch is drawn right over the pointer, so it takes the pointer's size.
    if (pickedSwatch != nullptr && pointer != nullptr)
        pickedSwatch->size = pointer->size;
    cornerPiece = SizedSprite(ListedImage("game_images/palette_bg"), 10.0f);
}

ColorPicker::~ColorPicker() = default;

void ColorPicker::Show(void* forSource, int index)
{
    // Still true during the fade-out, so a call made then is ignored and the old source stays.
    if (shown)
        return;
    source = forSource;
    // The index comes from the save file or another phone: keep it on the palette.
    const int cell = std::clamp(index, 0, Cells() - 1);
    if (palette != nullptr && pointer != nullptr && COLOR_PALETTE != nullptr && COLOR_PALETTE->image != nullptr) {
        const ColorPalette& table = *COLOR_PALETTE;
        const int c = table.cellSize;
        const int column = cell % table.columns;
        const int row = cell / table.columns;
        // Pixel offset of the cell's middle from the picture's middle. With 10-pixel cells, 9
        // columns and a 90 by 50 picture, index 11 is column 2, row 1, giving px = 20 + 5 - 45 =
        // -20 and py = 25 - 15 = 10. Rows count down from the top while world y points up, hence
        // the swapped subtraction.
        const float px = static_cast<float>(c * column + c / 2 - table.image->pixelWidth / 2);
        const float py = static_cast<float>(table.image->pixelHeight / 2 - (c * row + c / 2));
        const b2Vec2 scale(palette->naturalSize.x > 0.0f ? palette->size.x / palette->naturalSize.x : 0.0f,
                           palette->naturalSize.y > 0.0f ? palette->size.y / palette->naturalSize.y : 0.0f);
        const b2Vec2 d(px * WORLD_RATIO * scale.x, py * WORLD_RATIO * scale.y);
        const float a = palette->angle;
        // The offset is turned by the palette's angle; UpdateColor applies the opposite turn.
        pointer->position = palette->position + b2Vec2(d.x * std::cos(a) - d.y * std::sin(a),
                                                       d.x * std::sin(a) + d.y * std::cos(a));
    }
    // Sets the swatch colour only; the delegate hears nothing until the player touches a cell.
    pickedColor = COLOR_PALETTE != nullptr ? COLOR_PALETTE->GetColor(cell) : GameColor(0.0f, 0.0f, 0.0f, 1.0f);
    showAmount = 0.0f;
    shown = true;
    showTweenId = actionManager->AddAction(showAmount, LinearFade(0.0f, 1.0f), this);
}

void ColorPicker::Hide()
{
    // A second call during the fade-out must not restart it.
    if (!shown || hideTweenId != 0)
        return;
    showAmount = 1.0f;
    hideTweenId = actionManager->AddAction(showAmount, LinearFade(1.0f, 0.0f), this);
}

void ColorPicker::ProcessFinger1(Finger* finger)
{
    if (finger == nullptr)
        return;
    const b2Vec2 p(finger->camX, finger->camY);
    // State 2 ends the drag and state 1 begins a touch. Other states count as movement, and only
    // if the touch began on the palette or pointer.
    if (finger->state == 2) {
        dragging = false;
    } else if (finger->state == 1) {
        Finger1TouchDown(p);
    } else if (dragging) {
        MovePointerTo(p);
        UpdateColor();
    }
}

void ColorPicker::Finger1TouchDown(b2Vec2 const& p)
{
    dragging = false;
    // The pointer is tested too because it can hang over the palette's edge when it sits on a
    // border cell.
    if (Inside(pointer.get(), p) || Inside(palette.get(), p)) {
        MovePointerTo(p);
        UpdateColor();
        dragging = true;
        return;
    }
    Hide();
}

void ColorPicker::MovePointerTo(b2Vec2 const& p)
{
    if (palette == nullptr || pointer == nullptr || COLOR_PALETTE == nullptr)
        return;
    const int columns = COLOR_PALETTE->columns;
    const float left = palette->position.x - 0.5f * palette->size.x;
    const float bottom = palette->position.y - 0.5f * palette->size.y;
    // Cells are treated as square, so the width of one column also serves as the row height.
    const float k = palette->size.x / columns;
    if (!(k > 0.0f))
        return;
    // A finger dragged past the edge stays on the border cell. With 9 columns over a width of 45,
    // k is 5; a finger at x = -10 with the left edge at -22.5 gives 12.5 / 5, column 2, whose
    // middle is again -10.
    const int column = std::clamp(static_cast<int>(std::trunc((p.x - left) / k)), 0, columns - 1);
    // This row counts up from the bottom and serves only to place the pointer; the palette index
    // counts rows from the top.
    const int row = std::clamp(static_cast<int>(std::trunc((p.y - bottom) / k)), 0, COLOR_PALETTE->rows - 1);
    pointer->position.Set(left + 0.5f * k + column * k, bottom + 0.5f * k + row * k);
}

void ColorPicker::UpdateColor()
{
    int index = 0;
    if (palette != nullptr && pointer != nullptr && COLOR_PALETTE != nullptr && COLOR_PALETTE->image != nullptr) {
        const ColorPalette& table = *COLOR_PALETTE;
        const b2Vec2 d = pointer->position - palette->position;
        const float a = palette->angle;
        const float dx = d.x * std::cos(a) + d.y * std::sin(a);
        const float dy = d.y * std::cos(a) - d.x * std::sin(a);
        const float scaleX = palette->naturalSize.x > 0.0f ? palette->size.x / palette->naturalSize.x : 1.0f;
        const float scaleY = palette->naturalSize.y > 0.0f ? palette->size.y / palette->naturalSize.y : 1.0f;
        // Undoes the scaling of Show and moves the origin to the picture's top left corner. In the
        // example there, -20 and 10 become x = 25 and y = 15, so column 2, row 1 and index 2 + 9 *
        // 1 = 11.
        const int x = static_cast<int>(std::trunc(dx * INVERT_WORLD_RATIO / scaleX)) + table.image->pixelWidth / 2;
        const int y = table.image->pixelHeight / 2 - static_cast<int>(std::trunc(dy * INVERT_WORLD_RATIO / scaleY));
        const int c = table.cellSize;
        if (c > 0)
            index = x / c + table.columns * (y / c);
        index = std::clamp(index, 0, Cells() - 1);
    }
    pickedColor = COLOR_PALETTE != nullptr ? COLOR_PALETTE->GetColor(index) : GameColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Runs for every movement of a drag, even when the cell is unchanged, so the delegate can hear
    // the same index repeatedly.
    if (delegate != nullptr)
        delegate->DidSelectColor(source, pickedColor, index);
}

void ColorPicker::DidFinishAction(int id)
{
    // Zero marks an idle tween field, so an id of 0 would otherwise match one that is not running.
    if (id == 0)
        return;
    if (id == showTweenId) {
        showTweenId = 0;
    } else if (id == hideTweenId) {
        hideTweenId = 0;
        shown = false;
    }
}

void ColorPicker::ActionStateChange(int /*id*/, float /*value*/) {}

void ColorPicker::DrawPaletteBackground(GameGraphic* graphic)
{
    if (palette == nullptr || cornerPiece == nullptr)
        return;
    const b2Vec2 P = palette->position;
    const b2Vec2 S = palette->size;
    const b2Vec2 Q = cornerPiece->size;
    // Each corner piece reaches 2 units past the palette: for a width of 45 centred on 0 and a
    // piece 10 wide, its centre is at -19.5 and its outer edge at -24.5.
    const float left = P.x - 0.5f * S.x + 0.5f * Q.x - 2.0f;
    const float right = P.x + 0.5f * S.x - 0.5f * Q.x + 2.0f;
    const float top = P.y + 0.5f * S.y - 0.5f * Q.y + 2.0f;
    const float bottom = P.y - 0.5f * S.y + 0.5f * Q.y - 2.0f;
    const struct {
        float x, y;
        FlipEnum flip;
    } corners[] = {{left, top, FLIP_NONE}, {right, bottom, FLIP_BOTH}, {left, bottom, FLIP_VERTICAL},
                   {right, top, FLIP_HORIZONTAL}};
    for (auto const& corner : corners) {
        cornerPiece->position.Set(corner.x, corner.y);
        cornerPiece->flip = corner.flip;
        cornerPiece->Draw(graphic);
    }
}

void ColorPicker::Draw(GameGraphic* graphic)
{
    graphic->PushColor();
    // The caller's opacity multiplies the picker's own, so a screen at 0.5 and a picker at 0.5
    // draw at 0.25.
    const float a = graphic->color.a * showAmount;
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
    DrawPaletteBackground(graphic);
    if (palette != nullptr)
        palette->Draw(graphic);
    if (pointer != nullptr)
        pointer->Draw(graphic);
    // Only the picked red, green and blue are used; the alpha remains that of the fade.
    graphic->SetColor(GameColor(pickedColor.r, pickedColor.g, pickedColor.b, a));
    if (pickedSwatch != nullptr && pointer != nullptr) {
        // The swatch is placed here at each draw, so moving the pointer is enough to move both.
        pickedSwatch->position = pointer->position;
        pickedSwatch->Draw(graphic);
    }
    graphic->PopColor();
}
