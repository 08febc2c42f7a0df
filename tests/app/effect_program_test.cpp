/*
 * Checks how a GameEffect turns a fragment shader file into a program that draws can use, and what
 * it hands out when that fails. The shaders come from the game's data or are written into a
 * temporary folder. DrawThrough then draws one picture with the effect's program and again after
 * ResetProgram, so the tests can judge the outcome by the program pointers in the recorded strips.
 * Later tests dispatch the renderer-recreated event, which a live effect answers by rebuilding its
 * program with its uniforms kept, and which must not reach a deleted one.
 */
#include "app/graphics/GameEffect.h"
#include "app/graphics/GameSprite.h"
#include "platform/Director.h"
#include "platform/FileSystem.h"
#include "platform/Program.h"
#include "tests/support/TestFiles.h"
#include "widgets_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using widgets_test::WidgetWorld;

constexpr char kRecreated[] = "event_renderer_recreated";

class EffectTest : public WidgetWorld {
protected:
    // Writes a fragment shader file into a temporary folder and returns its full path.
    std::string WriteShader(const std::string& name, const std::string& source) {
        const std::string path = dir.Path() + name;
        EXPECT_TRUE(testsupport::WriteBytes(path, std::vector<uint8_t>(source.begin(), source.end())));
        return path;
    }
    // Draws one picture the way the battle scene draws its target: through the effect's program.
    void DrawThrough(GameEffect& effect) {
        // The same sprite is drawn twice, so Strips() gains two entries: index 0 with the effect's
        // program set and index 1 after the reset.
        GameSprite sprite(Picture("game_images/mask"));
        sprite.size.Set(10.0f, 10.0f);
        graphic->SetProgram(effect.GetProgram());
        sprite.Draw(graphic);
        graphic->ResetProgram();
        sprite.Draw(graphic);
    }
    testsupport::ScopedTempDir dir;
};

TEST_F(EffectTest, SceneFilterBuildsAndCarriesItsProgramIntoTheDraws) {
    GameEffect effect("GameData/Shaders/scene_filter.fsh");
    ASSERT_TRUE(effect.IsValid()) << effect.program->ErrorLog();
    EXPECT_EQ(effect.fragmentSource,
              platform::FileSystem::ReadString(platform::FileSystem::FullPath("GameData/Shaders/scene_filter.fsh")));
    // The file supplies only the fragment stage; the vertex stage is the standard one, so the
    // shader's varyings have to match what that one writes.
    EXPECT_EQ(effect.program->VertexSource(), platform::Program::StandardVertexSource());
    ASSERT_NE(effect.GetProgram(), nullptr);
    DrawThrough(effect);
    const auto strips = Strips();
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].program, effect.GetProgram());
    EXPECT_EQ(strips[1].program, nullptr) << "after ResetProgram the standard one";
}

struct BrokenCase {
    const char* label;
    // With a null source the file is not created, and the name then leads to a path where nothing
    // exists.
    const char* file;    // written when source is not null
    const char* source;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label instead of the
// raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.label; }

// EffectTest is already a test fixture, so the parameter is mixed in through WithParamInterface
// rather than TestWithParam, which would bring in a second Test base.
class BrokenEffectTest : public EffectTest, public ::testing::WithParamInterface<BrokenCase> {};

// A broken effect must leave the scene drawn by the default program instead of by a program
// that draws nothing.
TEST_P(BrokenEffectTest, ReportsFailureAndDrawingFallsBackToTheDefaultProgram) {
    const BrokenCase& c = GetParam();
    // An empty source is not a null one: "" still writes a file of zero bytes, while nullptr
    // leaves the file missing.
    const std::string path = c.source != nullptr ? WriteShader(c.file, c.source) : dir.Path() + c.file;
    GameEffect effect(path.c_str());
    EXPECT_FALSE(effect.IsValid()) << c.label;
    EXPECT_EQ(effect.GetProgram(), nullptr) << c.label;
    // Calling the initialisation again on the same bad path must report the failure through its
    // result as well.
    EXPECT_FALSE(effect.initGLProgramState(path.c_str())) << c.label;
    // Owners set their uniforms right after making the effect: that stays harmless.
    ASSERT_NE(effect.programState, nullptr);
    effect.programState->SetUniformVec2("resolution", 800.0f, 450.0f);

    DrawThrough(effect);
    // Both strips must be there, the first with a null program, which stands for the default one
    // just as it does after ResetProgram.
    const auto strips = Strips();
    ASSERT_EQ(strips.size(), 2u) << c.label << ": the picture is still drawn";
    EXPECT_EQ(strips[0].program, nullptr) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Shaders, BrokenEffectTest,
    ::testing::Values(BrokenCase{"missing file", "missing.fsh", nullptr}, BrokenCase{"empty file", "empty.fsh", ""},
                      BrokenCase{"no entry point", "nomain.fsh", "varying vec4 v_colour;\nvoid mane() {}\n"}));

TEST_F(EffectTest, RendererRecreatedRebuildsTheProgramKeepingItsUniforms) {
    GameEffect effect("GameData/Shaders/scene_filter.fsh");
    ASSERT_TRUE(effect.IsValid());
    effect.programState->SetUniformVec2("resolution", 800.0f, 450.0f);
    // The GL handle and the program object are noted separately because the rebuild has to change
    // the first and keep the second.
    const unsigned before = effect.program->Handle();
    const platform::Program* program = effect.GetProgram();

    // Listeners of the usual priority that draw after the event find the program whole again.
    unsigned seenByLaterListener = 0;
    // The listener copies the handle at the moment it runs. If the effect rebuilt its program only
    // after priority 0, the copy would differ from the final handle and the check below would
    // fail.
    const int later = platform::Director::Get().AddCustomEventListener(
        kRecreated, 0, [&] { seenByLaterListener = effect.program->Handle(); });
    platform::Director::Get().DispatchCustomEvent(kRecreated);
    // The lambda refers to locals of this test, so it must be removed before they go out of scope.
    platform::Director::Get().RemoveCustomEventListener(later);

    EXPECT_TRUE(effect.IsValid());
    EXPECT_NE(effect.program->Handle(), before) << "a new GL program";
    EXPECT_EQ(seenByLaterListener, effect.program->Handle());
    EXPECT_EQ(effect.GetProgram(), program) << "owners keep using the same program object";
    // The value is read back from the state, which has to hold both components as they were set
    // before the event.
    const platform::ProgramState::Value* resolution = effect.programState->Find("resolution");
    ASSERT_NE(resolution, nullptr);
    EXPECT_EQ(resolution->components, 2);
    EXPECT_EQ(resolution->v[0], 800.0f);
    EXPECT_EQ(resolution->v[1], 450.0f);
    DrawThrough(effect);
    ASSERT_EQ(Strips().size(), 2u);
    EXPECT_EQ(Strips()[0].program, program);
}

TEST_F(EffectTest, DeletedEffectNoLongerListens) {
    auto effect = std::make_unique<GameEffect>("GameData/Shaders/scene_speed_filter.fsh");
    // A listener id other than 0 shows that the effect did register, without which the dispatch
    // below would prove nothing.
    EXPECT_NE(effect->listener, 0);
    effect.reset();
    platform::Director::Get().DispatchCustomEvent(kRecreated);  // must not reach the deleted effect
    SUCCEED();
}

TEST_F(EffectTest, TwoEffectsAreRebuiltIndependently) {
    GameEffect filter("GameData/Shaders/scene_filter.fsh");
    GameEffect speed("GameData/Shaders/scene_speed_filter.fsh");
    // Only the second effect gets the uniform. After the shared event it must still have it and
    // the first must not, so neither state leaks into the other.
    speed.programState->SetUniformFloat("blurRadius", 3.0f);
    platform::Director::Get().DispatchCustomEvent(kRecreated);
    EXPECT_TRUE(filter.IsValid());
    EXPECT_TRUE(speed.IsValid());
    EXPECT_NE(filter.GetProgram(), speed.GetProgram());
    ASSERT_NE(speed.programState->Find("blurRadius"), nullptr);
    EXPECT_EQ(speed.programState->Find("blurRadius")->v[0], 3.0f);
    EXPECT_EQ(filter.programState->Find("blurRadius"), nullptr);
}

}  // namespace
