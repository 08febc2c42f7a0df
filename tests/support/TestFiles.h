#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A TrueType font for label tests: the game's own under the asset root when generated, else a
// system font; "" when there is none.
std::string TestFontPath();

// Reads a PNG with libpng directly (not through the platform's loader), as 8-bit RGBA, top row
// first. `colourType` receives the file's own colour type (6 = RGBA). False when unreadable.
bool ReadPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                 int* colourType = nullptr);

// Writes raw bytes to a file (for corrupt-file cases). False on failure.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The names of the files in `dir` that begin with `prefix` (a temporary file left behind, a
// file moved aside).
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix);

// A fresh temporary directory, removed with everything in it at destruction.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    // The directory with a trailing '/'.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace testsupport
