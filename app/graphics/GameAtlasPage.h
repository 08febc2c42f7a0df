#pragma once

#include <memory>
#include <string>

namespace platform {
class Texture;
}  // namespace platform

// One page of an atlas: a picture file holding many listed pictures side by side, each in a
// border that repeats its edge pixels. Its pictures share one texture, so that consecutive
// draws of them merge into one draw call. The page holds no texture itself: each of its
// pictures keeps it while in use, and the texture goes when the last one lets go.
class GameAtlasPage {
public:
    explicit GameAtlasPage(std::string path) : path_(std::move(path)) {}

    // The page's texture, decoded and uploaded unless one of its pictures still holds it. Null
    // when the page cannot be decoded: its pictures then use their own files (named on stderr
    // once).
    std::shared_ptr<platform::Texture> Acquire();

    const std::string& Path() const { return path_; }
    bool Damaged() const { return damaged_; }

private:
    std::string path_;
    std::weak_ptr<platform::Texture> texture_;
    bool damaged_ = false;
};
