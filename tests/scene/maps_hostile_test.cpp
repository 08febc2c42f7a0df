// Map files from outside: shapes Box2D cannot take, props far from their origin and bodies
// piled on one spot are left out or built safely; what a map may build is bounded; the
// shipped maps are built whole.

#include "maps_scene.h"

#include "app/data/GameLoader.h"
#include "app/data/SceneryMapTable.h"
#include "scene/maps/MapBudget.h"

#include <box2d/box2d.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using maps_test::kDot;
using maps_test::Layer;

constexpr char kFloor[] = "geometry,4,0,0,0,0,0\nvertex,-90,-30\nvertex\nvertex,90,-30\ngeometry\n";

bool Mentions(const std::vector<std::string>& messages, const std::string& words)
{
    for (const std::string& m : messages)
        if (m.find(words) != std::string::npos)
            return true;
    return false;
}

std::string Joined(const std::vector<std::string>& messages)
{
    std::string all;
    for (const std::string& m : messages)
        all += m + "\n";
    return all;
}

struct HostileMap {
    const char* name;
    std::string text;
    // Checks the bodies the map made, once built and stepped.
    std::function<void(const std::vector<b2Body*>& made, const std::vector<std::string>& messages)> check;
};

std::ostream& operator<<(std::ostream& out, const HostileMap& c) { return out << c.name; }

int Fixtures(b2Body* body)
{
    int n = 0;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
        ++n;
    return n;
}

bool HoldsEdge(b2Body* body)
{
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
        if (f->GetType() == b2Shape::e_edge)
            return true;
    return false;
}

// The bodies the map made other than its ground body (which holds the floor line).
std::vector<b2Body*> Props(const std::vector<b2Body*>& made)
{
    std::vector<b2Body*> props;
    for (b2Body* b : made)
        if (!HoldsEdge(b))
            props.push_back(b);
    return props;
}

b2Body* GroundBody(const std::vector<b2Body*>& made)
{
    for (b2Body* b : made)
        if (HoldsEdge(b))
            return b;
    return nullptr;
}

// A triangle too flat for Box2D whose points, summed from the origin, still seemed to have an
// area; Box2D stopped the game on it.
constexpr char kFlatTriangle[] =
    "vertex,130.857224,-60.1172142\nvertex\nvertex,130.833282,-60.1193848\nvertex\n"
    "vertex,130.751099,-60.1268311\nvertex\n";

const HostileMap kCrashes[] = {
    {"FlatGroundPolygon", Layer(std::string(kFloor) + "geometry,2,0,0,0,0,0\n" + kFlatTriangle + "geometry\n"),
     [](auto& made, auto&) {
         ASSERT_NE(GroundBody(made), nullptr);
         EXPECT_EQ(Fixtures(GroundBody(made)), 1) << "the floor line only";
         EXPECT_TRUE(Props(made).empty());
     }},
    {"FlatPropPolygon",
     Layer(std::string(kFloor) + "body,2," + kDot + ",3.2,3.2,0,0,0,0,0,0,0,0,0\ngeometry,2,0,0,0,0,0\n" +
           kFlatTriangle + "geometry\nbody\n"),
     [](auto& made, auto&) { EXPECT_TRUE(Props(made).empty()); }},
    // A fixed prop whose shape lies far from its origin: made moving and then fixed, Box2D
    // found its inertia lost to rounding and stopped the game.
    {"FarFixedProp",
     Layer(std::string(kFloor) + "body,5," + kDot + ",3.2,3.2,0,0,0,0,0,0,0,0,1\ngeometry,0,1,1,60000,60000,0\n" +
           "geometry\nbody\n"),
     [](auto& made, auto&) {
         const std::vector<b2Body*> props = Props(made);
         ASSERT_EQ(props.size(), 1u);
         EXPECT_EQ(props[0]->GetType(), b2_staticBody);
         EXPECT_EQ(Fixtures(props[0]), 1);
     }},
    {"FarMovingProp",
     Layer(std::string(kFloor) + "body,2," + kDot + ",3.2,3.2,0,0,0,0,0,0,0,0,0\ngeometry,0,1,1,60000,60000,0\n" +
           "geometry\nbody\n"),
     [](auto& made, auto&) { EXPECT_TRUE(Props(made).empty()) << "a moving body cannot hold it"; }},
    {"FarPenPlank",
     Layer(std::string(kFloor) + "body,23," + kDot + ",2,0,0,0,0,0,0,0,0,0,0\n" +
           "point,60000,60000\npoint\npoint,60002,60000\npoint\nbody\n"),
     [](auto& made, auto&) { EXPECT_TRUE(Props(made).empty()); }},
    // Three chains back and forth over one stretch and thirty boxes on one spot: each step
    // took half a second, and several seconds in the fuzzing build.
    {"PiledChainsAndBoxes",
     [] {
         std::string body = kFloor;
         for (int chain = 0; chain < 3; ++chain) {
             body += "body,24," + std::string(kDot) + ",30,1,0,0,0,0,0,0,0,0,0\n";
             for (int k = 0; k < 24; ++k)
                 body += std::string(k % 2 == 0 ? "point,0,0" : "point,30,0") + "\npoint\n";
             body += "body\n";
         }
         // A short chain stays under the link limits but doubles back on itself.
         body += "body,24," + std::string(kDot) + ",6,1,0,10,0,0,0,0,0,0,0\n";
         for (int k = 0; k < 40; ++k)
             body += std::string(k % 2 == 0 ? "point,0,0" : "point,6,0") + "\npoint\n";
         body += "body\n";
         for (int box = 0; box < 30; ++box)
             body += "body,4," + std::string(kDot) + ",2,2,5,0,0,0,0,0,0,0,0\nbody\n";
         return Layer(body);
     }(),
     [](auto& made, auto& messages) {
         EXPECT_TRUE(Mentions(messages, "bodies in a layer")) << Joined(messages);
         EXPECT_TRUE(Mentions(messages, "moving bodies")) << Joined(messages);
         // No spot lies under more moving bodies than the limit allows.
         std::vector<b2AABB> boxes;
         for (b2Body* b : Props(made)) {
             if (b->GetType() == b2_dynamicBody && b->GetFixtureList() != nullptr)
                 boxes.push_back(b->GetFixtureList()->GetAABB(0));
         }
         for (size_t i = 0; i < boxes.size(); ++i) {
             const b2Vec2 centre = boxes[i].GetCenter();
             int under = 0;
             for (size_t j = 0; j < boxes.size(); ++j) {
                 const b2AABB& other = boxes[j];
                 under += j != i && centre.x >= other.lowerBound.x && centre.x <= other.upperBound.x &&
                          centre.y >= other.lowerBound.y && centre.y <= other.upperBound.y;
             }
             EXPECT_LE(under, MapBudget::kMaxStacked);
         }
     }},
};

class HostileMaps : public maps_test::MapScene, public ::testing::WithParamInterface<HostileMap> {};

TEST_P(HostileMaps, AreBuiltSafelyOrLeftOut)
{
    const int before = BodyCount();
    b2Body* oldHead = physics->world->GetBodyList();
    Build(GetParam().text);
    ASSERT_TRUE(built) << Joined(messages);
    // New bodies go to the front of Box2D's list.
    std::vector<b2Body*> made;
    for (b2Body* b = physics->world->GetBodyList(); b != oldHead; b = b->GetNext())
        made.push_back(b);
    for (int frame = 0; frame < 60; ++frame)
        physics->Update();
    GetParam().check(made, messages);
    delete map;
    map = nullptr;
    EXPECT_EQ(BodyCount(), before) << "the map takes everything it made with it";
}

INSTANTIATE_TEST_SUITE_P(Files, HostileMaps, ::testing::ValuesIn(kCrashes),
                         [](const testing::TestParamInfo<HostileMap>& info) { return std::string(info.param.name); });

class MapLimits : public maps_test::MapScene {
protected:
    // `count` boxes in rows, apart from each other: still ones (mask type 7) or moving ones (4)
    // of the given size.
    static std::string Boxes(int count, int type = 7, const std::string& size = "1,1")
    {
        std::string text;
        for (int i = 0; i < count; ++i) {
            const std::string at = std::to_string(-90 + 3 * (i % 60)) + "," + std::to_string(-20 + 3 * (i / 60));
            text += "body," + std::to_string(type) + "," + std::string(kDot) + "," + size + "," + at +
                    ",0,0,0,0,0,0,0\nbody\n";
        }
        return text;
    }
    // A straight chain of about `links` links along row `row`.
    static std::string Chain(int links, int row)
    {
        const std::string length = std::to_string(links * 1.2f);
        const std::string y = std::to_string(40 - 2 * row);
        return "body,24," + std::string(kDot) + "," + length + ",1,-90," + y + ",0,0,0,0,0,0,0\n" +
               "point,0,0\npoint\npoint," + length + ",0\npoint\nbody\n";
    }
    // A ground line of `points` points.
    static std::string GroundLine(int points)
    {
        std::string text = "geometry,4,0,0,0,0,0\n";
        for (int i = 0; i < points; ++i)
            text += "vertex," + std::to_string(-90 + 0.1f * i) + ",-30\nvertex\n";
        return text + "geometry\n";
    }
    int LayerBodies(size_t layer) const { return static_cast<int>(map->layers[layer]->mapBodies.size()) - 1; }
    int GroundFixtures(size_t layer) const { return Fixtures(map->layers[layer]->layerBody); }
};

TEST_F(MapLimits, BodiesStopAtTheLayersAndTheMapsLimit)
{
    Build(Layer(Boxes(MapBudget::kMaxBodiesPerLayer + 50)));
    EXPECT_EQ(LayerBodies(0), MapBudget::kMaxBodiesPerLayer);
    EXPECT_TRUE(Mentions(messages, "bodies")) << Joined(messages);

    // Three decoration layers and the physics layer, 40 each: the third gets the rest.
    std::string text;
    for (int layer = 0; layer < 3; ++layer)
        text += Layer(Boxes(40), "layer,200,100,0");
    Build(text + Layer(Boxes(40)));
    ASSERT_EQ(map->layers.size(), 4u);
    EXPECT_EQ(LayerBodies(0) + LayerBodies(1) + LayerBodies(2) + LayerBodies(3), MapBudget::kMaxBodiesPerMap);
    EXPECT_EQ(LayerBodies(2), MapBudget::kMaxBodiesPerMap - 2 * 40);
    EXPECT_EQ(LayerBodies(3), 0);
}

TEST_F(MapLimits, ChainLinksAndGroundFixturesStopAtTheirLimits)
{
    // 30 links fit a layer once; the second chain would pass 48.
    Build(Layer(Chain(30, 0) + Chain(30, 1)));
    EXPECT_GE(LayerBodies(0), 28) << Joined(messages);
    EXPECT_LE(LayerBodies(0), MapBudget::kMaxChainLinksPerLayer);
    EXPECT_TRUE(Mentions(messages, "chain links")) << Joined(messages);

    // The shapes that fit are kept in file order; the first that does not and all after it go.
    Build(Layer(GroundLine(201) + GroundLine(100) + GroundLine(10)));
    EXPECT_EQ(GroundFixtures(0), 200);
    EXPECT_TRUE(Mentions(messages, "ground shapes")) << Joined(messages);
}

// What a step costs grows with the moving shapes, most of all with small and thin ones that the
// time-of-impact search must keep from passing through each other.
TEST_F(MapLimits, MovingShapesAreFewAndNotThin)
{
    Build(Layer(Boxes(MapBudget::kMaxMovingFixturesPerMap + 20, 4)));
    EXPECT_EQ(LayerBodies(0), MapBudget::kMaxBodiesPerLayer) << "the layer's limit comes first";
    Build(Layer(Boxes(50, 4)) + Layer(Boxes(50, 4)));
    EXPECT_EQ(LayerBodies(0) + LayerBodies(1), MapBudget::kMaxMovingFixturesPerMap);
    EXPECT_TRUE(Mentions(messages, "moving fixtures")) << Joined(messages);

    Build(Layer(Boxes(3, 4, "8,0.05") + Boxes(1, 4, "8,0.5")));
    EXPECT_EQ(LayerBodies(0), 1) << Joined(messages);
    EXPECT_TRUE(Mentions(messages, "moving shape")) << Joined(messages);
    // A still sliver costs nothing to keep from tunnelling.
    Build(Layer(Boxes(3, 7, "8,0.05")));
    EXPECT_EQ(LayerBodies(0), 3) << Joined(messages);
}

// The limits lie above the shipped maps: each is built as its file says.
TEST_F(MapLimits, ShippedMapsAreBuiltWhole)
{
    std::vector<std::string> files = {"GameData/Data/RDFightingMapFixture.dat"};
    for (const SceneryMapRow& row : kSceneryMapRows)
        files.emplace_back(row.file);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        char* text = GameLoader::ReadFullContentOfFile(file.c_str());
        ASSERT_NE(text, nullptr);
        Build(text);
        delete[] text;
        EXPECT_TRUE(built);
        EXPECT_TRUE(messages.empty()) << Joined(messages);
    }
}

}  // namespace
