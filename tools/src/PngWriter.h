#pragma once

#include <string>
#include <vector>

// 8-bit RGBA PNG files with fixed settings and no time stamp, so the same pixels always give
// the same bytes.
class PngWriter {
public:
    // Writes `rgba` (width x height x 4 bytes, top row first) to `path`; false on any failure,
    // including a buffer of the wrong length.
    static bool Write(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height);
};
