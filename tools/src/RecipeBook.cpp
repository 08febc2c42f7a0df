/*
 * Finds recipes by name in a fixed table and forwards to their functions. Check and Draw share the
 * same lookup, so a name Check knows is one Draw can find.
 */
#include "tools/src/RecipeBook.h"

#include "tools/recipes/PaletteCells.h"

namespace {

// A table row. `check` returns an empty text when the arguments suit the recipe, else the fault.
struct Recipe {
    const char* name;
    std::string (*check)(const std::vector<double>& args);
    void (*draw)(cairo_t* cr, int width, int height, const std::vector<double>& args);
};

// Every recipe is named here, so the linker keeps it and a manifest can find it.
const Recipe kRecipes[] = {
    {"palette_cells", PaletteCells::Check, PaletteCells::Draw},
};

// Compares text, not pointers, and is case-sensitive; null when no row matches.
const Recipe* Find(const std::string& name) {
    for (const auto& recipe : kRecipes) {
        if (name == recipe.name) {
            return &recipe;
        }
    }
    return nullptr;
}

}  // namespace

std::string RecipeBook::Check(const std::string& name, const std::vector<double>& args) {
    const Recipe* recipe = Find(name);
    if (recipe == nullptr) {
        return "unknown recipe \"" + name + "\"";
    }
    return recipe->check(args);
}

void RecipeBook::Draw(const std::string& name, cairo_t* cr, int width, int height, const std::vector<double>& args) {
    const Recipe* recipe = Find(name);
    if (recipe != nullptr) {
        recipe->draw(cr, width, height, args);
    }
}
