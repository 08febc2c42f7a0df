#pragma once

#include <string>

// Draws the printable ASCII characters of an outline font into one picture and writes a bitmap
// font: a text description (.fnt: info, common, page and char lines) and its page picture beside
// it (same name, .png), white glyphs on transparent so that the game tints them.
class BitmapFontWriter {
public:
    // `fntPath` ends in ".fnt"; the picture goes to the same path with ".png". False with a message
    // in `error` when the font cannot be read or a file cannot be written.
    static bool Write(const std::string& fontFile, int pixelSize, const std::string& fntPath, std::string& error);
};
