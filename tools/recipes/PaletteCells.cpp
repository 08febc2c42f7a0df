/*
 * Paints a grid of flat colours on a cairo surface: a grey ramp in the first row, and below it
 * hues by column with lightness and saturation set by the row, turned into RGB one cell at a time.
 */
#include "tools/recipes/PaletteCells.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {

// Hue 0..1 around the wheel, saturation and lightness 0..1, to red, green and blue.
void FromHsl(double h, double s, double l, double rgb[3]) {
    const double c = (1 - std::fabs(2 * l - 1)) * s;
    const double hp = h * 6;
    const double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    // The modulo folds h = 1 back onto sector 0, so both ends of the wheel give red.
    switch (static_cast<int>(hp) % 6) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    // Shifts the channels so that the largest and smallest average to l.
    const double m = l - c / 2;
    rgb[0] = r + m;
    rgb[1] = g + m;
    rgb[2] = b + m;
}

}  // namespace

std::string PaletteCells::Check(const std::vector<double>& args) {
    return args.empty() ? "" : "the palette takes no numbers";
}

void PaletteCells::Draw(cairo_t* cr, int width, int height, const std::vector<double>& /*args*/) {
    const double cellW = static_cast<double>(width) / kColumns;
    const double cellH = static_cast<double>(height) / kRows;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            double rgb[3];
            if (row == 0) {
                // Dividing by 24 makes the last column exactly 0; column 8 gives 1 - 8/24 = 0.667.
                const double grey = 1.0 - static_cast<double>(column) / (kColumns - 1);
                rgb[0] = rgb[1] = rgb[2] = grey;
            } else {
                // Rows 1..13: lightness from 0.85 down to 0.2, fully saturated in the middle.
                const double t = static_cast<double>(row - 1) / (kRows - 2);
                const double lightness = 0.85 - 0.65 * t;
                // The cap takes effect from row 7 on: t = 6/12 would give 1.05, while row 6 has
                // 0.967.
                const double saturation = std::min(1.0, 0.55 + t);
                FromHsl(static_cast<double>(column) / kColumns, saturation, lightness, rgb);
            }
            cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
            cairo_rectangle(cr, column * cellW, row * cellH, cellW, cellH);
            cairo_fill(cr);
        }
    }
}
