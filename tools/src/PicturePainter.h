#pragma once

#include "src/Manifest.h"

#include <map>
#include <string>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;

// Draws a manifest picture with Cairo: its shape operations and C++ recipes, in order, on a
// transparent canvas with white as the first colour. Coordinates are pixels, origin at the
// top-left corner, y down; angles in degrees, clockwise.
class PicturePainter {
public:
    // `gameDataDir` is where the fonts named by "font" and used by "text" are found.
    explicit PicturePainter(std::string gameDataDir);
    ~PicturePainter();
    PicturePainter(const PicturePainter&) = delete;
    PicturePainter& operator=(const PicturePainter&) = delete;

    // Checks one operation's name and words; empty when it can be drawn, else the fault.
    static std::string CheckOp(const PictureOp& op);

    // Draws `picture` into `rgba`: width x height x 4 bytes, top row first, straight alpha.
    // False with `error` ("file:line: ...") when an operation cannot be carried out.
    bool Paint(const PictureEntry& picture, std::vector<unsigned char>& rgba, std::string& error);

    // The font that "text" uses until a "font" operation names another, below GameData/.
    static constexpr const char* kDefaultFont = "Font/comic_sans.ttf";

private:
    cairo_font_face_t* Font(const std::string& relativePath, std::string& error);

    std::string gameDataDir_;
    std::map<std::string, cairo_font_face_t*> fonts_;
};
