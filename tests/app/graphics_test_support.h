#pragma once

// A small world for the drawing tests: the null engine, an 800 x 600 screen whose world is
// 80 x 60 units (camera scale 10 at zoom 1), a temporary asset root, a camera and a graphic.

#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/PixelBlockSwap.h"
#include "platform/Director.h"
#include "platform/DrawRecord.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "platform/Renderer.h"
#include "platform/TestHost.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace graphics_test {

// Saves the screen metrics and sets those of an 800 x 600 landscape screen with WORLD_SCALE 1.
class ScreenMetrics {
public:
    ScreenMetrics()
        : screenWidth_(SCREEN_WIDTH), screenHeight_(SCREEN_HEIGHT), worldWidth_(WORLD_WIDTH),
          worldHeight_(WORLD_HEIGHT), worldScale_(WORLD_SCALE), invertWorldScale_(INVERT_WORLD_SCALE) {
        SCREEN_WIDTH = 800.0f;
        SCREEN_HEIGHT = 600.0f;
        WORLD_WIDTH = 80.0f;
        WORLD_HEIGHT = 60.0f;
        WORLD_SCALE = 1.0f;
        INVERT_WORLD_SCALE = 1.0f;
    }
    ~ScreenMetrics() {
        SCREEN_WIDTH = screenWidth_;
        SCREEN_HEIGHT = screenHeight_;
        WORLD_WIDTH = worldWidth_;
        WORLD_HEIGHT = worldHeight_;
        WORLD_SCALE = worldScale_;
        INVERT_WORLD_SCALE = invertWorldScale_;
    }

private:
    float screenWidth_, screenHeight_, worldWidth_, worldHeight_, worldScale_, invertWorldScale_;
};

// Two strip lists are the same draws to the bit: textures, programs, vertices, texture
// coordinates and colours.
inline void ExpectSameStrips(const std::vector<platform::DrawRecord>& kept, const std::vector<platform::DrawRecord>& fresh) {
    ASSERT_EQ(kept.size(), fresh.size());
    for (size_t s = 0; s < kept.size(); ++s) {
        EXPECT_EQ(kept[s].texture, fresh[s].texture) << "strip " << s;
        EXPECT_EQ(kept[s].program, fresh[s].program) << "strip " << s;
        ASSERT_EQ(kept[s].vertices.size(), fresh[s].vertices.size()) << "strip " << s;
        ASSERT_EQ(kept[s].texCoords.size(), fresh[s].texCoords.size()) << "strip " << s;
        for (size_t i = 0; i < kept[s].vertices.size(); ++i) {
            EXPECT_EQ(std::memcmp(&kept[s].vertices[i], &fresh[s].vertices[i], sizeof(platform::Vec2)), 0)
                << "strip " << s << " vertex " << i;
            EXPECT_EQ(std::memcmp(&kept[s].texCoords[i], &fresh[s].texCoords[i], sizeof(platform::Vec2)), 0)
                << "strip " << s << " vertex " << i;
        }
        ASSERT_EQ(kept[s].colours.size(), fresh[s].colours.size()) << "strip " << s;
        EXPECT_EQ(std::memcmp(kept[s].colours.data(), fresh[s].colours.data(), kept[s].colours.size() * sizeof(float)),
                  0)
            << "strip " << s;
    }
}

// Pixels of one colour.
inline std::vector<uint8_t> Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return pixels;
}

// Pixels whose every byte differs from its neighbours', so that any reordering shows.
inline std::vector<uint8_t> Gradient(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xff);
    }
    return pixels;
}

class GraphicsWorld : public ::testing::Test {
protected:
    GraphicsWorld()
        : host(800, 600, 60), savedAssetRoot(platform::FileSystem::AssetRoot()) {
        platform::FileSystem::SetAssetRoot(assets.Path());
        graphic.BindCamera(&camera);
        camera.UpdateCamera();
        ClearRecords();
    }
    ~GraphicsWorld() override { platform::FileSystem::SetAssetRoot(savedAssetRoot); }

    platform::Renderer& Renderer() { return platform::Director::Get().GetRenderer(); }
    void ClearRecords() { Renderer().BeginFrame(); }
    std::vector<platform::DrawRecord> Strips() {
        std::vector<platform::DrawRecord> strips;
        for (const platform::DrawRecord& record : Renderer().Records()) {
            if (record.kind == platform::DrawRecord::Kind::Strip) strips.push_back(record);
        }
        return strips;
    }

    // Writes a PNG under the asset root ("GameData/Graphic/" + name + ".png"), stored in the
    // swapped pixel order when `swapped`, and returns its relative path.
    std::string WritePicture(const std::string& name, int width, int height, std::vector<uint8_t> pixels,
                             bool swapped = true) {
        if (swapped) PixelBlockSwap::Apply(pixels.data(), pixels.size(), width, height);
        platform::Image image;
        EXPECT_TRUE(image.InitWithRGBA(width, height, pixels.data()));
        const std::string relative = "GameData/Graphic/" + name + ".png";
        EXPECT_TRUE(image.SavePng(assets.Path() + relative));
        return relative;
    }

    // A lazy listed image over a picture written now.
    std::unique_ptr<GameImage> ListedImage(const std::string& name, int width, int height) {
        const std::string path = WritePicture(name, width, height, Solid(width, height, 255, 255, 255, 255));
        return std::make_unique<GameImage>(path.c_str(), name.c_str(), width, height, true);
    }

    ScreenMetrics metrics;
    platform::TestHost host;
    testsupport::ScopedTempDir assets;
    std::string savedAssetRoot;
    GameCamera camera;
    GameGraphic graphic;
};

}  // namespace graphics_test
