#pragma once

#include <string>
#include <vector>

class GameImageManager;
class MaskLayer;

// Reads a fighting-map file: comma-separated records, blocks "layer", "geometry", "aipath"
// and "body" closed by a line holding just their keyword, items "vertex", "point" and
// "link" each followed by a line the reader passes over unread (a bare block keyword there
// still ends the block). Empty fields are skipped; numbers read as atoi and atof read them.
//
// Map files come from outside, so every record is checked before it is used: a record with
// too few fields, a number that is not finite or lies beyond kMaxMagnitude, an image name
// over kMaxImageName characters, a mask type the game does not build (0, 9, 28, 29, above
// 32), a stray end line or a block left open at the end of the file is skipped (an open
// layer is dropped) with a message naming the line.
class SceneLoader {
public:
    static constexpr size_t kMaxImageName = 259;
    static constexpr float kMaxMagnitude = 100000.0f;

    // The layers of the asset file `fileName`, in file order; the caller owns them. A
    // missing or empty file gives none. Messages go to the standard error stream.
    static std::vector<MaskLayer*> LoadGameScence(const char* fileName);

    // The same from text already read. Pictures come from `images` (an unknown name gives
    // its default image; a body record is skipped when it has none). Each message is
    // "line N: reason" and is appended to `messages` when given.
    static std::vector<MaskLayer*> LoadText(const char* text, GameImageManager* images,
                                            std::vector<std::string>* messages);
};
