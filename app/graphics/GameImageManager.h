#pragma once

#include <set>
#include <string>
#include <vector>

class GameImage;

// Knows every picture of the image list "GameData/Graphic/image_data.dat" and hands them out
// by name; an unknown name gives the default image (the first listed). Owns the listed images
// for the whole run and releases the textures of those not drawn lately.
class GameImageManager {
public:
    GameImageManager();
    // Deletes every image of the list, last first.
    ~GameImageManager();
    GameImageManager(const GameImageManager&) = delete;
    GameImageManager& operator=(const GameImageManager&) = delete;

    // Reads the image list ("name width height" a line) and appends a lazy image for every
    // line whose picture file exists; then the first entry becomes the default image. A
    // missing list gives no images and no default.
    void LoadAllImageInfo();

    // Reads "GameData/Graphic/atlas_index.dat" ("name page x y width height" a line) and puts
    // every listed picture it names, at the listed size, on its atlas page. Called by
    // LoadAllImageInfo; faulty lines and missing pages leave pictures on their own files, and
    // are told once.
    void LoadAtlasIndex();

    // Reads "GameData/Graphic/preload.dat" (one name a line) into preloadNames; names the image
    // list does not hold are told once.
    void LoadPreloadList();

    // The first listed image whose name is exactly `name`; else, when the picture has its own
    // file "GameData/Graphic/" + name + ".png", an image of it (the list lost it: told once);
    // else the default image, else (no list) the built-in fallback: never null.
    GameImage* FindImage(char const* name) const;

    // The last listed image whose name is exactly `name`, or null.
    GameImage* FindLastImage(char const* name) const;

    // Loads "GameData/Graphic/" + name + ".png" at once, pixel order restored, NOT entered in
    // the list: the caller owns it. Null when the file is missing or cannot be decoded.
    GameImage* LoadImage(char const* name);

    // Loads writable directory + name + ".png" at once (no pixel-order restore) and puts it in
    // the list in place of the last entry of that name (which is not deleted: sprites may still
    // hold it; it stays owned by the manager), else appends it. Nothing when the file is missing.
    void LoadExImage(char const* name);

    // The short line for the player that damaged picture data left, emptied by the call; ""
    // when there is nothing new. The main screen shows it as a toast.
    std::string TakeNotice();

    // Once per engine update: counts every image's idle frames down and drops the texture of a
    // lazy image whose count runs from 1 to 0 (not drawn for 10 updates).
    void ReleaseIdleImages();

    // How many names of preloadNames the loading screen has loaded.
    int preloadIndex = 0;
    // The listed images in file order, plus those added by LoadExImage.
    std::vector<GameImage*> images;
    std::vector<std::string> preloadNames;
    // The first listed image; what a lookup of an unknown name returns.
    GameImage* defaultImage = nullptr;
    // What a lookup gives when nothing is listed: a small picture drawn as the magenta
    // stand-in of damaged pictures, so that no sprite is ever made of a null image.
    GameImage* const fallback;

private:
    void TellDamage(std::string const& what) const;
    void ReleaseIdle(std::vector<GameImage*> const& list);
    // A lazy image of the picture's own file, made on the first look-up; null without one.
    GameImage* FromOwnFile(std::string const& name) const;

    // Images replaced by LoadExImage: kept alive for the sprites that hold them.
    std::vector<GameImage*> replaced;
    bool listDamaged = false;
    // Told once: look-ups come every frame.
    mutable bool toldUnlisted = false;
    mutable std::string notice;
    // Pictures the damaged list lost, taken from their own files, and names without one: a
    // cache of the disk that look-ups fill.
    mutable std::vector<GameImage*> fromFiles;
    mutable std::set<std::string> notOnDisk;
};
