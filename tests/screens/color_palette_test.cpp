// Palette lookups: the cell centre of each index, and bounded answers for indexes from a
// damaged save or another phone and for a picture that is small, without alpha or missing.
#include "app/graphics/GameImage.h"
#include "platform/Image.h"
#include "screens/ColorPalette.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A kept-pixel picture whose pixel (x, y) has red x, green y and blue 7.
class PixelPicture : public GameImage {
public:
    PixelPicture(int width, int height, int bytesPerPixel)
    {
        SetPixelSize(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t px[4] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 51};
                bytes.insert(bytes.end(), px, px + bytesPerPixel);
            }
        pixels = bytes.data();
        pixelBytes = static_cast<int32_t>(bytes.size());
    }
    std::vector<uint8_t> bytes;
};

struct Sample {
    int index;
    int x, y;  // the pixel expected
};

void ExpectPixel(ColorPalette const& palette, Sample const& s, float alpha)
{
    const GameColor c = palette.GetColor(s.index);
    EXPECT_NEAR(c.r * 255.0f, s.x, 1e-3f) << "index " << s.index;
    EXPECT_NEAR(c.g * 255.0f, s.y, 1e-3f) << "index " << s.index;
    EXPECT_NEAR(c.b * 255.0f, 7.0f, 1e-3f) << "index " << s.index;
    EXPECT_NEAR(c.a, alpha, 1e-6f) << "index " << s.index;
}

TEST(ColorPalette, EachIndexSamplesItsCellCentreAndBadIndexesAreClamped)
{
    // Cells of 8 pixels: cell (column, row) is sampled at (4 + 8 column, 4 + 8 row).
    ColorPalette palette(new PixelPicture(200, 112, 4));
    EXPECT_EQ(palette.cellSize, 8);
    for (Sample const& s : std::vector<Sample>{{0, 4, 4},
                                               {8, 68, 4},
                                               {24, 196, 4},
                                               {25, 4, 12},
                                               {349, 196, 108},
                                               {-1, 4, 4},
                                               {-2147483647 - 1, 4, 4},
                                               {350, 196, 108},
                                               {2147483647, 196, 108}})
        ExpectPixel(palette, s, 51.0f / 255.0f);
}

TEST(ColorPalette, SamplePointsStayInsideASmallPictureAndThreeBytesMeanOpaque)
{
    // 50 x 3 pixels: cells of 2, so rows beyond the first fall below the picture's last row.
    ColorPalette palette(new PixelPicture(50, 3, 3));
    for (Sample const& s : std::vector<Sample>{{0, 1, 1}, {26, 3, 2}, {349, 49, 2}})
        ExpectPixel(palette, s, 1.0f);
}

TEST(ColorPalette, NoPixelsGiveOpaqueBlack)
{
    PixelPicture* empty = new PixelPicture(0, 0, 4);
    PixelPicture* unkept = new PixelPicture(25, 14, 4);
    unkept->pixels = nullptr;
    PixelPicture* short_ = new PixelPicture(25, 14, 4);
    short_->pixelBytes = 10;
    for (GameImage* picture : std::vector<GameImage*>{nullptr, empty, unkept, short_}) {
        ColorPalette palette(picture);
        for (int index : {0, 8, 349, -4}) {
            const GameColor c = palette.GetColor(index);
            EXPECT_EQ(c.r, 0.0f);
            EXPECT_EQ(c.g, 0.0f);
            EXPECT_EQ(c.b, 0.0f);
            EXPECT_EQ(c.a, 1.0f);
        }
    }
}

}  // namespace
