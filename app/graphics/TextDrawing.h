#pragma once

#include "app/graphics/TextFont.h"

#include "platform/Types.h"

#include <memory>
#include <vector>

class GameCamera;

// The graphic's text state: the camera, the colour of the next label, the fonts made so far
// (one per file name, kept for the run) and the current font.
class TextDrawing {
public:
    TextDrawing();
    ~TextDrawing();
    TextDrawing(const TextDrawing&) = delete;
    TextDrawing& operator=(const TextDrawing&) = delete;

    // Makes the font of file `name` under "GameData/Font/" current, creating it on first use.
    void SetFont(char const* name);

    // Text of the current font is `size` world units tall at zoom 1 from now on; nothing
    // happens without a current font.
    void SetFontSize(float size);

    // Start of a frame: every font's labels are free again.
    void ResetPools();

    // The shared camera; not owned.
    GameCamera* camera = nullptr;
    // Colour of the next label, straight alpha.
    platform::Color4B textColor{255, 255, 255, 255};
    std::vector<std::unique_ptr<TextFont>> fonts;
    // Font of the next DrawString; null until SetFont.
    TextFont* currentFont = nullptr;
};
