// The map tool: the strict validator's verdicts on map files and descriptions, the written
// map file, and the generator's map step that fails the build on a broken map.

#include "maptool/src/MapDescription.h"
#include "maptool/src/MapPicture.h"
#include "maptool/src/MapTool.h"
#include "maptool/src/MapValidator.h"
#include "src/AssetGenerator.h"
#include "src/ManifestParser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A valid physics layer: walls, a ceiling above the spawn line, the ground line and a ledge
// with its path, inside `extra` lines are appended before the layer's end.
std::string Map(const std::string& extra = "", const std::string& paths = "")
{
    return "layer,200,100,1\n"
           "geometry,0,10,170,-105,15,0\ngeometry\n"
           "geometry,0,10,170,105,15,0\ngeometry\n"
           "geometry,0,220,10,0,95,0\ngeometry\n"
           "geometry,4,0,0,0,0,0\nvertex,-108,-35\nvertex\nvertex,108,-35\nvertex\ngeometry\n"
           "geometry,3,0,0,0,0,0\nvertex,-20,-22\nvertex\nvertex,20,-22\nvertex\ngeometry\n"
           "aipath\nvertex,-98,-35\nvertex\nvertex,98,-35\nvertex\naipath\n"
           "aipath\nvertex,-20,-22\nvertex\nvertex,20,-22\nvertex\naipath\n" +
           paths + extra + "layer\n";
}

struct Verdict {
    const char* name;
    std::string text;
    const char* fault;  // a part of the first message; null for a valid file
};

std::ostream& operator<<(std::ostream& out, const Verdict& v) { return out << v.name; }

const Verdict kVerdicts[] = {
    {"ValidMap", Map(), nullptr},
    {"BodyWithAPicture", Map("body,4,game/crate,5,5,40,-31,0,0,0,0,0,0,1\nbody\n"), nullptr},
    {"MissingField", Map("body,4,game/crate,5,5,40,-31,0,0,0,0,0,1\nbody\n"), "body needs 13 fields"},
    {"EmptyField", Map("geometry,0,10,,0,0,0\ngeometry\n"), "field 3 is empty"},
    {"NumberWithBlank", Map("geometry,0,10, 2,0,0,0\ngeometry\n"), "not a plain decimal"},
    {"IntegerAsDecimal", Map("geometry,1.0,10,2,0,0,0\ngeometry\n"), "not a whole number"},
    {"ItemWithoutEndLine",
     Map("geometry,3,0,0,0,0,0\nvertex,0,0\nvertex,5,0\nvertex\ngeometry\n"), "followed by its end line"},
    {"UnclosedLayer", "layer,200,100,1\ngeometry,0,10,2,0,0,0\ngeometry\n", "layer is not closed"},
    {"UnclosedBody", "layer,200,100,1\nbody,1,a,1,1,0,0,0,0,0,0,0,0,0\nlayer\n", "body is not closed"},
    {"NoPhysicsLayer", "layer,200,100,0\nlayer\n", "exactly one physics layer"},
    {"TwoPhysicsLayers", Map() + Map(), "exactly one physics layer"},
    {"ZeroSizePhysicsLayer", "layer,0,100,1\ngeometry,4,0,0,0,0,0\nvertex,0,0\nvertex\nvertex,1,0\nvertex\ngeometry\nlayer\n",
     "width and a height above 0"},
    {"FlatBox", Map("geometry,0,10,0,0,0,0\ngeometry\n"), "box needs a width and a height"},
    {"ConcavePolygon",
     Map("geometry,2,0,0,0,0,0\nvertex,0,0\nvertex\nvertex,4,0\nvertex\nvertex,2,1\nvertex\nvertex,4,4\nvertex\n"
         "vertex,0,4\nvertex\ngeometry\n"),
     "not convex"},
    {"TwoPointPolygon", Map("geometry,2,0,0,0,0,0\nvertex,0,0\nvertex\nvertex,4,0\nvertex\ngeometry\n"), "3 to 8 points"},
    {"ZeroLengthEdge",
     Map("geometry,5,0,0,0,0,0\nvertex,0,0\nvertex\nvertex,0,0\nvertex\nvertex,3,0\nvertex\ngeometry\n"), "no length"},
    {"UnknownMaskType", Map("body,9,a,1,1,0,0,0,0,0,0,0,0,0\nbody\n"), "unknown mask type 9"},
    {"PathRightToLeft", Map("", "aipath\nvertex,10,0\nvertex\nvertex,0,0\nvertex\naipath\n"), "left to right"},
    {"LinkFromNowhere", Map("", "aipath\nvertex,-90,10\nvertex\nvertex,-80,10\nvertex\nlink,7,0,0,2,0,0,1,0,0,0\nlink\naipath\n"),
     "leaves from another path"},
    {"LedgeOverAnotherNotDroppable",
     Map("geometry,5,0,0,0,0,0\nvertex,-10,-10\nvertex\nvertex,10,-10\nvertex\ngeometry\n",
         "aipath\nvertex,-10,-10\nvertex\nvertex,10,-10\nvertex\naipath\n"),
     "droppable chain"},
    {"LedgeOutOfReach",
     Map("geometry,3,0,0,0,0,0\nvertex,60,0\nvertex\nvertex,80,0\nvertex\ngeometry\n",
         "aipath\nvertex,60,0\nvertex\nvertex,80,0\nvertex\naipath\n"),
     "less than 17.01 below"},
    {"RainOffTheViewLayer", "layer,100,50,0\nbody,16,a,0.3,1.5,0,0,0,0,0,0,0,1,0\nbody\nlayer\n" + Map(),
     "rain and snow fill the view"},
};

class MapVerdicts : public ::testing::TestWithParam<Verdict> {};

TEST_P(MapVerdicts, ChecksTheMapFile)
{
    const Verdict& v = GetParam();
    mapmodel::Map map;
    std::vector<std::string> errors;
    const bool ok = MapValidator::Check(v.text, map, errors);
    if (v.fault == nullptr) {
        EXPECT_TRUE(ok) << (errors.empty() ? "" : errors.front());
        return;
    }
    ASSERT_FALSE(ok);
    bool found = false;
    for (const std::string& e : errors)
        found = found || e.find(v.fault) != std::string::npos;
    EXPECT_TRUE(found) << errors.front();
    EXPECT_EQ(errors.front().rfind("line ", 0), 0u) << "every fault names its line";
}

INSTANTIATE_TEST_SUITE_P(Files, MapVerdicts, ::testing::ValuesIn(kVerdicts),
                         [](const ::testing::TestParamInfo<Verdict>& info) { return std::string(info.param.name); });

TEST(MapValidator, NamesTheLineOfTheFault)
{
    mapmodel::Map map;
    std::vector<std::string> errors;
    EXPECT_FALSE(MapValidator::Check(Map("geometry,0,10,0,0,0,0\ngeometry\n"), map, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "line 32: a box needs a width and a height above 0");
}

TEST(MapDescription, WritesWhatTheValidatorAndTheFormatWant)
{
    const std::string json = R"({
      "fixedPoint": [0, -35],
      "layers": [
        {"size": [120, 70], "masks": [{"type": "sun", "image": "s", "size": [16, 16], "at": [35, 25], "animated": true}]},
        {"size": [200, 100], "physics": true,
         "ground": [{"box": {"size": [10, 170], "at": [-105, 15]}}, {"box": {"size": [10, 170], "at": [105, 15]}},
                    {"box": {"size": [220, 10], "at": [0, 95]}},
                    {"line": [[-108, -35], [108, -35]]}],
         "paths": [{"points": [[-98, -35], [98, -35]]}],
         "masks": [{"type": "pen_chain", "image": "d", "at": [1, 2], "points": [[0, 0], [0.5, -8]]}]}
      ]})";
    mapmodel::Map map;
    std::vector<std::string> errors;
    ASSERT_TRUE(MapDescription::Read(json, map, errors)) << errors.front();
    ASSERT_TRUE(MapValidator::CheckRules(map, errors)) << errors.front();
    const std::string text = MapDescription::Write(map);
    EXPECT_NE(text.find("body,20,s,16,16,35,25,0,0,0,0,0,1,0\nbody\n"), std::string::npos);
    // The pen chain's size is its points' bounding box, so the points keep their coordinates.
    EXPECT_NE(text.find("body,24,d,0.5,8,1,2,"), std::string::npos);
    EXPECT_NE(text.find("point,0.5,-8\npoint\n"), std::string::npos);
    mapmodel::Map reread;
    EXPECT_TRUE(MapValidator::Check(text, reread, errors)) << errors.front();
}

TEST(MapDescription, FaultsNameTheDescriptionsLine)
{
    struct Case {
        std::string json;
        const char* fault;
    } cases[] = {
        {"{\"layers\": [\n{\"size\": [1]}]}", "line 2: size must be [x, y]"},
        {"{\"layers\": [\n{\"size\": [1, 1], \"colour\": 3}]}", "line 2: unknown member \"colour\""},
        {"{\"layers\": [{\"size\": [1, 1],\n \"masks\": [{\"type\": \"box\", \"image\": \"a\", \"at\": [0, 0]}]}]}",
         "line 2: a mask needs \"size\""},
        {"{\"layers\": [\n{\"size\": [1, 1], \"ground\": [{\"star\": [[0, 0]]}]}]}", "line 2: unknown shape \"star\""},
        {"{\"layers\": [\n\n", "line 3: unexpected end"},
    };
    for (const Case& c : cases) {
        mapmodel::Map map;
        std::vector<std::string> errors;
        EXPECT_FALSE(MapDescription::Read(c.json, map, errors)) << c.json;
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front().rfind(c.fault, 0), 0u) << errors.front();
    }
}

// The build runs every "map" entry through the tool: a broken description stops it with the
// file, line and reason.
TEST(MapTool, GeneratorStopsAtABrokenMap)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("maptool_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "maps");
    {
        std::ofstream(dir / "maps" / "bad.json") << "{\"layers\": [\n  {\"size\": [200, 100], \"physics\": true,\n"
                                                    "   \"ground\": [{\"box\": {\"size\": [10, 0], \"at\": [0, 0]}}]}]}";
    }
    Manifest manifest;
    std::vector<std::string> errors;
    ASSERT_TRUE(ManifestParser::ParseText("map maps/bad.json Data/Bad.dat\n", "maps.txt", manifest, errors));
    EXPECT_FALSE(AssetGenerator::Generate(manifest, dir.string(), (dir / "out").string(), errors));
    bool named = false;
    for (const std::string& e : errors)
        named = named || e == (dir / "maps" / "bad.json").string() + ":3: a box needs a width and a height above 0";
    EXPECT_TRUE(named) << errors.back();
    EXPECT_FALSE(fs::exists(dir / "out" / "Data" / "Bad.dat"));
    fs::remove_all(dir);
}

TEST(MapTool, ShippedMapsAreValidAndDrawn)
{
    mapmodel::Map map;
    std::vector<std::string> errors;
    std::string text;
    ASSERT_TRUE(MapTool::BuildFromDescription(std::string(ASSET_TOOLS_SOURCE_DIR) + "/maps/fixture.json", text, errors))
        << errors.front();
    ASSERT_TRUE(MapTool::ReadAny(std::string(ASSET_TOOLS_SOURCE_DIR) + "/maps/fixture.json", map, errors));
    const std::string picture = (std::filesystem::temp_directory_path() / "maptool_fixture.png").string();
    EXPECT_TRUE(MapPicture::Write(map, picture));
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
    std::remove(picture.c_str());
}

}  // namespace
