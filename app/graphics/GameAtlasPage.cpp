/*
 * Hands out one shared texture per atlas page: a live one is reused through a weak pointer,
 * otherwise the file is decoded again. A failed decode marks the page, so later calls return null
 * without touching the file.
 */
#include "app/graphics/GameAtlasPage.h"

#include "platform/Image.h"
#include "platform/Texture.h"

#include <cstdio>
#include <utility>

std::shared_ptr<platform::Texture> GameAtlasPage::Acquire() {
    if (damaged_) {
        return nullptr;
    }
    if (std::shared_ptr<platform::Texture> held = texture_.lock()) {
        return held;
    }
    platform::Image image;
    if (!image.DecodeFile(path_) || image.IsEmpty()) {
        std::fprintf(stderr, "tamberk_game: the atlas %s cannot be used: %s\n", path_.c_str(), image.Error().c_str());
        damaged_ = true;
        return nullptr;
    }
    std::shared_ptr<platform::Texture> texture = platform::Texture::FromImage(std::move(image));
    texture_ = texture;
    return texture;
}
