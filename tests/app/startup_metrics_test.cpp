#include "app/GameGlobals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MetricsCase {
    const char* name;
    float width;
    float height;
    float worldWidth;
    float worldHeight;
    float worldScale;
};

// Expectations worked out by hand: the shorter side spans 64 units, then the whole world
// grows by max(1, height / width * 1.6666666).
const MetricsCase kSurfaces[] = {
    // 1920/1080*64 = 113.778; k = max(1, 0.5625 * 1.6667) = 1; scale = 113.778 / 192.
    {"landscape_16_9", 1920.0f, 1080.0f, 113.7778f, 64.0f, 0.592593f},
    // base 64 x 113.778; k = 1.7778 * 1.6667 = 2.96296; scale = 64 / 108 * k.
    {"portrait_9_16", 1080.0f, 1920.0f, 189.6296f, 337.1194f, 1.755830f},
    // W = H takes the portrait branch: 64 x 64, k = 1.6666666; scale = 64 / 100 * k.
    {"square", 1000.0f, 1000.0f, 106.66666f, 106.66666f, 1.0666666f},
    // 1024/768*64 = 85.333; k = 0.75 * 1.6667 = 1.25; scale = 85.333 / 102.4 * 1.25.
    {"four_to_three", 1024.0f, 768.0f, 106.66666f, 80.0f, 1.0416666f},
    // The desktop default window: k = 1, scale = 113.778 / 128.
    {"desktop_default", 1280.0f, 720.0f, 113.7778f, 64.0f, 0.888889f},
};

class MetricsTest : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(MetricsTest, WorldSizeAndScale)
{
    const MetricsCase& c = GetParam();
    float insets[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    InitEnvironmentVariable(c.width, c.height, insets, 240);

    EXPECT_FLOAT_EQ(SCREEN_WIDTH, c.width);
    EXPECT_FLOAT_EQ(SCREEN_HEIGHT, c.height);
    EXPECT_NEAR(WORLD_WIDTH, c.worldWidth, 1e-3f);
    EXPECT_NEAR(WORLD_HEIGHT, c.worldHeight, 1e-3f);
    EXPECT_NEAR(WORLD_SCALE, c.worldScale, 1e-5f);
    EXPECT_NEAR(INVERT_WORLD_SCALE * WORLD_SCALE, 1.0f, 1e-6f);
    // A length in points measures points * WORLD_RATIO * WORLD_SCALE world units, so
    // the visible surface measures exactly the world size.
    EXPECT_NEAR(c.width * WORLD_RATIO * WORLD_SCALE, WORLD_WIDTH, 1e-3f);
    EXPECT_NEAR(c.height * WORLD_RATIO * WORLD_SCALE, WORLD_HEIGHT, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, MetricsTest, ::testing::ValuesIn(kSurfaces),
                         [](const ::testing::TestParamInfo<MetricsCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MetricsSafeArea, InsetsAreConvertedInTheirOrder)
{
    // 1920 x 1080: one point is 0.1 * 0.592593 world units.
    float insets[4] = {30.0f, 20.0f, 100.0f, 0.0f};
    InitEnvironmentVariable(1920.0f, 1080.0f, insets, 240);
    EXPECT_NEAR(SAFE_AREA_TOP, 1.777778f, 1e-5f);
    EXPECT_NEAR(SAFE_AREA_BOTTOM, 1.185185f, 1e-5f);
    EXPECT_NEAR(SAFE_AREA_LEFT, 5.925926f, 1e-5f);
    EXPECT_FLOAT_EQ(SAFE_AREA_RIGHT, 0.0f);
}

struct DpiCase {
    int dpi;
    float ratio;
};

class DpiRatioTest : public ::testing::TestWithParam<DpiCase> {};

TEST_P(DpiRatioTest, RatioIsRootOfDpiOver240)
{
    float insets[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    InitEnvironmentVariable(1280.0f, 720.0f, insets, GetParam().dpi);
    EXPECT_NEAR(DEVICE_DPI_RATIO, GetParam().ratio, 1e-5f);
}

// A device that reports no dpi (0 or negative) is treated as a 240 dpi one: a ratio of 0
// would make every finger movement a swipe.
INSTANTIATE_TEST_SUITE_P(Dpis, DpiRatioTest,
                         ::testing::Values(DpiCase{240, 1.0f}, DpiCase{480, 1.4142135f},
                                           DpiCase{60, 0.5f}, DpiCase{0, 1.0f},
                                           DpiCase{-120, 1.0f}),
                         [](const ::testing::TestParamInfo<DpiCase>& info) {
                             const int dpi = info.param.dpi;
                             return (dpi < 0 ? "minus_" : "") + std::to_string(dpi < 0 ? -dpi : dpi);
                         });

}  // namespace
