#pragma once

#include <string>
#include <vector>

typedef struct _cairo cairo_t;

// The pictures drawn in C++ (tools/recipes/), by the name a manifest picture's "recipe" line gives.
class RecipeBook {
public:
    // Empty when `name` is a known recipe and `args` suit it, else the fault.
    static std::string Check(const std::string& name, const std::vector<double>& args);

    // Draws the recipe on `cr` over a `width` x `height` canvas; unknown names draw nothing
    // (Check has refused them already).
    static void Draw(const std::string& name, cairo_t* cr, int width, int height, const std::vector<double>& args);
};
