#pragma once

#include <string>
#include <vector>

typedef struct _cairo cairo_t;

// The colour palette fighters' body, face and eye colours are picked from: 14 rows of 25 flat
// cells over the whole canvas. Row 0 runs from white to black (the stickman's light grey at
// column 8, black eyes at 24); every other row holds 25 hues around the colour wheel, the rows
// going from pale through full to deep colours.
class PaletteCells {
public:
    static constexpr int kRows = 14;
    static constexpr int kColumns = 25;

    // Empty when there are no arguments, else the fault.
    static std::string Check(const std::vector<double>& args);

    // Fills the `width` x `height` canvas with the cells.
    static void Draw(cairo_t* cr, int width, int height, const std::vector<double>& args);
};
