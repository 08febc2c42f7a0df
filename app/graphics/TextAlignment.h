#pragma once

// Where a text stands relative to its position. Any other value counts as centre.
enum TEXT_HALIGNMENT {
    TEXT_HALIGNMENT_LEFT = 0,
    TEXT_HALIGNMENT_CENTER = 1,
    TEXT_HALIGNMENT_RIGHT = 2,
};

enum TEXT_VALIGNMENT {
    TEXT_VALIGNMENT_TOP = 0,
    TEXT_VALIGNMENT_CENTER = 1,
    TEXT_VALIGNMENT_BOTTOM = 2,
};

// How a font file is rendered: TrueType when its name contains ".ttf", else a bitmap font.
enum FONT_TYPE {
    FONT_TYPE_BITMAP = 0,
    FONT_TYPE_TRUETYPE = 1,
};
