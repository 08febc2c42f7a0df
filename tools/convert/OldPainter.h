#pragma once

#include "src/Manifest.h"

#include <map>
#include <string>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _cairo cairo_t;

// One drawing step of a picture in the former drawing language: the operation's name and its
// words, already split.
struct PictureOp {
    SourcePlace place;
    std::string name;                // "fill", "stroke", "erase", "colour", "recipe", ...
    std::vector<std::string> words;  // everything after the name; quoted text kept whole
};

// Draws a picture of the former drawing language with Cairo, as the generator did before its
// pictures became SVG files: its operations, in order, on a transparent canvas with white as the
// first colour. Coordinates are pixels, origin at the top-left corner, y down; angles in
// degrees, clockwise. The converter compares its SVG files with these pictures.
class OldPainter {
public:
    // `fonts` maps the font paths below GameData/ that "font" names to their files.
    explicit OldPainter(std::map<std::string, std::string> fonts);
    ~OldPainter();
    OldPainter(const OldPainter&) = delete;
    OldPainter& operator=(const OldPainter&) = delete;

    // Checks one operation's name and words; empty when it can be drawn, else the fault.
    static std::string CheckOp(const PictureOp& op);

    // Draws `picture` into `rgba`: width x height x 4 bytes, top row first, straight alpha.
    // False with `error` ("file:line: ...") when an operation cannot be carried out.
    bool Paint(const PictureEntry& picture, const std::vector<PictureOp>& ops, std::vector<unsigned char>& rgba,
               std::string& error);

    // The font face for a path below GameData/, loaded once; null with `error` set when missing.
    cairo_font_face_t* Font(const std::string& relativePath, std::string& error);

    // Adds the path of a "text" shape (`op`: fill|stroke|erase text cx cy size "words") to `cr`,
    // centred on cx cy by its inked extent.
    static void AddTextPath(cairo_t* cr, const PictureOp& op, cairo_font_face_t* font);

    // The font that "text" uses until a "font" operation names another, below GameData/.
    static constexpr const char* kDefaultFont = "Font/comic_sans.ttf";

private:
    std::map<std::string, std::string> fontFiles_;
    std::map<std::string, cairo_font_face_t*> fonts_;
};
