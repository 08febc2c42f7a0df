#pragma once

// Where a text stands relative to its position. Any other value counts as centre (the
// underlying type is fixed so that such values are still valid).
enum TEXT_HALIGNMENT : int {
    TEXT_HALIGNMENT_LEFT = 0,
    TEXT_HALIGNMENT_CENTER = 1,
    TEXT_HALIGNMENT_RIGHT = 2,
};

enum TEXT_VALIGNMENT : int {
    TEXT_VALIGNMENT_TOP = 0,
    TEXT_VALIGNMENT_CENTER = 1,
    TEXT_VALIGNMENT_BOTTOM = 2,
};

// How a font file is rendered: TrueType when its name contains ".ttf", else a bitmap font.
enum FONT_TYPE : int {
    FONT_TYPE_BITMAP = 0,
    FONT_TYPE_TRUETYPE = 1,
};
