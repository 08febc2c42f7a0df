// Map changes through the map interface: the fade to the background picture and back, the
// film cover over it frame by frame, the map numbers the scene falls back on, and the spawn
// window the map's playable width gives.

#include "scene_fixture.h"

#include "app/graphics/GameEffect.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "platform/Director.h"
#include "platform/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using scene_test::SceneTest;
using Lines = std::vector<std::string>;

TEST_F(SceneTest, AChangeThatIsNotAnimatedBuildsLoadsAndFinishesWithinTheCall)
{
    scene->ChangeMap(SCENE_MAP_GATE, false);
    EXPECT_EQ(log, (Lines{"map5 build", "loaded", "finished"}));
    log.clear();
    scene->ChangeMap(SCENE_MAP_CAVE, false);
    EXPECT_EQ(log, (Lines{"map5 delete", "map6 build", "loaded", "finished"}));
    EXPECT_EQ(scene->sceneMap->mapId, SCENE_MAP_CAVE);
    EXPECT_FLOAT_EQ(scene->playableWidth, 180.0f);
    EXPECT_FLOAT_EQ(scene->fixedPoint.y, -30.0f);
}

// Frame by frame: which map is drawn, the fade level over it, and the film cover started
// together with the change, which runs on in its own time.
TEST_F(SceneTest, AnAnimatedChangeFadesOutBuildsOnceAndFadesInUnderTheFilmCover)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    scene->ChangeMap(SCENE_MAP_GATE, true);
    scene->StartFilmCover(true);
    log.clear();
    std::vector<float> fade;
    std::vector<float> film;
    std::vector<int> drawn;  // the map number whose foreground was drawn
    Lines events;
    for (int frame = 1; frame <= 80; ++frame) {
        log.clear();
        Tick();
        fade.push_back(scene->FadeLevel());
        film.push_back(scene->FilmLevel());
        int map = -1;
        for (std::string const& line : log) {
            if (line.size() > 5 && line.compare(line.size() - 5, 5, " fore") == 0)
                map = std::stoi(line.substr(3));
        }
        drawn.push_back(map);
        for (std::string const& e : Events())
            events.push_back(std::to_string(frame) + " " + e);
    }
    // A tween shows its start value in its first frame. The old map shows while the
    // background picture covers it, in 30 frames.
    EXPECT_FLOAT_EQ(fade[0], 0.0f);
    EXPECT_NEAR(fade[15], 0.5f, 1e-4f);
    for (int f = 0; f < 30; ++f)
        EXPECT_EQ(drawn[static_cast<size_t>(f)], SCENE_MAP_GRASS) << "frame " << f + 1;
    // The new map is built once, at the end of the fade-out, and is drawn from that frame on.
    EXPECT_EQ(events, (Lines{"31 map4 delete", "31 map5 build", "31 loaded", "76 finished"}));
    for (int f = 30; f < 80; ++f)
        EXPECT_EQ(drawn[static_cast<size_t>(f)], SCENE_MAP_GATE) << "frame " << f + 1;
    // It fades back in over 45 frames.
    EXPECT_NEAR(fade[51], 1.0f - 21.0f / 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(fade[75], 0.0f);
    // The film cover came up in its own 30 frames and stays.
    EXPECT_NEAR(film[15], 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(film[30], 1.0f);
    EXPECT_FLOAT_EQ(film[79], 1.0f);
}

TEST_F(SceneTest, AChangeBeforeTheFadeOutEndsBuildsOnlyTheLastMapAsked)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    scene->ChangeMap(SCENE_MAP_GATE, true);
    Ticks(10);
    ASSERT_GT(scene->FadeLevel(), 0.2f);
    scene->ChangeMap(SCENE_MAP_CAVE, true);
    log.clear();
    Lines events;
    int frames = 0;
    for (; frames < 200 && scene->mapFadeAction != 0; ++frames) {
        Tick();
        for (std::string const& e : Events())
            events.push_back(e);
        log.clear();
    }
    EXPECT_EQ(events, (Lines{"map4 delete", "map6 build", "loaded", "finished"}));
    // One fade-out of 30 frames from the level reached, then one fade-in of 45.
    EXPECT_EQ(frames, 31 + 45);
}

TEST_F(SceneTest, TheMapAlreadyShownOnlyCancelsTheFade)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    scene->ChangeMap(SCENE_MAP_GATE, true);
    Ticks(10);
    log.clear();
    scene->ChangeMap(SCENE_MAP_GRASS, true);
    EXPECT_FLOAT_EQ(scene->FadeLevel(), 0.0f);
    EXPECT_EQ(scene->mapFadeAction, 0);
    Ticks(60);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(scene->sceneMap->mapId, SCENE_MAP_GRASS);
}

TEST_F(SceneTest, TheFadeFreezesWhileThePauseLetsTheFilmCoverGoOn)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    scene->ChangeMap(SCENE_MAP_GATE, true);
    scene->StartFilmCover(true);
    context->paused = true;
    Ticks(16);
    EXPECT_FLOAT_EQ(scene->FadeLevel(), 0.0f);
    EXPECT_NEAR(scene->FilmLevel(), 0.5f, 1e-4f);
    context->paused = false;
}

TEST_F(SceneTest, StartingTheEffectLeavesARunningFilmCoverFadeAlone)
{
    scene->StartFilmCover(true);
    Ticks(10);
    GameEffect effect("GameData/Shaders/scene_speed_filter.fsh");
    scene->StartEffect(&effect, true);
    Ticks(21);
    EXPECT_FLOAT_EQ(scene->FilmLevel(), 1.0f) << "the cover came all the way up";
    EXPECT_EQ(scene->effect, &effect);
    scene->StopEffect(0.0f, true);
    Ticks(61);
    EXPECT_EQ(scene->effect, nullptr) << "dropped at the end of its ramp";
    scene->StartEffect(&effect, true);
    scene->StopEffect(5.0f, false);
    EXPECT_EQ(scene->effect, nullptr) << "at once when not animated";
}

// The film cover's mask in black at 0.7 of the level and its frames in white at 0.3, in the
// screen view over the map and under the frame decoration.
TEST_F(SceneTest, TheFilmCoverIsDrawnAtItsLevelOverTheMap)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    for (float level : {0.0f, 0.5f, 1.0f}) {
        scene->filmCover->opacity = level;
        ClearDrawn();
        Tick();
        std::vector<std::string> order;
        for (platform::DrawRecord const& r : platform::Director::Get().GetRenderer().Records()) {
            if (r.kind != platform::DrawRecord::Kind::Strip)
                continue;
            const std::string name = PictureOf(r);
            if (name == "framework_images/rectangle_mask") {
                EXPECT_NEAR(r.colours[3], 0.7f * level, 1e-3f);
                EXPECT_NEAR(r.colours[0], 0.0f, 1e-3f) << "black";
            } else if (name.rfind("game_images/film", 0) == 0) {
                EXPECT_NEAR(r.colours[3], 0.3f * level, 1e-3f);
                EXPECT_NEAR(r.colours[0], 0.3f * level, 1e-3f) << "white, premultiplied";
            } else if (name != "game_images/bg_cover") {
                continue;
            }
            // A picture drawn in its shown parts is one entry.
            const std::string entry = name.rfind("game_images/film", 0) == 0 ? "film" : name;
            if (order.empty() || order.back() != entry)
                order.push_back(entry);
        }
        if (level > 0.0f) {
            EXPECT_EQ(order, (Lines{"framework_images/rectangle_mask", "film", "game_images/bg_cover"})) << level;
        }
    }
}

// --- map numbers ---

TEST_F(SceneTest, ANumberOutOfRangeBuildsMapZeroAndCountsAsIt)
{
    scene->ChangeMap(static_cast<SceneMapEnum>(42), false);
    ASSERT_NE(scene->sceneMap, nullptr);
    EXPECT_EQ(scene->sceneMap->mapId, SCENE_MAP_FLAT_SHIP);
    log.clear();
    scene->ChangeMap(SCENE_MAP_FLAT_SHIP, true);
    EXPECT_TRUE(log.empty()) << "the same map: nothing rebuilt";
    // Animated, the change ends instead of rebuilding map 0 at every fade's end.
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    scene->ChangeMap(static_cast<SceneMapEnum>(-3), true);
    Ticks(80);
    EXPECT_EQ(scene->sceneMap->mapId, SCENE_MAP_FLAT_SHIP);
    EXPECT_EQ(scene->mapFadeAction, 0);
}

struct BrokenMapCase {
    const char* name;
    bool missing;
    b2Vec2 size;
};

class BrokenMap : public SceneTest, public ::testing::WithParamInterface<BrokenMapCase> {};

TEST_P(BrokenMap, IsReplacedByMapZero)
{
    BrokenMapCase const& c = GetParam();
    if (c.missing)
        scene->shapes.erase(SCENE_MAP_DESERT);
    else
        scene->shapes[SCENE_MAP_DESERT].size = c.size;
    scene->ChangeMap(SCENE_MAP_DESERT, false);
    ASSERT_NE(scene->sceneMap, nullptr);
    EXPECT_EQ(scene->sceneMap->mapId, SCENE_MAP_FLAT_SHIP);
    EXPECT_EQ(scene->nextMap, SCENE_MAP_FLAT_SHIP);
    EXPECT_EQ(scene->asked, (std::vector<int>{SCENE_MAP_DESERT, SCENE_MAP_FLAT_SHIP}));
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenMap,
                         ::testing::Values(BrokenMapCase{"missing", true, {0, 0}},
                                           BrokenMapCase{"no_size", false, {0, 0}},
                                           BrokenMapCase{"no_height", false, {150, 0}}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(SceneTest, TheArenaStandsInForSceneryMapsNotBuiltYet)
{
    BattleScene plain(&delegate, physics, world);
    for (int id : {SCENE_MAP_GRASS, SCENE_MAP_CITY}) {
        plain.ChangeMap(static_cast<SceneMapEnum>(id), false);
        ASSERT_NE(plain.sceneMap, nullptr);
        EXPECT_EQ(plain.sceneMap->mapId, id);
        EXPECT_GT(plain.playableWidth, 100.0f);
        EXPECT_FALSE(plain.sceneMap->GetAIPaths().empty());
    }
}

// --- spawn places ---

struct SpawnCase {
    const char* name;
    float playableWidth;
    float fighterX;
    float spread;
    float left, right;
};

class SpawnWindow : public SceneTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnWindow, KeepsTheDropInsideThePlayableWidth)
{
    SpawnCase const& c = GetParam();
    scene->shapes[SCENE_MAP_GRASS].playableWidth = c.playableWidth;
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    Ragdoll* fighter = AddFighter(c.fighterX, 1);
    fighter->type = 1;
    float low = 1e9f;
    float high = -1e9f;
    for (int i = 0; i < 400; ++i) {
        const b2Vec2 p = scene->GetSpawLocation(c.spread);
        low = std::min(low, p.x);
        high = std::max(high, p.x);
        EXPECT_FLOAT_EQ(p.y, 60.0f) << "half the map's height and 10 above";
    }
    EXPECT_GE(low, c.left - 1e-3f);
    EXPECT_LE(high, c.right + 1e-3f);
    EXPECT_LE(low, c.left + 0.05f * (c.right - c.left) + 1e-3f);
    EXPECT_GE(high, c.right - 0.05f * (c.right - c.left) - 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpawnWindow,
    ::testing::Values(SpawnCase{"cut_on_the_right", 98.0f, 30.0f, 0.5f, -4.0f, 41.0f},
                      SpawnCase{"shifted_then_cut", 98.0f, -40.0f, 1.0f, -41.0f, 41.0f},
                      // A map narrower than the margins, or with a negative width, drops at
                      // its centre instead of inside out.
                      SpawnCase{"narrower_than_the_margins", 10.0f, 30.0f, 0.5f, 0.0f, 0.0f},
                      SpawnCase{"negative_width", -26.0f, -5.0f, 1.0f, 0.0f, 0.0f}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(SceneTest, ANegativePlayableWidthIsKeptAtZero)
{
    scene->shapes[SCENE_MAP_CAVE].playableWidth = -26.0f;
    scene->ChangeMap(SCENE_MAP_CAVE, false);
    EXPECT_FLOAT_EQ(scene->playableWidth, 0.0f);
}

TEST_F(SceneTest, SpawnPlacesComeFromThePlayersSideLivingFirst)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    EXPECT_EQ(scene->GetSpawLocation(0.1f), b2Vec2(0.0f, 0.0f)) << "no fighter of the player's side";
    Ragdoll* enemy = AddFighter(60.0f, 2);
    enemy->type = 2;
    EXPECT_EQ(scene->GetSpawLocation(0.1f), b2Vec2(0.0f, 0.0f));
    Ragdoll* dead = AddFighter(-50.0f, 1);
    dead->type = 1;
    Ragdoll* alive = AddFighter(20.0f, 1);
    alive->type = 1;
    dead->bone->SetHealth(0.0f);
    for (int i = 0; i < 50; ++i)
        EXPECT_NEAR(scene->GetSpawLocation(0.1f).x, 20.0f, 4.6f);
    alive->bone->SetHealth(0.0f);
    for (int i = 0; i < 50; ++i) {
        const float x = scene->GetSpawLocation(0.1f).x;
        EXPECT_TRUE(std::fabs(x - 20.0f) <= 4.6f || std::fabs(x + 50.0f) <= 4.6f) << x;
    }
}

}  // namespace
