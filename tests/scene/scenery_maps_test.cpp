// The eight shipped scenery maps: each loads with its size, playable width and fixed point,
// holds a fight inside its walls, lets a bot reach every ledge, and plays its ambient sound,
// which is released when the map goes.

#include "maps_scene.h"

#include "app/GameGlobals.h"
#include "fighters/control/RDControlAI.h"
#include "platform/audio/AudioEngine.h"
#include "scene/maps/SceneAmbient.h"
#include "scene/maps/SceneryMaps.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Audio = platform::AudioEngine;
using CallKind = Audio::Call::Kind;

// Holds one shipped map at a time together with the fighters on it. A test calls Load first, since
// Bot, MapTick, LowestGround and InnerWall all read scene, then drops fighters and steps both with
// MapTick. The sound tests read the audio engine's call log instead, which they clear before the
// step they want to look at.
class SceneryMapTest : public maps_test::MapScene {
protected:
    // The order matters: fighters, then the map. The fresh empty world put in place at the end
    // means that the base class destructor, which runs next, does not meet a null or deleted one.
    ~SceneryMapTest() override
    {
        // The fighters go before the map that holds their ground.
        delete world;
        world = nullptr;
        delete scene;
        world = new RagdollWorld(&owner);
    }
    // Deletes the old map before making the new one, so the old sounds are stopped and released
    // before the new ones start. The fixture owns the map, and pointers taken from the previous
    // one are dead after this call. The first call deletes a null pointer, which does nothing.
    ScenerySceneMap* Load(SceneMapEnum id)
    {
        delete scene;
        scene = ScenerySceneMap::Create(id, physics);
        return scene;
    }
    // Steps the fighters first and the map after them, with no offset.
    void MapTick()
    {
        Tick();
        scene->Update(0.0f);
    }
    // A fighter of `group` dropped with its hip 4.5 above (x, y).
    Ragdoll* Drop(float x, float y, int group)
    {
        Ragdoll* fighter = AddFighter(x, group);
        fighter->bone->SetPosition(b2Vec2(x, y + 4.5f));
        return fighter;
    }
    // Hands the bot the paths and ground of the map loaded now, so Load must come first and a bot
    // must not be carried over to another map.
    RDControlAI* Bot(Ragdoll* fighter)
    {
        RDControlAI* ai = GiveBot(fighter);
        ai->SetPaths(scene->GetAIPaths());
        ai->SetGroundArea(scene->GetGroundArea());
        return ai;
    }
    // The lowest point of the floor path and the inner faces of the walls.
    float LowestGround() const
    {
        float low = 1e9f;
        // The first path is the floor and the ones after it are the ledges. It runs in straight
        // pieces, so its lowest point is one of its corners.
        const std::vector<AIPath> paths = scene->GetAIPaths();
        for (const b2Vec2& p : paths.front().points)
            low = std::min(low, p.y);
        return low;
    }
    // One distance stands for both walls: callers compare it with the absolute value of x, which
    // takes the ground area to be symmetric about x = 0.
    float InnerWall() const { return std::fabs(scene->GetGroundArea().front().x); }

    // Keeps the order of the calls, which the tests of preloading and releasing rely on.
    std::vector<std::string> Paths(CallKind kind) const
    {
        std::vector<std::string> out;
        for (const Audio::Call& call : Audio::Calls())
            if (call.kind == kind)
                out.push_back(call.path);
        return out;
    }

    // Null until the first Load.
    ScenerySceneMap* scene = nullptr;
};

// The expected figures of one map. The ledges do not include the floor, so a map has one path more
// than this number.
struct MapCase {
    const char* name;
    SceneMapEnum id;
    float width;
    float height;
    float playable;
    b2Vec2 fixed;
    size_t ledges;
};

// Joins the map fixture with the parameter, so each TEST_P below runs once for each map in the
// list at the end.
class EveryMap : public SceneryMapTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(EveryMap, LoadsWithItsSizeAndHostsThePlayerOnTheFixedPoint)
{
    const MapCase& c = GetParam();
    ASSERT_NE(Load(c.id), nullptr);
    ASSERT_TRUE(scene->IsLoaded()) << "GameData/Data file of " << c.name;
    EXPECT_FLOAT_EQ(scene->mapSize.x, c.width);
    EXPECT_FLOAT_EQ(scene->mapSize.y, c.height);
    EXPECT_FLOAT_EQ(scene->playableWidth, c.playable);
    EXPECT_EQ(scene->fixedPoint, c.fixed);
    EXPECT_EQ(scene->GetAIPaths().size(), c.ledges + 1);
    // The spawn window lies inside the walls.
    EXPECT_LE((c.playable - 16.0f) / 2.0f, InnerWall());

    // The tutorial puts the player 12 above the fixed point and expects it standing there.
    Ragdoll* player = AddFighter(c.fixed.x, -1);
    player->bone->SetPosition(c.fixed + b2Vec2(0.0f, 12.0f));
    // The map is updated inside the condition because RunUntil takes only a frame limit and this
    // function. It stops at the first contact, so the 60 ticks that follow check that the player
    // stays on its feet and does not slide or fall off.
    EXPECT_TRUE(RunUntil(240, [&] {
        scene->Update(0.0f);
        return player->bone->IsAnchored();
    }));
    for (int i = 0; i < 60; ++i)
        MapTick();
    EXPECT_TRUE(player->bone->IsAnchored());
    EXPECT_NEAR(player->GetPosition().x, c.fixed.x, 3.0f);
    EXPECT_GT(player->GetPosition().y, c.fixed.y);
    // The position is measured at the body and not at the feet, so a standing player is a few
    // units above the fixed point: between -34 and -27 on Grass.
    EXPECT_LT(player->GetPosition().y, c.fixed.y + 7.0f);
}

TEST_P(EveryMap, BotFightStaysAboveTheGroundAndInsideTheWalls)
{
    ASSERT_NE(Load(GetParam().id), nullptr);
    ASSERT_TRUE(scene->IsLoaded());
    // A fixed seed gives whatever draws from std::rand the same sequence in each run, so a failing
    // frame can be found again.
    std::srand(11);
    // Dropped from the spawn line as the battles drop fighters.
    const float spawn = scene->mapSize.y / 2.0f + 10.0f - 4.5f;
    // The spawn window is 8 narrower than the playable width on each side: (200 - 16) / 2 = 92 on
    // Grass and (174 - 16) / 2 = 79 in the Cave.
    const float half = (scene->playableWidth - 16.0f) / 2.0f;
    // Drop adds 4.5 to the height, which the spawn height has already taken off, so the hips start
    // 10 above the map's top: at 60 on a map 100 high. On Grass the three stand at x -92, 27.6 and
    // 92, two of one group with one of the other between them.
    std::vector<Ragdoll*> fighters = {Drop(-half, spawn, -1), Drop(half * 0.3f, spawn, -2), Drop(half, spawn, -1)};
    for (Ragdoll* fighter : fighters)
        Bot(fighter);
    // A limb may sink a little into the ground on a hard landing.
    const float low = LowestGround() - 2.5f;
    const float wall = InnerWall() + 0.5f;
    for (int frame = 0; frame < 400; ++frame) {
        MapTick();
        for (Ragdoll* fighter : fighters) {
            // Comes before the limits, so that a simulation that has blown up is reported as such
            // and not as a limb out of bounds. The asserts end the test at the first bad frame.
            ASSERT_TRUE(Finite(fighter)) << frame;
            for (const b2Body* body : fighter->bone->Bodies()) {
                const b2Vec2 p = body->GetPosition();
                ASSERT_GT(p.y, low) << GetParam().name << " frame " << frame;
                ASSERT_LT(std::fabs(p.x), wall) << GetParam().name << " frame " << frame;
            }
        }
    }
}

TEST_P(EveryMap, BotReachesEveryLedge)
{
    ASSERT_NE(Load(GetParam().id), nullptr);
    ASSERT_TRUE(scene->IsLoaded());
    const std::vector<AIPath> paths = scene->GetAIPaths();
    // Starts at 1 because path 0 is the floor.
    for (size_t i = 1; i < paths.size(); ++i) {
        // The ends are used as left and right below, so a ledge's points must run from left to
        // right.
        const b2Vec2 a = paths[i].points.front();
        const b2Vec2 b = paths[i].points.back();
        const float mid = (a.x + b.x) / 2.0f;
        // The bot starts on the floor on the far side of the middle.
        const float start = mid > 0.0f ? mid - 45.0f : mid + 45.0f;
        // Finds the floor's height under the start by interpolating on the piece that spans it. On
        // a piece from (0, -34) to (40, -30), a start at 10 gives -34 + 4 * 10 / 40 = -33. If no
        // piece spans the start, the huge negative value stays and the bot is dropped far below
        // the map.
        float floorY = -1e9f;
        for (size_t k = 1; k < paths[0].points.size(); ++k) {
            const b2Vec2 p = paths[0].points[k - 1];
            const b2Vec2 q = paths[0].points[k];
            if (p.x <= start && start <= q.x)
                floorY = p.y + (q.y - p.y) * (start - p.x) / (q.x - p.x);
        }
        // The enemy is dropped over the middle of the ledge as the bot's reason to climb, and gets
        // no bot of its own.
        Ragdoll* enemy = Drop(mid, a.y, -2);
        enemy->controlEnabled = true;
        Ragdoll* bot = Drop(start, floorY, -1);
        Bot(bot);
        bool reached = false;
        // Ends as soon as the ledge is reached; 1500 frames is the most a bot may take.
        for (int frame = 0; frame < 1500 && !reached; ++frame) {
            MapTick();
            ASSERT_TRUE(Finite(bot)) << frame;
            const b2Vec2 p = bot->GetPosition();
            // Being anchored rules out a bot that only flies past, the height rules out one
            // standing on the floor below, and the ledge's width is widened by 1 at both ends for
            // a stand on its edge.
            reached = bot->bone->IsAnchored() && p.y > a.y && p.x > a.x - 1.0f && p.x < b.x + 1.0f;
        }
        EXPECT_TRUE(reached) << GetParam().name << " ledge " << i << " bot at " << bot->GetPosition().x << ", "
                             << bot->GetPosition().y;
        // Removes both fighters, so the next ledge starts with only its own pair. The map stays
        // loaded, as its paths are still being walked through.
        delete world;
        world = new RagdollWorld(&owner);
    }
}

// The last argument turns each case's name into the end of its test's name, so the names must be
// unique and hold only characters that GoogleTest allows. The Cave is the one map here whose
// playable width, 174, is smaller than its size, 200.
INSTANTIATE_TEST_SUITE_P(
    Shipped, EveryMap,
    ::testing::Values(MapCase{"Grass", SCENE_MAP_GRASS, 200, 100, 200, {0, -34}, 2},
                      MapCase{"Gate", SCENE_MAP_GATE, 200, 115, 200, {-15, -41.5f}, 3},
                      MapCase{"Cave", SCENE_MAP_CAVE, 200, 100, 174, {25, -37}, 3},
                      MapCase{"Desert", SCENE_MAP_DESERT, 240, 100, 240, {-25, -35}, 2},
                      MapCase{"Ghost", SCENE_MAP_GHOST, 200, 100, 200, {10, -33.5f}, 2},
                      MapCase{"Pirate", SCENE_MAP_PIRATE, 220, 100, 220, {0, -35}, 3},
                      MapCase{"Forest", SCENE_MAP_FOREST, 200, 100, 200, {-20, -35}, 3},
                      MapCase{"City", SCENE_MAP_CITY, 240, 100, 240, {-8, -32.5f}, 3}),
    [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });

TEST_F(SceneryMapTest, ChangingMapsStopsAndReleasesTheOldSoundsBeforeTheNewStart)
{
    Audio::ClearCalls();
    ASSERT_TRUE(Load(SCENE_MAP_CAVE)->IsLoaded());
    const std::vector<std::string> played = Paths(CallKind::Play);
    ASSERT_EQ(played, std::vector<std::string>{"GameData/Sound/ambient/scene/cave.wav"});
    EXPECT_TRUE(Audio::IsPlaying(scene->ambient->loops[0].audioId)) << "the track is shipped";
    const std::vector<std::string> preloaded = Paths(CallKind::Preload);
    ASSERT_EQ(preloaded.size(), 12u);
    EXPECT_EQ(preloaded.front(), "GameData/Sound/ambient/event/moan1.wav");
    EXPECT_EQ(preloaded.back(), "GameData/Sound/ambient/event/frog4.wav");
    // Copied now because the next Load deletes this map and its ambient, while the id is still
    // needed to recognise the stop.
    const int track = scene->ambient->loops[0].audioId;

    Audio::ClearCalls();
    ASSERT_TRUE(Load(SCENE_MAP_DESERT)->IsLoaded());
    // A reference to the engine's own log and not a copy, so the log must not be cleared again
    // while it is in use.
    const std::vector<Audio::Call>& calls = Audio::Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].kind, CallKind::Stop);
    EXPECT_EQ(calls[0].id, track);
    EXPECT_FALSE(Audio::IsPlaying(track));
    // The track, then the events from the last to the first, leave the cache.
    std::vector<std::string> released = Paths(CallKind::Uncache);
    // The 12 preloaded events and the one track: each sound that was loaded is released.
    ASSERT_EQ(released.size(), 13u);
    EXPECT_EQ(released[0], "GameData/Sound/ambient/scene/cave.wav");
    EXPECT_EQ(released[1], "GameData/Sound/ambient/event/frog4.wav");
    EXPECT_EQ(released[12], "GameData/Sound/ambient/event/moan1.wav");
    size_t lastUncache = 0;
    // Starts past the end, so without a single play the comparison below would hold by itself; the
    // check of the played paths after it makes sure that there was one.
    size_t firstPlay = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == CallKind::Uncache)
            lastUncache = i;
        if (calls[i].kind == CallKind::Play)
            firstPlay = std::min(firstPlay, i);
    }
    EXPECT_LT(lastUncache, firstPlay);
    EXPECT_EQ(Paths(CallKind::Play), std::vector<std::string>{"GameData/Sound/ambient/scene/desertday.wav"});
}

TEST_F(SceneryMapTest, GhostPlaysTwoTracksAndTheCityItsCompressedOneAndQuieterHammers)
{
    Audio::ClearCalls();
    ASSERT_TRUE(Load(SCENE_MAP_GHOST)->IsLoaded());
    ASSERT_EQ(scene->ambient->loops.size(), 2u);
    EXPECT_EQ(scene->ambient->loops[0].name, "ambient/scene/town3night");
    EXPECT_EQ(scene->ambient->loops[1].name, "ambient/scene/rain2");
    // Only the two tracks play at loading, as the events wait for their countdowns. An id of 0 or
    // more means that the engine could start the sound.
    for (const Audio::Call& call : Audio::Calls())
        if (call.kind == CallKind::Play) {
            EXPECT_TRUE(call.loop);
            EXPECT_GE(call.id, 0) << call.path;
        }

    Audio::ClearCalls();
    ASSERT_TRUE(Load(SCENE_MAP_CITY)->IsLoaded());
    ASSERT_EQ(scene->ambient->loops.size(), 1u);
    EXPECT_EQ(Paths(CallKind::Play), std::vector<std::string>{"GameData/Sound/ambient/scene/city.mp3"});
    EXPECT_TRUE(Audio::IsPlaying(scene->ambient->loops[0].audioId)) << "opened by its content";
    std::vector<float> volumes;
    for (const SceneAmbient::Event& event : scene->ambient->events)
        volumes.push_back(event.volume);
    // These volumes are exact in binary, so comparing the floats for equality is sound here.
    EXPECT_EQ(volumes, (std::vector<float>{1.0f, 0.75f, 0.5f, 1.0f}));
}

TEST_F(SceneryMapTest, EveryEventSoundIsShippedAndPlaysWhenItsCountdownEnds)
{
    for (int id = SCENE_MAP_GRASS; id <= SCENE_MAP_CITY; ++id) {
        ASSERT_TRUE(Load(static_cast<SceneMapEnum>(id))->IsLoaded());
        SceneAmbient* ambient = scene->ambient;
        // The longest countdown grows with the number of events, 300 frame units for each: a map
        // with 4 events draws up to 1200.
        const float most = 300.0f * static_cast<float>(ambient->events.size());
        for (SceneAmbient::Event& event : ambient->events) {
            EXPECT_GE(event.countdown, 0.0f);
            EXPECT_LE(event.countdown, most);
            // Brings each event within one step of its end, so that the single Update below plays
            // them all.
            event.countdown = 0.5f;
        }
        // Drops the calls made by loading, so what remains comes from the one Update and must be
        // plays only.
        Audio::ClearCalls();
        scene->Update(0.0f);
        std::vector<std::string> played;
        for (const Audio::Call& call : Audio::Calls()) {
            ASSERT_EQ(call.kind, CallKind::Play);
            EXPECT_GE(call.id, 0) << call.path << " is shipped";
            EXPECT_FALSE(call.loop);
            played.push_back(call.path);
        }
        // From the last event to the first.
        ASSERT_EQ(played.size(), ambient->events.size()) << id;
        EXPECT_EQ(played.front(), "GameData/Sound/" + ambient->events.back().name + ".wav");
    }
}

// Uses no fixture, so it sets the global context and world speed itself and must put both back for
// the tests that follow. It uses only EXPECT checks, which do not return early, so the restoring
// lines at the end are reached even when a check fails.
TEST(SceneAmbient, EventTimersRunAtTheFrameRateEvenInSlowMotion)
{
    GameContext* saved = GAME_CONTEXT;
    const float savedSpeed = WORLD_SPEED_RATIO;
    GameContext context;
    context.frameFactor = 0.5f;
    GAME_CONTEXT = &context;
    WORLD_SPEED_RATIO = 0.2f;
    std::srand(3);
    {
        // The inner block makes the ambient go while GAME_CONTEXT still points to the local
        // context.
        SceneAmbient ambient(nullptr);
        ambient.PlayEvent("a");
        ambient.PlayEvent("b", 0.5f);
        // The first event is far from due and the second is due within one step of 0.5, so one
        // Update shows both the counting and the new draw.
        ambient.events[0].countdown = 10.0f;
        ambient.events[1].countdown = 0.25f;
        ambient.Update();
        // 10 - 0.5 = 9.5: the step is the frame factor alone. Scaled by the world speed of 0.2 as
        // well, it would be 0.1 and leave 9.9.
        EXPECT_FLOAT_EQ(ambient.events[0].countdown, 9.5f);
        // Due: a new countdown of up to 300 x 2 frame units was drawn.
        EXPECT_GT(ambient.events[1].countdown, 0.0f);
        EXPECT_LE(ambient.events[1].countdown, 600.0f);
        EXPECT_FLOAT_EQ(ambient.events[1].volume, 0.5f);
    }
    GAME_CONTEXT = saved;
    WORLD_SPEED_RATIO = savedSpeed;
}

}  // namespace
