#pragma once

#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

namespace platform {

// Fonts opened through SDL_ttf, one per (file, size, bold, outline), kept until Clear. Style and
// outline are fixed per entry because changing them on an open font throws its glyph cache away.
// Callers hold Lock() while they use a returned font.
class FontCache {
public:
    // The one cache of the process.
    static FontCache& Shared();

    // The font for `path` at `size` points; null when the file is missing or not a font. Failures
    // are not cached (the file may appear later); a file that is there but no font is told once
    // on stderr.
    TTF_Font* Get(const std::string& path, float size, bool bold, int outline);
    // Closes every font.
    void Clear();
    std::mutex& Lock() { return lock_; }

private:
    FontCache() = default;
    ~FontCache() = default;

    using Key = std::tuple<std::string, int, bool, int>;  // size in quarter points
    std::map<Key, TTF_Font*> fonts_;
    bool ttfStarted_ = false;
    std::set<std::string> told_;
    std::mutex lock_;
};

}  // namespace platform
