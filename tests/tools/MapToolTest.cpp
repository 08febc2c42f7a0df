// The map tool: the strict validator's verdicts on map files and descriptions, the written
// map file, and the generator's map step that fails the build on a broken map.

#include "tools/maptool/src/MapDescription.h"
#include "tools/maptool/src/MapPicture.h"
#include "tools/maptool/src/MapTool.h"
#include "tools/maptool/src/MapValidator.h"
#include "tools/src/AssetGenerator.h"
#include "tools/src/ManifestParser.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The parts of a valid physics layer 200 x 100: walls whose inner faces stand at x -100 and
// 100, a ceiling above the spawn line (y 60), the ground line at -35 and a droppable ledge,
// with the paths of floor and ledge.
const std::string kWalls = "geometry,0,10,170,-105,15,0\ngeometry\n"   // lines 2-3
                           "geometry,0,10,170,105,15,0\ngeometry\n";   // 4-5
// A box is given by width, height and centre: 220 x 10 at (0, 95) covers x -110 to 110, out to the
// outer faces of both walls. Its underside at y 90 clears the spawn line and lies below the wall
// tops at 15 + 85 = 100.
const std::string kCeiling = "geometry,0,220,10,0,95,0\ngeometry\n";     // 6-7
// Type 4 is the ground line. It has to run left to right and end beyond the inner faces at -100
// and 100, which -108 and 108 do while staying within the walls' thickness.
const std::string kGround = "geometry,4,0,0,0,0,0\nvertex,-108,-35\nvertex\nvertex,108,-35\nvertex\ngeometry\n";  // 8-13
// Type 3 is a chain fighters can drop through. At y -22 it lies 13 above the ground, inside the
// 17.01 the validator allows between a ledge and what is below it.
const std::string kLedge = "geometry,3,0,0,0,0,0\nvertex,-20,-22\nvertex\nvertex,20,-22\nvertex\ngeometry\n";    // 14-19
// Each path must lie on a ground line or chain. The first stays inside the walls at x -98 to 98,
// the second follows the ledge from end to end.
const std::string kPaths = "aipath\nvertex,-98,-35\nvertex\nvertex,98,-35\nvertex\naipath\n"   // 20-25
                           "aipath\nvertex,-20,-22\nvertex\nvertex,20,-22\nvertex\naipath\n";  // 26-31

std::string Layer(const std::string& body, const std::string& size = "200,100")
{
    return "layer," + size + ",1\n" + body + "layer\n";
}

// The valid layer with `paths` and then `extra` appended before its end (from line 32 on).
std::string Map(const std::string& extra = "", const std::string& paths = "")
{
    return Layer(kWalls + kCeiling + kGround + kLedge + kPaths + paths + extra);
}

// The valid layer with one of its parts replaced (the line numbers of the parts after it move).
std::string Without(const std::string& part, const std::string& instead)
{
    // The part must occur word for word. If it does not, find returns npos and replace throws
    // std::out_of_range, so a mistyped part cannot pass as a valid map. Walls and ceiling can be
    // replaced as one part only because they are neighbours in Map.
    std::string text = Map();
    text.replace(text.find(part), part.size(), instead);
    return text;
}

std::string Box(const std::string& fields)
{
    return "geometry,0," + fields + "\ngeometry\n";
}

std::string Chain(int type, const std::string& points)
{
    std::string text = "geometry," + std::to_string(type) + ",0,0,0,0,0\n";
    size_t from = 0;
    while (from < points.size()) {
        // After the last point find returns npos, which min cuts to the length of the text; `from`
        // then ends one past it and stops the loop. For "0,0 4,0" `to` is 3 and then 7, and `from`
        // ends at 8. Points must be separated by a single blank, or an empty vertex is written.
        const size_t to = std::min(points.find(' ', from), points.size());
        text += "vertex," + points.substr(from, to - from) + "\nvertex\n";
        from = to + 1;
    }
    return text + "geometry\n";
}

struct Verdict {
    const char* name;
    std::string text;
    const char* fault;  // a part of the message; null for a valid file
    int line;           // the line the message names
    bool fixed = false; // checked with the fixed point `at`
    mapmodel::Point at{};
};

// GoogleTest prints a parameter through this operator when a row fails. It has to be in the
// namespace of Verdict to be found.
std::ostream& operator<<(std::ostream& out, const Verdict& v) { return out << v.name; }

// Must stay below the string constants: globals of one source file are initialised in order of
// definition, and the rows read those strings at once. The expected lines follow from the parts:
// left wall 2, ceiling 6, ground 8, additions from 32 on, and 1 where the layer as a whole is at
// fault. Replacement walls keep the four lines of the old ones, so the ground stays at 8. Example:
// a ceiling 10 high at y 55 has its underside at 50, under the spawn line at 60.
const Verdict kVerdicts[] = {
    {"ValidMap", Map(), nullptr, 0},
    {"ValidWithItsFixedPoint", Map(), nullptr, 0, true, {0, -35}},
    {"BodyWithAPicture", Map("body,4,game/crate,5,5,40,-31,0,0,0,0,0,0,1\nbody\n"), nullptr, 0},
    {"PinUnderItsBody",
     Map("body,4,game/crate,5,5,40,-31,0,0,0,0,0,0,1\nbody\nbody,10,circle_mask,1,1,40,-31,0,0,0,0,0,0,0\nbody\n"),
     nullptr, 0},
    // The format.
    {"MissingField", Map("body,4,game/crate,5,5,40,-31,0,0,0,0,0,1\nbody\n"), "body needs 13 fields", 32},
    {"EmptyField", Map("geometry,0,10,,0,0,0\ngeometry\n"), "field 3 is empty", 32},
    {"NumberWithBlank", Map("geometry,0,10, 2,0,0,0\ngeometry\n"), "not a plain decimal", 32},
    {"IntegerAsDecimal", Map("geometry,1.0,10,2,0,0,0\ngeometry\n"), "not a whole number", 32},
    {"NumberOfManyDigits", Map("geometry,0," + std::string(400, '9') + ",2,0,0,0\ngeometry\n"), "out of range", 32},
    {"ItemWithoutEndLine", Map("geometry,3,0,0,0,0,0\nvertex,0,0\nvertex,5,0\nvertex\ngeometry\n"),
     "followed by its end line", 34},
    {"UnclosedLayer", "layer,200,100,1\ngeometry,0,10,2,0,0,0\ngeometry\n", "layer is not closed", 1},
    {"UnclosedBody", "layer,200,100,1\nbody,1,a,1,1,0,0,0,0,0,0,0,0,0\nlayer\n", "body is not closed", 2},
    // Layers and shapes.
    {"NoPhysicsLayer", "layer,200,100,0\nlayer\n", "exactly one physics layer", 1},
    {"TwoPhysicsLayers", Map() + Map(), "exactly one physics layer", 1},
    {"ZeroSizePhysicsLayer", Layer(kGround, "0,100"), "width and a height above 0", 1},
    {"FlatBox", Map(Box("10,0,0,0,0")), "box needs a width and a height", 32},
    {"ConcavePolygon", Map(Chain(2, "0,0 4,0 2,1 4,4 0,4")), "not convex", 32},
    {"TwoPointPolygon", Map(Chain(2, "0,0 4,0")), "3 to 8 points", 32},
    {"ZeroLengthEdge", Map(Chain(5, "0,0 0,0 3,0")), "no length", 32},
    {"UnknownMaskType", Map("body,9,a,1,1,0,0,0,0,0,0,0,0,0\nbody\n"), "unknown mask type 9", 32},
    {"RainOffTheViewLayer", "layer,100,50,0\nbody,16,a,0.3,1.5,0,0,0,0,0,0,0,1,0\nbody\nlayer\n" + Map(),
     "rain and snow fill the view", 2},
    // The enclosure fighters drop into.
    {"NoWalls", Without(kWalls + kCeiling, ""), "two walls and a ceiling", 1},
    {"WallInsideTheSpawnLine", Without(kWalls, Box("10,170,-85,15,0") + Box("10,170,105,15,0")),
     "left wall stands inside the spawn line", 2},
    {"CeilingUnderTheSpawnLine", Without(kCeiling, Box("220,10,0,55,0")), "above the spawn line y = 60", 6},
    {"CeilingShortOfAWall", Without(kCeiling, Box("150,10,0,95,0")), "span both walls", 6},
    {"WallBelowTheCeiling", Without(kWalls, Box("10,100,-105,0,0") + Box("10,170,105,15,0")),
     "reach up to the ceiling", 2},
    {"TwoGroundLines", Map(Chain(4, "-50,-30 50,-30")), "one ground line (type 4), this one has 2", 1},
    {"GroundShortOfTheLeftWall", Without(kGround, Chain(4, "-90,-35 108,-35")),
     "reach past the left wall's inner face", 8},
    {"GroundUnderTheWall", Without(kWalls, Box("10,60,-105,70,0") + Box("10,170,105,15,0")),
     "crosses the left wall's face below or above the wall", 8},
    {"GroundRightToLeft", Without(kGround, Chain(4, "108,-35 -108,-35")), "runs left to right", 8},
    {"GroundLoopingOverItself", Without(kGround, Chain(4, "-108,-35 10,-35 10,-30 0,-40 108,-35")),
     "runs over itself", 8},
    {"GroundTurningBack", Without(kGround, Chain(4, "-108,-35 30,-35 10,-35 108,-35")), "runs over itself", 8},
    // AI paths.
    {"PathRightToLeft", Map("", "aipath\nvertex,10,-35\nvertex\nvertex,0,-35\nvertex\naipath\n"), "left to right", 32},
    {"PathInTheAir",
     Map("", "aipath\nvertex,-60,0\nvertex\nvertex,-40,0\nvertex\nlink,0,-50,-35,2,0,0,1,0,0,0\nlink\naipath\n"),
     "lies on no ground or ledge at (-60, 0)", 32},
    {"LinkFromNowhere",
     Map("", "aipath\nvertex,-90,-35\nvertex\nvertex,-80,-35\nvertex\nlink,7,0,0,2,0,0,1,0,0,0\nlink\naipath\n"),
     "leaves from another path", 37},
    {"LedgeOverAnotherNotDroppable",
     Map(Chain(5, "-10,-10 10,-10"), "aipath\nvertex,-10,-10\nvertex\nvertex,10,-10\nvertex\naipath\n"),
     "droppable chain", 32},
    {"LedgeOutOfReach", Map(Chain(3, "60,0 80,0"), "aipath\nvertex,60,0\nvertex\nvertex,80,0\nvertex\naipath\n"),
     "less than 17.01 below", 32},
    // Joints find the bodies built before them.
    {"PinBeforeItsBody",
     Map("body,10,circle_mask,1,1,40,-31,0,0,0,0,0,0,0\nbody\nbody,4,game/crate,5,5,40,-31,0,0,0,0,0,0,1\nbody\n"),
     "comes before the body it joins (line 34)", 32},
    {"PinOverNothing", Map("body,10,circle_mask,1,1,0,20,0,0,0,0,0,0,0\nbody\n"), "lies in no body", 32},
    {"HingeOnOneBody",
     Map("body,4,game/crate,5,5,40,-31,0,0,0,0,0,0,1\nbody\nbody,12,circle_mask,1,1,40,-31,0,0,0,0,0,0,0\nbody\n"),
     "joins two bodies or more", 34},
    // Sizes the game keeps to.
    {"ChainLongerThanTheGameBuilds",
     Map("body,24,dot,3000,0,0,0,0,0,0,0,0,0,0\npoint,0,0\npoint\npoint,3000,0\npoint\nbody\n"),
     "longer than the game builds", 32},
    {"ImageNameTooLong", Map("body,1," + std::string(260, 'a') + ",1,1,0,0,0,0,0,0,0,0,0\nbody\n"), "259", 32},
    // The fixed point.
    {"FixedPointInTheAir", Map(), "lies on no ground line or chain", 1, true, {0, 0}},
    {"GroundBehindTheButtons",
     Layer(kWalls + kCeiling + Chain(4, "-108,-41.5 108,-41.5") + "aipath\nvertex,-98,-41.5\nvertex\nvertex,98,-41.5\nvertex\naipath\n"),
     "fighters would stand behind the bottom buttons", 1, true, {-15, -41.5}},
};

class MapVerdicts : public ::testing::TestWithParam<Verdict> {};

TEST_P(MapVerdicts, ChecksTheMapFile)
{
    const Verdict& v = GetParam();
    mapmodel::Map map;
    // The fixed point is not in the text of the rows; Check takes it from the map it is given, so
    // it must be set before the call.
    map.hasFixedPoint = v.fixed;
    map.fixedPoint = v.at;
    std::vector<std::string> errors;
    const bool ok = MapValidator::Check(v.text, map, errors);
    if (v.fault == nullptr) {
        EXPECT_TRUE(ok) << (errors.empty() ? "" : errors.front());
        return;
    }
    ASSERT_FALSE(ok);
    const std::string line = "line " + std::to_string(v.line) + ": ";
    bool found = false;
    // Place and wording must meet in the same message. Others may stand beside it, since one
    // broken part can break several rules.
    for (const std::string& e : errors)
        found = found || (e.rfind(line, 0) == 0 && e.find(v.fault) != std::string::npos);
    EXPECT_TRUE(found) << "wanted " << line << v.fault << "; first of " << errors.size() << ": " << errors.front();
}

// The row names become test names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, MapVerdicts, ::testing::ValuesIn(kVerdicts),
                         [](const ::testing::TestParamInfo<Verdict>& info) { return std::string(info.param.name); });

TEST(MapValidator, NamesTheLineOfTheFault)
{
    mapmodel::Map map;
    std::vector<std::string> errors;
    EXPECT_FALSE(MapValidator::Check(Map("geometry,0,10,0,0,0,0\ngeometry\n"), map, errors));
    // Stricter than the table above: one message and its full text, so a flat box must not lead to
    // further faults.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "line 32: a box needs a width and a height above 0");
}

TEST(MapDescription, WritesWhatTheValidatorAndTheFormatWant)
{
    // The parallax layer comes first, so its size can be worked out only when the physics layer
    // after it is known: 200 x 0.6 = 120 and 100 x 0.7 = 70. The pen chain's points (0, 0) and
    // (0.5, -8) span 0.5 by 8. The grass gives only its x; the ground line there is at -35, and
    // 2.8 above it makes -32.2.
    const std::string json = R"({
      "fixedPoint": [0, -35],
      "layers": [
        {"ratio": [0.6, 0.7], "masks": [{"type": "sun", "image": "s", "size": [16, 16], "at": [35, 25], "animated": true}]},
        {"size": [200, 100], "physics": true,
         "ground": [{"box": {"size": [10, 170], "at": [-105, 15]}}, {"box": {"size": [10, 170], "at": [105, 15]}},
                    {"box": {"size": [220, 10], "at": [0, 95]}},
                    {"line": [[-108, -35], [108, -35]]}],
         "paths": [{"points": [[-98, -35], [98, -35]]}],
         "masks": [{"type": "pen_chain", "image": "d", "at": [1, 2], "points": [[0, 0], [0.5, -8]]},
                   {"type": "grass", "image": "t", "size": [4, 5], "at": [50], "aboveGround": 2.8,
                    "offset": [0, -0.5]}]}
      ]})";
    mapmodel::Map map;
    std::vector<std::string> errors;
    ASSERT_TRUE(MapDescription::Read(json, map, errors)) << errors.front();
    ASSERT_TRUE(MapValidator::CheckRules(map, errors)) << errors.front();
    const std::string text = MapDescription::Write(map);
    // A layer given by its parallax gets that part of the physics layer's size.
    EXPECT_EQ(text.rfind("layer,120,70,0\n", 0), 0u);
    // "animated" ends up as the 1 in the twelfth field; what the description leaves out is written
    // as 0, because a body line needs all 13 fields.
    EXPECT_NE(text.find("body,20,s,16,16,35,25,0,0,0,0,0,1,0\nbody\n"), std::string::npos);
    // The pen chain's size is its points' bounding box, so the points keep their coordinates.
    EXPECT_NE(text.find("body,24,d,0.5,8,1,2,"), std::string::npos);
    EXPECT_NE(text.find("point,0.5,-8\npoint\n"), std::string::npos);
    // Standing on the ground line: its height at x plus the rise.
    EXPECT_NE(text.find("body,21,t,4,5,50,-32.2,0,-0.5,"), std::string::npos);
    mapmodel::Map reread;
    // Read back into a new Map, so nothing carries over from the model in memory: the strict check
    // must accept the written text, its format as well as its rules.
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
        {"{\"layers\": [\n{\"size\": [1e9, 1]}]}", "line 2: size is out of range"},
        // A number is read up to the character after it, here a line break.
        {"{\"layers\": [{\"size\": [1, 1], \"physics\": 3\n}]}", "line 1: physics must be true or false"},
        {"{\"layers\": [],\n \"layers\": []}", "line 2: member \"layers\" given twice"},
        {"{\"layers\": [\n{\"ratio\": [1, 1]}]}", "line 2: a ratio needs a physics layer"},
        {"{\"map\": \"Moon\", \"layers\": []}", "line 1: \"map\" names one of the scenery maps"},
        {"{\"layers\": [{\"size\": [1, 1], \"masks\": [\n{\"type\": \"picture\", \"image\": \"a\", \"size\": [1, 1], "
         "\"at\": [0], \"aboveGround\": 1}]}]}",
         "line 2: \"aboveGround\" needs the layer's ground line"},
        // A scenery map's fixed point is the game's, never written a second time.
        {"{\"map\": \"Gate\",\n \"fixedPoint\": [0, 0], \"layers\": []}",
         "line 2: the game's table holds the fixedPoint of Gate"},
    };
    for (const Case& c : cases) {
        mapmodel::Map map;
        std::vector<std::string> errors;
        EXPECT_FALSE(MapDescription::Read(c.json, map, errors)) << c.json;
        ASSERT_FALSE(errors.empty());
        // Only the first message is compared, and only its beginning, so text after the expected
        // words is free to change.
        EXPECT_EQ(errors.front().rfind(c.fault, 0), 0u) << errors.front();
    }
}

// The build runs every "map" entry through the tool: a broken description stops it with the
// file, line and reason.
TEST(MapTool, GeneratorStopsAtABrokenMap)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("maptool_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "maps");
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the generator reads it. The box of height 0 stands on the third line,
        // which the message below must name.
        std::ofstream(dir / "maps" / "bad.json") << "{\"layers\": [\n  {\"size\": [200, 100], \"physics\": true,\n"
                                                    "   \"ground\": [{\"box\": {\"size\": [10, 0], \"at\": [0, 0]}}]}]}";
    }
    Manifest manifest;
    std::vector<std::string> errors;
    // Parsing the manifest succeeds although the description is broken: the fault comes up only
    // when Generate builds the map.
    ASSERT_TRUE(ManifestParser::ParseText("map maps/bad.json Data/Bad.dat\n", "maps.txt", manifest, errors));
    EXPECT_FALSE(AssetGenerator::Generate(manifest, dir.string(), (dir / "out").string(), errors));
    bool named = false;
    for (const std::string& e : errors)
        named = named || e == (dir / "maps" / "bad.json").string() + ":3: a box needs a width and a height above 0";
    EXPECT_TRUE(named) << errors.back();
    // A refused map must leave no output behind that a later build could take for a finished one.
    EXPECT_FALSE(fs::exists(dir / "out" / "Data" / "Bad.dat"));
    fs::remove_all(dir);
}

// Every shipped description builds and is drawn; a scenery map's takes the game's fixed point
// and playable width, and its written file passes the check under its own name.
TEST(MapTool, ShippedMapsAreValidAndDrawn)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("maptool_shipped_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path maps = fs::path(ASSET_TOOLS_SOURCE_DIR) / "maps";
    // Counts the descriptions found, so that one added or removed without its row in
    // kSceneryMapRows fails the comparison after the loop.
    size_t described = 0;
    for (const auto& entry : fs::directory_iterator(maps)) {
        const std::string file = entry.path().string();
        std::vector<std::string> errors;
        std::string text;
        ASSERT_TRUE(MapTool::BuildFromDescription(file, text, errors)) << errors.front();
        mapmodel::Map map;
        ASSERT_TRUE(MapTool::ReadAny(file, map, errors));
        EXPECT_TRUE(map.hasFixedPoint) << file;
        const std::string picture = (dir / "map.png").string();
        EXPECT_TRUE(MapPicture::Write(map, picture));
        EXPECT_GT(fs::file_size(picture), 1000u);
        ++described;
    }
    EXPECT_EQ(described, std::size(kSceneryMapRows) + 1) << "the eight scenery maps and the fixture";
    for (const SceneryMapRow& row : kSceneryMapRows) {
        std::string name = row.name;
        // The table writes Gate where the description is gate.json. The cast to unsigned char is
        // needed because tolower is undefined for negative values other than EOF.
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        const std::string file = (maps / (name + ".json")).string();
        std::vector<std::string> errors;
        mapmodel::Map map;
        std::string text;
        ASSERT_TRUE(MapTool::ReadAny(file, map, errors) && MapTool::BuildFromDescription(file, text, errors)) << file;
        // Compared exactly, without a tolerance: the values must be the table's own, not computed
        // ones.
        EXPECT_EQ(map.fixedPoint.x, row.fixedX) << file;
        EXPECT_EQ(map.fixedPoint.y, row.fixedY) << file;
        EXPECT_EQ(map.playableMargin, row.playableMargin) << file;
        // Keeps the file name the table gives, because the check is to run under the map's own
        // name.
        const std::string written = (dir / fs::path(row.file).filename()).string();
        std::ofstream(written, std::ios::binary) << text;
        EXPECT_TRUE(MapTool::Run({"check", written}, errors)) << errors.back();
    }
    fs::remove_all(dir);
}

// The colour of the picture at a place of the layer (drawn at 5 pixels a unit, 50 units of
// margin round the layer).
uint32_t PixelAt(const std::string& png, const mapmodel::Layer& layer, mapmodel::Point at)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    // If the picture cannot be read the result stays black, which is neither the red nor the white
    // the test below looks for, so it fails either way.
    uint32_t colour = 0;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        // Cairo requires a flush before the pixels are read directly.
        cairo_surface_flush(surface);
        // The layer is centred on the origin. For the point (0, 20) in a layer of 200 x 100, x is
        // (0 + 100 + 50) * 5 = 750.
        const int x = static_cast<int>((at.x + layer.width * 0.5 + 50.0) * 5.0);
        // Picture rows run downwards while y in the layer runs upwards, hence the minus: (50 + 50
        // - 20) * 5 = 400.
        const int y = static_cast<int>((layer.height * 0.5 + 50.0 - at.y) * 5.0);
        // The stride is in bytes and may include padding, so the row is found on the byte pointer
        // before the cast to 32-bit pixels.
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        colour = reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
    }
    cairo_surface_destroy(surface);
    return colour;
}

TEST(MapPicture, MarksWhereARefusedMapIsWrong)
{
    const std::string png = (std::filesystem::temp_directory_path() /
                             ("maptool_refused_" + std::to_string(::getpid()) + ".png")).string();
    // Lies between the ledge at y -22 and the ceiling's underside at 90, where the valid map draws
    // nothing and the picture stays white.
    const mapmodel::Point pin{0, 20};
    for (const bool refused : {false, true}) {
        mapmodel::Map map;
        std::vector<std::string> errors;
        // Parse, not Check: the pin over nothing is well formed, so the map can be read and drawn,
        // and the broken rule comes from RuleFaults as a list that Write can mark.
        MapValidator::Parse(Map(refused ? "body,10,circle_mask,1,1,0,20,0,0,0,0,0,0,0\nbody\n" : ""), map, errors);
        const std::vector<mapmodel::Fault> faults = MapValidator::RuleFaults(map);
        ASSERT_EQ(faults.empty(), !refused);
        ASSERT_TRUE(MapPicture::Write(map, png, faults));
        const uint32_t colour = PixelAt(png, map.layers.front(), pin);
        const int red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF;
        // Limits instead of one exact red leave room for blending at the edge of a mark; the
        // untouched background must be exactly white.
        if (refused)
            EXPECT_TRUE(red > 200 && green < 60) << std::hex << colour;
        else
            EXPECT_EQ(colour, 0xFFFFFFu) << std::hex << colour;
    }
    std::remove(png.c_str());
}

// The command line answers a bad value or a missing file with a message and a failure.
TEST(MapTool, CommandLineRefusesBadValues)
{
    namespace fs = std::filesystem;
    const std::string map = (fs::temp_directory_path() / ("maptool_cli_" + std::to_string(::getpid()) + ".dat")).string();
    std::ofstream(map, std::ios::binary) << Map();
    const struct {
        std::vector<std::string> args;
        const char* message;  // null: the command succeeds
    } cases[] = {
        {{"check", map, "--fixed", "0,-35"}, nullptr},
        {{"check", map, "--fixed", "abc,1"}, "--fixed \"abc,1\": give the fixed point as x,y"},
        {{"check", map, "--fixed", "1"}, "--fixed \"1\": give the fixed point as x,y"},
        {{"check", map, "--fixed", "1,2x"}, "--fixed \"1,2x\": give the fixed point as x,y"},
        {{"check", map, "--fixed"}, "--fixed needs a value"},
        {{"check", map, "--map", "Moon"}, "--map \"Moon\": not a scenery map"},
        {{"check", map, "--colour", "red"}, "unknown option --colour"},
        {{"check", "/nonexistent/RDFightingMapGate.dat"}, "/nonexistent/RDFightingMapGate.dat:0: missing: no such file"},
        {{"draw", "/nonexistent/gate.json", "out.png"}, "/nonexistent/gate.json:0: missing: no such file"},
        {{"build", "/nonexistent/gate.json", "out.dat"}, "/nonexistent/gate.json:0: missing: no such file"},
        {{"paint", map}, "usage: maptool"},
    };
    for (const auto& c : cases) {
        // A new list for each command, so that front() is the first message of this one.
        std::vector<std::string> errors;
        const bool ok = MapTool::Run(c.args, errors);
        if (c.message == nullptr) {
            EXPECT_TRUE(ok) << (errors.empty() ? "" : errors.front());
            continue;
        }
        EXPECT_FALSE(ok) << c.message;
        ASSERT_FALSE(errors.empty()) << c.message;
        EXPECT_EQ(errors.front().rfind(c.message, 0), 0u) << errors.front();
    }
    std::remove(map.c_str());
}

}  // namespace
