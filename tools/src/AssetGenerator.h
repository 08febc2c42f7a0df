#pragma once

#include "tools/src/Manifest.h"

#include <string>
#include <vector>

// Writes the GameData tree from the manifest: the copied files first, then every picture, the
// image list and the two preload lists, then every sound.
class AssetGenerator {
public:
    // Parses every "*.txt" of `manifestDir` in name order into `manifest`. False when the folder
    // cannot be read or any line is faulty; every fault is appended to `errors`.
    static bool LoadManifests(const std::string& manifestDir, Manifest& manifest, std::vector<std::string>& errors);

    // Writes everything `manifest` names below `gameDataDir` (created when missing); relative copy
    // sources are found below `toolsDir`, the pictures' SVG files below `toolsDir`/art. Stops at
    // the first fault, appended to `errors`.
    static bool Generate(const Manifest& manifest, const std::string& toolsDir, const std::string& gameDataDir,
                         std::vector<std::string>& errors);

    // The image list's text: "name width height\n" per listed picture, in manifest order.
    static std::string ImageListText(const Manifest& manifest);
    // The picture and sound preload lists' text: one name and "\n" per preloaded entry.
    static std::string PicturePreloadText(const Manifest& manifest);
    static std::string SoundPreloadText(const Manifest& manifest);
};
