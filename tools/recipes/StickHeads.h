#pragma once

#include <string>
#include <vector>

typedef struct _cairo cairo_t;

// The 25 built-in head looks of the stickman, drawn white and grey on transparent so that the
// skin's face colour tints them. Each is a face disc centred on the canvas (radius 64 of 176
// units, scaled to the canvas) with its own hair, hat, ears or beard; the look faces +x, the
// skin mirrors it when the fighter looks left. The eyes are another picture: the front upper
// half of the disc stays clear.
class StickHeads {
public:
    // Number of distinct looks: recipe argument 0 .. kCount - 1.
    static constexpr int kCount = 25;

    // Empty when `args` is one whole look number in range, else the fault.
    static std::string Check(const std::vector<double>& args);

    // Draws look args[0] over the `width` x `height` canvas.
    static void Draw(cairo_t* cr, int width, int height, const std::vector<double>& args);
};
