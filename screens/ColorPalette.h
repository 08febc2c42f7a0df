#pragma once

#include "app/graphics/GameColor.h"

#include <memory>

class GameImage;

// The table of colours fighters' body, face and eye colours are chosen from and saved as
// indexes: a picture of 14 rows of 25 flat cells, sampled at each cell's centre. Indexes come
// from the save file and from other phones, so every lookup is bounded.
class ColorPalette {
public:
    static constexpr int kRows = 14;
    static constexpr int kColumns = 25;
    static constexpr char const* kPicture = "GameData/Graphic/game_images/col_palette.png";

    // Loads the palette picture at once, its pixel order restored and its pixels kept.
    ColorPalette();
    // Samples `image` (owned; may be null or without pixels).
    explicit ColorPalette(GameImage* image);
    ~ColorPalette();
    ColorPalette(const ColorPalette&) = delete;
    ColorPalette& operator=(const ColorPalette&) = delete;

    // The colour of cell `index` (row-major); an index outside the table is clamped to it, a
    // sample point outside the picture to its last pixel. Opaque black without pixels.
    GameColor GetColor(int index) const;

    std::unique_ptr<GameImage> image;
    int rows = kRows;
    int columns = kColumns;
    // Pixels per cell side: the picture's width divided by the columns.
    int cellSize = 0;
};

// Created by the main screen and kept for the rest of the run; null before.
extern ColorPalette* COLOR_PALETTE;
