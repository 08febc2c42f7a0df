/*
 * Splits a line at blanks, taking both sizes as text first so that a bad width does not stop the
 * height from being read.
 */
#include "app/data/ImageList.h"

#include <cstdlib>
#include <sstream>

namespace {

int ParseSide(std::string const& field) {
    char* end = nullptr;
    const long value = std::strtol(field.c_str(), &end, 10);
    // An unmoved end means no number was found; "12px" still gives 12.
    if (end == field.c_str() || value < 0) {
        return 0;
    }
    return static_cast<int>(value > ImageListEntry::kMaxSide ? ImageListEntry::kMaxSide : value);
}

}  // namespace

bool ImageListEntry::Parse(std::string const& line, ImageListEntry& entry) {
    std::istringstream fields(line);
    std::string width;
    std::string height;
    entry = ImageListEntry();
    fields >> entry.name >> width >> height;
    entry.width = ParseSide(width);
    entry.height = ParseSide(height);
    return !entry.name.empty();
}
