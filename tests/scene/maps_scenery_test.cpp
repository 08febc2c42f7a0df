// Scenery maps: layers drawn with parallax in two passes, the ground outline, the copy
// world, and fighters and bots on the fixture map the build writes with the map tool.

#include "maps_scene.h"

#include "app/graphics/GameCamera.h"
#include "fighters/control/RDControlAI.h"
#include "scene/maps/SceneryMaps.h"

#include <string>
#include <vector>

namespace {

using maps_test::Layer;

// Notes the camera centre each time it is drawn.
class ProbeEntity : public SceneEntity {
public:
    // `out` belongs to the fixture and is destroyed before MapScene's destructor deletes the map,
    // so the probe may touch it while drawing but not while being destroyed.
    ProbeEntity(std::vector<std::pair<int, b2Vec2>>* out, int tag) : log(out), id(tag) {}
    // Copies the centre at this moment, because the map moves the camera for each layer and puts
    // it back afterwards.
    void Draw(GameGraphic* graphic) override { log->emplace_back(id, graphic->camera->centre); }
    std::vector<std::pair<int, b2Vec2>>* log;
    int id;
};

// Tests call Build, then Probe, then the draw passes. Probes go into the current map's layers, so
// another Build needs another Probe.
class SceneryLayers : public maps_test::MapScene {
protected:
    // Puts a probe numbered by its layer into every layer.
    void Probe()
    {
        for (size_t i = 0; i < map->layers.size(); ++i)
            map->layers[i]->entities.push_back(new ProbeEntity(&drawn, static_cast<int>(i)));
    }
    // The layer indexes in the order they were drawn, without the camera centres.
    std::vector<int> Drawn() const
    {
        std::vector<int> ids;
        for (const auto& d : drawn)
            ids.push_back(d.first);
        return ids;
    }
    // Both passes append here; clear it between them to see what each one draws.
    std::vector<std::pair<int, b2Vec2>> drawn;
};

TEST_F(SceneryLayers, LayersScrollInProportionToTheirSize)
{
    Build(Layer("", "layer,400,50,0") + Layer("") + Layer("", "layer,0,100,0"));
    ASSERT_TRUE(built);
    Probe();
    context->camera->centre.Set(10.0f, 6.0f);
    context->camera->UpdateCamera();
    map->DrawBackground(context->graphic);
    map->DrawForceground(context->graphic);
    ASSERT_EQ(drawn.size(), 3u);
    // A layer's ratio is its size over that of the physics layer, per axis: 400 / 200 = 2 turns x
    // 10 into 20, and 50 / 100 = 0.5 turns y 6 into 3.
    EXPECT_FLOAT_EQ(drawn[0].second.x, 20.0f);
    EXPECT_FLOAT_EQ(drawn[0].second.y, 3.0f);
    EXPECT_FLOAT_EQ(drawn[1].second.x, 10.0f);
    // A component of size 0 scrolls with the physics layer.
    EXPECT_FLOAT_EQ(drawn[2].second.x, 10.0f);
    EXPECT_FLOAT_EQ(drawn[2].second.y, 6.0f);
    EXPECT_FLOAT_EQ(context->camera->centre.x, 10.0f) << "the camera is put back";
    // Every camera state saved while drawing has been taken off again, so repeated frames do not
    // pile up copies.
    EXPECT_TRUE(context->camera->backups.empty());
}

TEST_F(SceneryLayers, BackgroundEndsWithTheFirstPhysicsLayer)
{
    Build(Layer("", "layer,100,50,0") + Layer("") + Layer("", "layer,200,100,0") + Layer("", "layer,300,100,0"));
    Probe();
    map->DrawBackground(context->graphic);
    // The physics layer itself, index 1, belongs to the background pass, and the foreground starts
    // with the layer after it.
    EXPECT_EQ(Drawn(), (std::vector<int>{0, 1}));
    drawn.clear();
    map->DrawForceground(context->graphic);
    EXPECT_EQ(Drawn(), (std::vector<int>{2, 3}));
}

TEST_F(SceneryLayers, SecondPhysicsLayerRulesButIsDrawnByNeitherPass)
{
    Build(Layer("aipath\nvertex,0,0\nvertex\nvertex,5,0\nvertex\naipath\n") + Layer("", "layer,100,100,0") +
          Layer("aipath\nvertex,0,0\nvertex\nvertex,9,0\nvertex\naipath\n", "layer,400,200,1"));
    Probe();
    // The last physics layer becomes `physicsLayer`, while the background pass still ends at the
    // first. Ratios and paths therefore come from index 2: 100 / 400 = 0.25, and the path that
    // ends at 9 rather than 5.
    ASSERT_EQ(map->physicsLayer, map->layers[2]);
    EXPECT_FLOAT_EQ(map->ParallaxRatio(map->layers[1]).x, 0.25f);
    map->DrawBackground(context->graphic);
    map->DrawForceground(context->graphic);
    EXPECT_EQ(Drawn(), (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(map->physicsLayer->aiPaths.at(0).points.at(1).x, 9.0f);
}

TEST_F(SceneryLayers, AFileWithoutAUsablePhysicsLayerBuildsNothing)
{
    // No physics layer, a physics layer of width 0, one of negative height, and no layer at all.
    // The last item is spelled as a std::string because the braced list needs one element type.
    for (const std::string& text : {Layer("", "layer,200,100,0"), Layer("", "layer,0,100,1"),
                                    Layer("", "layer,200,-5,1"), std::string("# nothing\n")}) {
        const int bodies = BodyCount();
        // The extra layer brings a ground, so a Build that gave up halfway would leave a body
        // behind and change the count.
        Build(text + Layer("geometry,0,2,2,0,0,0\ngeometry\n", "layer,100,100,0"));
        EXPECT_FALSE(built) << text;
        EXPECT_TRUE(map->layers.empty());
        EXPECT_EQ(BodyCount(), bodies);
        EXPECT_EQ(messages.size(), 1u);
    }
}

// `outline` runs along the ground from left to right, then to the upper right corner and the upper
// left one.
struct AreaCase {
    const char* name;
    std::string grounds;
    std::vector<b2Vec2> outline;
};

class GroundOutline : public maps_test::MapScene, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(GroundOutline, CutsTheGroundLineAtTheWalls)
{
    Build(Layer(GetParam().grounds));
    const std::vector<b2Vec2>& area = map->physicsLayer->groundArea;
    // Stops here if the counts differ, since the loop reads both lists by the same index.
    ASSERT_EQ(area.size(), GetParam().outline.size());
    for (size_t i = 0; i < area.size(); ++i) {
        EXPECT_NEAR(area[i].x, GetParam().outline[i].x, 1e-4f) << i;
        EXPECT_NEAR(area[i].y, GetParam().outline[i].y, 1e-4f) << i;
    }
}

// Two side walls and a ceiling, each given as width, height, x and y of the centre. The left
// wall's inner face is at -105 + 10 / 2 = -100, the right one's at 100, and the ceiling's
// underside at 95 - 10 / 2 = 90.
const std::string kWalls = "geometry,0,10,170,-105,15,0\ngeometry\ngeometry,0,10,170,105,15,0\ngeometry\n"
                           "geometry,0,220,10,0,95,0\ngeometry\n";

// In the first case the ground falls 10 over the 110 units from x -110 to 0, so at the wall's
// face, 10 units in, it is cut at -30 - 10 * 10 / 110 = -30.909091. A line that ends short of the
// walls keeps its own ends, while the upper corners still come from the boxes. Without boxes those
// corners are 0,0, and without any shapes the outline is empty.
INSTANTIATE_TEST_SUITE_P(
    Maps, GroundOutline,
    ::testing::Values(
        AreaCase{"CrossingBothWalls",
                 kWalls + "geometry,4,0,0,0,0,0\nvertex,-110,-30\nvertex\nvertex,0,-40\nvertex\nvertex,110,-30\nvertex\n"
                          "geometry\n",
                 {{-100, -30.909091f}, {0, -40}, {100, -30.909091f}, {100, 90}, {-100, 90}}},
        AreaCase{"CrossingNeither",
                 kWalls + "geometry,4,0,0,0,0,0\nvertex,-50,-30\nvertex\nvertex,50,-30\nvertex\ngeometry\n",
                 {{-50, -30}, {50, -30}, {100, 90}, {-100, 90}}},
        AreaCase{"NoBoxes", "geometry,4,0,0,0,0,0\nvertex,-50,-30\nvertex\nvertex,50,-30\nvertex\ngeometry\n",
                 {{-50, -30}, {50, -30}, {0, 0}, {0, 0}}},
        AreaCase{"NoShapes", "", {}}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

// The fixture map: written from tools/maps/fixture.json by the build.
constexpr const char* kFixtureMap = "GameData/Data/RDFightingMapFixture.dat";

// Loads the built map file into the battle's world anew for each test.
class FixtureMap : public maps_test::MapScene {
protected:
    FixtureMap() { scene = new ScenerySceneMap(SCENE_MAP_GRASS, b2Vec2(0.0f, -34.0f), kFixtureMap, physics); }
    ~FixtureMap() override
    {
        // The fighters go before the map that holds their ground.
        delete world;
        world = nullptr;
        delete scene;
        // `world` is null while the scene is deleted and points to a new world again before the
        // base destructors run.
        world = new RagdollWorld(&owner);
    }
    // Tick knows nothing of `scene`, so a test that needs the map to run calls this, or updates
    // the scene itself as the RunUntil condition below does.
    void MapTick()
    {
        Tick();
        scene->Update(0.0f);
    }
    ScenerySceneMap* scene = nullptr;
};

TEST_F(FixtureMap, TakesItsSizeGroundAndPathsFromTheFile)
{
    ASSERT_TRUE(scene->IsLoaded());
    EXPECT_EQ(scene->mapId, SCENE_MAP_GRASS);
    EXPECT_FLOAT_EQ(scene->mapSize.x, 200.0f);
    EXPECT_FLOAT_EQ(scene->mapSize.y, 100.0f);
    EXPECT_FLOAT_EQ(scene->playableWidth, 200.0f);
    EXPECT_EQ(scene->sceneryMap->layers.size(), 4u);
    EXPECT_EQ(scene->GetAIPaths().size(), 3u);
    const std::vector<b2Vec2> area = scene->GetGroundArea();
    // The smallest outline with a ground line has two points on it and two upper corners; front
    // and back must exist for the next checks.
    ASSERT_GE(area.size(), 4u);
    EXPECT_FLOAT_EQ(area.front().x, -100.0f);
    EXPECT_FLOAT_EQ(area.back().y, 90.0f);

    std::unique_ptr<PhysicWorld> clone = scene->CreateClonePhysicWorld();
    // The anchor body and the copy of the ground.
    EXPECT_EQ(clone->world->GetBodyCount(), 2);
}

TEST_F(FixtureMap, PlayerStandsOnTheFixedPoint)
{
    Ragdoll* player = AddFighter(0.0f, -1);
    // Starts 12 units above the point, so the fighter has to fall and land on the map's ground
    // within 240 frames.
    player->bone->SetPosition(scene->fixedPoint + b2Vec2(0.0f, 12.0f));
    EXPECT_TRUE(RunUntil(240, [&] {
        scene->Update(0.0f);
        return player->bone->IsAnchored();
    }));
    // Another second's worth of frames at 60 a second, to tell standing from a brief touch.
    for (int i = 0; i < 60; ++i)
        MapTick();
    EXPECT_TRUE(player->bone->IsAnchored());
    EXPECT_NEAR(player->GetPosition().x, 0.0f, 3.0f);
    EXPECT_GT(player->GetPosition().y, -34.0f);
}

TEST_F(FixtureMap, BotClimbsTheLedgesToAnEnemy)
{
    Ragdoll* enemy = AddFighter(57.0f, -2);
    enemy->bone->SetPosition(b2Vec2(57.0f, -20.0f + 4.5f));
    enemy->controlEnabled = true;
    Ragdoll* bot = AddFighter(-20.0f, -1);
    bot->bone->SetPosition(b2Vec2(-20.0f, -34.0f + 4.5f));
    RDControlAI* ai = GiveBot(bot);
    // The bot gets its routes and ground from the map that was loaded, so this also tries out the
    // file's path data.
    ai->SetPaths(scene->GetAIPaths());
    ai->SetGroundArea(scene->GetGroundArea());
    bool climbed = false;
    for (int frame = 0; frame < 1500 && !climbed; ++frame) {
        MapTick();
        // Ends the test at the first frame with a value that is not finite, and names that frame.
        ASSERT_TRUE(Finite(bot)) << frame;
        // Being anchored is part of the goal, so flying past x 40 above the ledge height of -20 in
        // a jump does not count.
        climbed = bot->bone->IsAnchored() && bot->GetPosition().y > -20.0f && bot->GetPosition().x > 40.0f;
    }
    EXPECT_TRUE(climbed);
}

TEST_F(FixtureMap, EveryMapBodyLeavesTheWorldWithTheMap)
{
    const int before = BodyCount();
    for (int i = 0; i < 30; ++i)
        MapTick();
    delete scene;
    // The fixture's destructor deletes `scene` again, which does nothing on null.
    scene = nullptr;
    // Only the world's anchor body is left.
    EXPECT_EQ(BodyCount(), 1);
    // Shows that the map had put bodies into the world, without which the count of 1 would prove
    // little.
    EXPECT_LT(BodyCount(), before);
    EXPECT_TRUE(physics->breakableJoints.empty());
}

TEST_F(FixtureMap, EveryScenerySlotIsOneOfTheEightMaps)
{
    for (int id = 0; id < 12; ++id) {
        ScenerySceneMap* other = ScenerySceneMap::Create(static_cast<SceneMapEnum>(id), physics);
        // Slots before SCENE_MAP_GRASS give null and those from it up to 11 give a map.
        EXPECT_EQ(other != nullptr, id >= SCENE_MAP_GRASS) << id;
        if (other != nullptr) {
            EXPECT_EQ(other->mapId, id);
            EXPECT_EQ(other->fixedPoint.x, FindSceneryMapDef(static_cast<SceneMapEnum>(id))->fixedPoint.x);
            EXPECT_GE(other->playableWidth, 0.0f) << "a map without its file keeps a playable width of 0";
        }
        // Deleted on each round, so the maps do not gather in the one world; for the slots without
        // a map this is a delete of null.
        delete other;
    }
}

}  // namespace
