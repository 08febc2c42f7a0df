// The stars and planets of the sky: the band they live in, how their columns fill, scroll
// with the flight and wrap around the camera.

#include "scene_fixture.h"

#include "app/graphics/GameCamera.h"
#include "scene/decorations/SpaceFireworks.h"
#include "scene/decorations/SpaceMeteors.h"
#include "scene/decorations/SpaceStars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using scene_test::SceneTest;
using scene_test::TestMapShape;

// Drives the sky's columns of stars and planets frame by frame and checks the positions after each
// step. Most tests build a column of their own, give it a band and pass the flight height to Step,
// while two go through the fixture's scene and its map changes. The flight moves the window a
// column has to fill, and the camera centre in the shared context moves it sideways, so a test
// changes either one first and then steps once for the column to follow.
class SkyColumns : public SceneTest {
protected:
    SpaceBand Band(float width, float height) const
    {
        SpaceBand band;
        band.width = width;
        band.height = height;
        band.base = -30.0f;
        return band;
    }
    // One frame of a column alone, the managers included.
    template <class Column>
    void Step(Column& column, float flight)
    {
        // The column is updated first and the actions run after it, among them the turn that a
        // planet holds in angleAction.
        column.Update(flight);
        GameActionManager::Process();
    }
};

TEST_F(SkyColumns, EveryMapGivesTheDecorationsItsBand)
{
    struct Case {
        b2Vec2 size;
        float fixedY;
        // The three widths fit size.x + 20 with a cap of 220: 150 gives 170, 180 gives 200, and
        // 300 stops at 220 instead of 320.
        float width;  // expected band
    };
    for (Case c : {Case{b2Vec2(300.0f, 140.0f), -40.0f, 220.0f}, Case{b2Vec2(150.0f, 100.0f), -30.0f, 170.0f},
                   Case{b2Vec2(180.0f, 90.0f), -20.0f, 200.0f}}) {
        TestMapShape shape;
        shape.size = c.size;
        shape.fixedPoint.Set(0.0f, c.fixedY);
        scene->shapes[SCENE_MAP_GRASS] = shape;
        // Going by the flat ship makes every round enter the grass map anew with the shape just
        // set; from the second round on it would otherwise be the current map already.
        scene->ChangeMap(SCENE_MAP_FLAT_SHIP, false);
        scene->ChangeMap(SCENE_MAP_GRASS, false);
        for (SpaceBand const& band : {scene->spaceStars->band, scene->spacePlanets->band, scene->spaceMeteors->band,
                                      scene->spaceFireworks->band}) {
            EXPECT_FLOAT_EQ(band.width, c.width) << c.size.x;
            EXPECT_FLOAT_EQ(band.height, c.size.y);
            EXPECT_FLOAT_EQ(band.base, c.fixedY);
        }
    }
}

TEST_F(SkyColumns, WithoutFlightTheStarsFillTheBandOnceAndStay)
{
    SpaceStars stars;
    stars.band = Band(170.0f, 100.0f);
    for (int i = 0; i < 200; ++i)
        Step(stars, 0.0f);
    // The column spans at least 150 units with gaps of at most 5, so 31 stars is the true minimum.
    // The assert also keeps front() and back() off an empty list.
    ASSERT_GT(stars.items.size(), 20u);
    EXPECT_FLOAT_EQ(stars.items.front()->position.y, -50.0f) << "the first star starts the column at -H/2";
    const float top = stars.items.back()->position.y;
    EXPECT_GE(top, 100.0f);
    // Filling ends with the first star at or above 100. The one before it was below 100 and a gap
    // is at most 5, hence the limit of 105.
    EXPECT_LT(top, 105.0f);
    for (size_t i = 1; i < stars.items.size(); ++i) {
        const float gap = stars.items[i]->position.y - stars.items[i - 1]->position.y;
        EXPECT_GE(gap, 2.0f);
        EXPECT_LE(gap, 5.0f);
    }
    const size_t count = stars.items.size();
    for (int i = 0; i < 100; ++i)
        Step(stars, 0.0f);
    EXPECT_EQ(stars.items.size(), count) << "nothing is added or dropped without flight";
    for (SpaceStar const* star : stars.items) {
        EXPECT_GE(star->size, star->baseSize * 0.999f);
        EXPECT_LE(star->size, star->baseSize * 1.501f) << "the twinkle swings up to half again";
    }
}

TEST_F(SkyColumns, TheFlightAddsStarsAtTheTopAndDropsThemABandHeightBelow)
{
    SpaceStars stars;
    stars.band = Band(170.0f, 100.0f);
    float flight = 0.0f;
    for (int i = 0; i < 400; ++i)
        Step(stars, 0.0f);
    // Faster than any flight of the game, so that the column has to keep up at both ends.
    for (int i = 0; i < 600; ++i) {
        // With gaps of at least 2, a climb of 0.5 a frame asks for no more than one new star every
        // four frames.
        flight += 0.5f;
        Step(stars, flight);
        ASSERT_GE(stars.items.front()->position.y, flight - 100.0f - 5.0f) << i;
        ASSERT_GE(stars.items.back()->position.y, flight + 100.0f - 5.0f) << i;
    }
    // The flight ends at 300, so the lowest star allowed by the loop is at 195, well above the 105
    // where the resting column ended.
    EXPECT_GT(stars.items.front()->position.y, 150.0f) << "the first stars are gone";
}

TEST_F(SkyColumns, AStarLeavingTheBandComesBackOnTheOtherSideAtTheSameHeight)
{
    SpaceStars stars;
    stars.band = Band(170.0f, 100.0f);
    for (int i = 0; i < 200; ++i)
        Step(stars, 0.0f);
    std::vector<b2Vec2> before;
    for (SpaceStar const* star : stars.items)
        before.push_back(star->position);
    // The band follows the camera: 100 to the right leaves many stars behind on the left.
    context->camera->centre.x = 100.0f;
    Step(stars, 0.0f);
    int wrapped = 0;
    // Comparing by index works because a step without flight neither adds nor drops a star.
    for (size_t i = 0; i < before.size(); ++i) {
        SpaceStar const* star = stars.items[i];
        EXPECT_EQ(star->position.y, before[i].y);
        const float half = 0.5f * star->baseSize;
        EXPECT_GE(star->position.x + half, 100.0f - 85.0f);
        EXPECT_LE(star->position.x - half, 100.0f + 85.0f);
        if (star->position.x != before[i].x) {
            // The jump is the band plus the star's own size, so a star that has just left whole on
            // one side touches the other edge from outside. One of size 2 at x = -80 lands at 92,
            // inside the band of 15 to 185.
            EXPECT_FLOAT_EQ(star->position.x, before[i].x + star->baseSize + 170.0f);
            ++wrapped;
        }
    }
    EXPECT_GT(wrapped, 0);
    // And back again: the other way round.
    context->camera->centre.x = 0.0f;
    Step(stars, 0.0f);
    // Only the right edge is checked, as a band moving left leaves its stars behind on that side.
    for (SpaceStar const* star : stars.items)
        EXPECT_LE(star->position.x - 0.5f * star->baseSize, 85.0f);
}

// The column is filled and climbs while the band stands to the right of the middle: each star
// is put around the middle, outside the band, and must be in it after the frame that adds it.
TEST_F(SkyColumns, StarsAddedWhileTheBandIsAsideComeIntoItAtOnce)
{
    SpaceStars stars;
    stars.band = Band(170.0f, 100.0f);
    context->camera->centre.x = 120.0f;
    float flight = 0.0f;
    for (int i = 0; i < 400; ++i) {
        // The flight rises from the first frame, so filling and climbing overlap, and a star
        // pulled in one frame late would fail the check.
        flight += 0.5f;
        Step(stars, flight);
        for (SpaceStar const* star : stars.items) {
            const float half = 0.5f * star->baseSize;
            ASSERT_GE(star->position.x + half, 120.0f - 85.0f) << "frame " << i;
            ASSERT_LE(star->position.x - half, 120.0f + 85.0f) << "frame " << i;
        }
    }
}

TEST_F(SkyColumns, PlanetsAlternateSidesWithGapsAndOnlyTheRoundOnesTurn)
{
    SpacePlanets planets;
    planets.band = Band(220.0f, 140.0f);
    float flight = 0.0f;
    for (int i = 0; i < 3000; ++i) {
        flight += 0.2f;
        Step(planets, flight);
    }
    ASSERT_GE(planets.items.size(), 5u);
    for (size_t i = 1; i < planets.items.size(); ++i) {
        SpacePlanet const* below = planets.items[i - 1];
        SpacePlanet const* above = planets.items[i];
        if (below->position.x < 0.0f)
            EXPECT_GE(above->position.x, 0.0f) << i;
        else
            EXPECT_LE(above->position.x, 0.0f) << i;
        // The gap runs from edge to edge: centres 45 apart with sizes 30 and 50 leave 45 - 40 = 5.
        const float gap = above->position.y - below->position.y - 0.5f * (below->baseSize + above->baseSize);
        EXPECT_GE(gap, 2.0f - 1e-3f);
        EXPECT_LE(gap, 20.0f + 1e-3f);
    }
    int turning = 0;
    for (SpacePlanet const* planet : planets.items) {
        EXPECT_GE(planet->baseSize, 30.0f);
        EXPECT_LE(planet->baseSize, 50.0f);
        const size_t picture = static_cast<size_t>(
            std::find(planets.sprites.begin(), planets.sprites.end(), planet->sprite) - planets.sprites.begin());
        const bool round = picture == 1 || picture == 2 || picture == 4;
        EXPECT_EQ(planet->angleAction != 0, round) << "picture " << picture;
        if (!round) {
            EXPECT_EQ(planet->angle, 0.0f);
        }
        turning += round ? 1 : 0;
    }
    // Without a round planet in the column the turning case would pass untested.
    EXPECT_GT(turning, 0);
}

TEST_F(SkyColumns, ASpaceMapDrawsItsSkyBehindTheMapEveryFrame)
{
    scene->shapes[SCENE_MAP_FLAT_SHIP].space = true;
    scene->ChangeMap(SCENE_MAP_FLAT_SHIP, false);
    Ticks(30);
    // Emptying the record here leaves the pictures of a single frame, so the star count can be
    // compared with the number of items.
    ClearDrawn();
    Tick();
    EXPECT_GT(scene->spaceStars->items.size(), 20u);
    EXPECT_GE(scene->spacePlanets->items.size(), 3u);
    int stars = 0;
    int planets = 0;
    for (std::string const& name : DrawnPictures()) {
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test.
        stars += name.rfind("game_images/scene/star", 0) == 0 ? 1 : 0;
        planets += name.rfind("game_images/scene/planet", 0) == 0 ? 1 : 0;
    }
    // Those in the view: the band is wider and higher than it.
    EXPECT_GT(stars, 0);
    EXPECT_LT(stars, static_cast<int>(scene->spaceStars->items.size()));
    EXPECT_GT(planets, 0);
}

}  // namespace
