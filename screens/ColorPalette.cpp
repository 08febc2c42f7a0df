/*
 * Looks colours up in a picture by reading one pixel at the centre of the indexed cell.
 */
#include "screens/ColorPalette.h"

#include "app/graphics/GameImage.h"

#include <algorithm>

ColorPalette* COLOR_PALETTE = nullptr;

ColorPalette::ColorPalette() : ColorPalette(new GameImage(kPicture, "game_images/col_palette", true, true)) {}

ColorPalette::ColorPalette(GameImage* picture) : image(picture)
{
    if (image != nullptr)
        cellSize = image->pixelWidth / columns;
}

// Defined here because deleting the image needs the full GameImage type, which the header only
// declares.
ColorPalette::~ColorPalette() = default;

GameColor ColorPalette::GetColor(int index) const
{
    const GameColor black(0.0f, 0.0f, 0.0f, 1.0f);
    if (image == nullptr || image->pixels == nullptr)
        return black;
    const long width = image->pixelWidth;
    const long height = image->pixelHeight;
    const long area = width * height;
    // Fewer than three bytes per pixel cannot hold a colour; the size check also keeps the
    // division below from dividing by zero.
    if (width <= 0 || height <= 0 || image->pixelBytes < area * 3)
        return black;
    const long bytesPerPixel = image->pixelBytes / area;
    const int cell = std::clamp(index, 0, rows * columns - 1);
    // In a picture 400 wide cells are 16 pixels, so index 27 is column 2, row 1 and samples x 8 +
    // 32 = 40, y 8 + 16 = 24.
    const long x = std::min<long>(cellSize / 2 + static_cast<long>(cellSize) * (cell % columns), width - 1);
    const long y = std::min<long>(cellSize / 2 + static_cast<long>(cellSize) * (cell / columns), height - 1);
    const uint8_t* p = image->pixels + (y * width + x) * bytesPerPixel;
    constexpr float kByte = 1.0f / 255.0f;
    const float alpha = bytesPerPixel >= 4 ? p[3] * kByte : 1.0f;
    return GameColor(p[0] * kByte, p[1] * kByte, p[2] * kByte, alpha);
}
