#pragma once

#include "app/graphics/TextAlignment.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Label;
}

// One pool of engine labels of one raster size and style. Labels are costly to make, so each
// is handed out once per frame and reused in the next.
class TextFontDrawing {
public:
    TextFontDrawing(float size, bool bold, bool outline);
    ~TextFontDrawing();
    TextFontDrawing(const TextFontDrawing&) = delete;
    TextFontDrawing& operator=(const TextFontDrawing&) = delete;

    // The next free label of this frame, made when the pool has none left; null when the
    // engine cannot make one (font file missing).
    platform::Label* GetFontDrawing(std::string const& path, FONT_TYPE type);

    // Start of a frame: every label is free again.
    void Reset() { next = 0; }

    // Labels made so far.
    std::vector<std::unique_ptr<platform::Label>> labels;
    // Index of the next label to hand out.
    int next = 0;
    // Raster size of the labels.
    float size;
    bool bold;
    bool outline;
};
