// The full-screen effect on a real GL ES 2 context (SDL's offscreen driver, CPU rendering):
// drawn into a render target and read back.
#include "app/graphics/GameEffect.h"
#include "platform/Director.h"
#include "platform/Engine.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "platform/Program.h"
#include "platform/RenderTexture.h"
#include "platform/Renderer.h"
#include "tests/support/TestFiles.h"
#include "tests/support/OffscreenEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class EffectOnGl : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp keeps the test body from running, but TearDown still runs, so the reset
    // there has to cope with a null engine.
    void SetUp() override {
        engine = testsupport::StartOffscreenEngine(16, 16, dir.Path());
        if (!engine) GTEST_SKIP() << "no GL context available here";
    }
    // The engine goes here, after the effects local to the test body are destroyed and before the
    // temporary folder, which lives as long as the fixture.
    void TearDown() override { engine.reset(); }

    std::string WriteShader(const std::string& name, const std::string& source) {
        const std::string path = dir.Path() + name;
        EXPECT_TRUE(testsupport::WriteBytes(path, std::vector<uint8_t>(source.begin(), source.end())));
        return path;
    }

    // A white, untextured 4 x 4 target filled through `program` (null: the default one); the
    // colour of its centre pixel.
    std::vector<int> Render(const platform::Program* program) {
        // A function that returns a value cannot use the ASSERT macros, so a failed target yields
        // an empty vector and the callers' size check stops the test.
        std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(4, 4);
        EXPECT_NE(target, nullptr);
        if (!target) return {};
        // The target starts as transparent black, so a draw that produced nothing reads back as 0,
        // 0, 0, 0 and cannot pass for white.
        target->BeginWithClear(0, 0, 0, 0);
        // Four x, y, z corners in strip order: (0,0), (4,0), (0,4), (4,4). The two triangles 0-1-2
        // and 1-2-3 cover the whole target.
        const float positions[] = {0, 0, 0, 4, 0, 0, 0, 4, 0, 4, 4, 0};
        float colours[16];
        for (float& c : colours) c = 1.0f;
        const float texCoords[] = {0, 1, 1, 1, 0, 0, 1, 0};
        platform::StripDraw draw;
        // The draw holds plain pointers to the local arrays, which stay alive until Render returns
        // and so outlast End and ReadPixels.
        draw.program = program;
        draw.positions = positions;
        draw.colours = colours;
        draw.texCoords = texCoords;
        draw.count = 4;
        platform::Director::Get().GetRenderer().DrawTriangleStrip(draw);
        target->End();
        platform::Image back;
        EXPECT_TRUE(target->ReadPixels(back));
        // Row 2, column 2 of a picture 4 pixels wide with 4 bytes each: (2 * 4 + 2) * 4 = byte 40.
        const uint8_t* p = back.Data() + (2 * 4 + 2) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

// Shows its uniform as a colour, so that the read-back tells whether the value reached the shader.
const char kUniformColour[] =
    "varying vec4 v_colour;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform vec2 resolution;\n"
    "void main() { gl_FragColor = vec4(resolution.x / 1000.0, resolution.y / 1000.0, 0.0, 1.0) * v_colour.a; }\n";

TEST_F(EffectOnGl, EffectDrawsWithItsUniformsBeforeAndAfterTheRendererIsRecreated) {
    GameEffect effect(WriteShader("uniform.fsh", kUniformColour).c_str());
    ASSERT_TRUE(effect.IsValid()) << effect.program->ErrorLog();
    // The shader divides by 1000, so 500 becomes 0.5, about 128 of 255, and 250 becomes 0.25,
    // about 64. The tolerance of 2 leaves room for rounding.
    effect.programState->SetUniformVec2("resolution", 500.0f, 250.0f);
    std::vector<int> pixel = Render(effect.GetProgram());
    ASSERT_EQ(pixel.size(), 4u);
    EXPECT_NEAR(pixel[0], 128, 2);
    EXPECT_NEAR(pixel[1], 64, 2);
    EXPECT_EQ(pixel[3], 255);

    platform::Director::Get().DispatchCustomEvent("event_renderer_recreated");
    ASSERT_TRUE(effect.IsValid());
    pixel = Render(effect.GetProgram());
    ASSERT_EQ(pixel.size(), 4u);
    EXPECT_NEAR(pixel[0], 128, 2) << "the uniform survived the rebuild";
    EXPECT_NEAR(pixel[1], 64, 2);
}

TEST_F(EffectOnGl, ShaderThatDoesNotCompileLeavesTheSceneToTheDefaultProgram) {
    const std::string path = WriteShader("broken.fsh", "void main() { gl_FragColor = vec4(1.0) }\n");
    // The constructor compiles the shader and reports the error, so capturing has to begin before
    // the effect is made.
    testing::internal::CaptureStderr();
    GameEffect effect(path.c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(effect.IsValid());
    EXPECT_FALSE(effect.program->ErrorLog().empty());
    EXPECT_NE(err.find("the shader " + path + " does not compile"), std::string::npos) << err;
    EXPECT_NE(err.find(effect.program->ErrorLog()), std::string::npos) << "with the compiler's reason: " << err;
    // The vertices are white and no texture is set, so the default program gives 255 in each
    // channel.
    const std::vector<int> pixel = Render(effect.GetProgram());
    ASSERT_EQ(pixel.size(), 4u);
    EXPECT_EQ(pixel, (std::vector<int>{255, 255, 255, 255})) << "drawn plain white, not left black";
}

// Compiles the shaders shipped with the game on the real context, with the compiler's log in the
// failure message.
TEST_F(EffectOnGl, SceneFilterShaderOfTheGameCompiles) {
    for (const char* file : {"GameData/Shaders/scene_filter.fsh", "GameData/Shaders/scene_speed_filter.fsh"}) {
        GameEffect effect(file);
        EXPECT_TRUE(effect.IsValid()) << file << ": " << effect.program->ErrorLog();
    }
}

}  // namespace
