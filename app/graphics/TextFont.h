#pragma once

#include "app/graphics/TextAlignment.h"
#include "app/graphics/TextFontDrawing.h"

#include "platform/Types.h"

#include <box2d/b2_math.h>

#include <memory>
#include <string>
#include <vector>

class GameCamera;

namespace platform {
class Label;
}

// One font file with its label pools, one per (raster size, bold, outline). Sizes: the text
// is about displaySize / INVERT_WORLD_RATIO world units tall at zoom 1.
class TextFont {
public:
    // The font "GameData/Font/" + name; TrueType when the name contains ".ttf".
    explicit TextFont(char const* name);
    ~TextFont();
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;

    // The next label of the pool of the current raster size and style (the pool is made
    // when missing); null when no label can be made.
    platform::Label* GetFontDrawing();

    // Draws one text whose left, centre or right end (h) and top, middle or bottom (v) stand
    // at `position`. The two unnamed floats are not used. Sets lastLabel and lastSize.
    void DrawString(char const* text, b2Vec2 position, float, float, float angle, TEXT_HALIGNMENT h,
                    TEXT_VALIGNMENT v, platform::Color4B const& color, GameCamera* camera);

    // Start of a frame: every pool's labels are free again.
    void ResetPools();

    // The file name as given to SetFont.
    std::string name;
    std::vector<std::unique_ptr<TextFontDrawing>> pools;
    // Label scale factor = displaySize / rasterSize.
    float scale = 1.0f;
    // Wanted text height in screen points at camera scale 10.
    float displaySize = 60.0f;
    // "GameData/Font/" + name.
    std::string path;
    FONT_TYPE type = FONT_TYPE_BITMAP;
    // Font size the labels are rendered at.
    float rasterSize = 60.0f;
    // Style of the next labels.
    bool bold = false;
    bool outline = false;
    platform::Color4B outlineColor{255, 255, 255, 255};
    // The label of the last DrawString (null when it drew nothing).
    platform::Label* lastLabel = nullptr;
    // Size of the last text in world units at zoom 1.
    b2Vec2 lastSize{0.0f, 0.0f};
};
