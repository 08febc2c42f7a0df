#pragma once

#include "tools/src/Manifest.h"

#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

// Draws a manifest picture: its SVG file (tools/art/<name>.svg) rendered by librsvg through
// Cairo, or the C++ recipe it names.
class PictureRenderer {
public:
    // `artDir` holds the pictures' SVG files, in folders following the picture names.
    explicit PictureRenderer(std::string artDir);

    // The SVG file `picture` is drawn from.
    std::string SvgPath(const PictureEntry& picture) const;

    // Draws `picture` into `rgba`: width x height x 4 bytes, top row first, straight alpha.
    // False with `error` ("file:line: <svg file>: reason") when its SVG file is missing, cannot
    // be read or is not drawn at the picture's size.
    bool Paint(const PictureEntry& picture, std::vector<unsigned char>& rgba, std::string& error) const;

    // Renders the SVG file at `path`, whose viewBox must be 0 0 width height. False with `error`
    // ("<path>: reason") otherwise.
    static bool RenderSvg(const std::string& path, int width, int height, std::vector<unsigned char>& rgba,
                          std::string& error);

    // Cairo's premultiplied ARGB image as straight-alpha RGBA bytes, top row first.
    static void StraightRgba(cairo_surface_t* surface, std::vector<unsigned char>& rgba);

private:
    std::string artDir_;
};
