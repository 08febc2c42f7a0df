// The fighting-map reader: one small file per rule of the format or per record it refuses.

#include "maps_scene.h"

#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "scene/maps/BasePhysicMask.h"
#include "scene/maps/SimpleEffectMask.h"

#include <functional>
#include <ostream>

namespace {

using maps_test::kDot;
using maps_test::Layer;

// One row of the table. LoaderRules hands `text` to Read and then passes the resulting layers and
// messages to `check`, so a new rule needs a new row and no new test function.
struct LoaderCase {
    // Becomes the end of the gtest name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    std::string text;
    // Checks what was read; `messages` holds the reader's complaints.
    std::function<void(const std::vector<MaskLayer*>& layers, const std::vector<std::string>& messages,
                       GameImageManager* images)>
        check;
};

// gtest prints a parameter through this when a test is listed or fails; without it the struct
// would show up as raw bytes.
std::ostream& operator<<(std::ostream& out, const LoaderCase& c) { return out << c.name; }

// Writes a record and its end line. `tail` carries the eleven values after type and image, which
// makes the 13 fields that the reader asks of a body.
std::string Body(int type, const char* image = kDot, const char* tail = "10,4,0,0,0,0,0,0,0,1,1")
{
    return "body," + std::to_string(type) + "," + image + "," + tail + "\nbody\n";
}

// Looks for `words` anywhere inside a message, so a case can name the part that matters and leave
// the rest of the wording free. An empty list gives false.
bool Mentions(const std::vector<std::string>& messages, const std::string& words)
{
    for (const std::string& m : messages)
        if (m.find(words) != std::string::npos)
            return true;
    return false;
}

const LoaderCase kCases[] = {
    {"VertexWithoutEndLinesLosesEverySecond",
     Layer("geometry,4,0,0,0,0,0\nvertex,0,0\nvertex,1,0\nvertex,2,0\nvertex,3,0\ngeometry\n"),
     [](auto& layers, auto&, auto*) {
         ASSERT_EQ(layers.size(), 1u);
         ASSERT_EQ(layers[0]->grounds.size(), 1u);
         const auto& v = layers[0]->grounds[0].vertices;
         ASSERT_EQ(v.size(), 2u);
         EXPECT_FLOAT_EQ(v[0].x, 0.0f);
         // The line after a vertex is taken as its end, whatever values it carries: `vertex,1,0`
         // closes the first and `vertex,3,0` closes the one opened by `vertex,2,0`. That leaves x
         // 0 and 2.
         EXPECT_FLOAT_EQ(v[1].x, 2.0f);
     }},
    {"ItemFollowedByTheBlockEndClosesTheBlock",
     Layer("geometry,3,0,0,0,0,0\nvertex,0,0\nvertex\nvertex,5,1\ngeometry\nvertex,9,9\nvertex\n"),
     [](auto& layers, auto& messages, auto*) {
         ASSERT_EQ(layers.size(), 1u);
         ASSERT_EQ(layers[0]->grounds.size(), 1u);
         // The geometry line comes while the vertex at 5,1 is still open and ends both. The vertex
         // at 9,9 then lies outside the block and is not added, so the count is 2, without a
         // complaint.
         EXPECT_EQ(layers[0]->grounds[0].vertices.size(), 2u);
         EXPECT_TRUE(messages.empty());
     }},
    {"OnlyPhysicsFlagOneMakesThePhysicsLayer",
     "layer,10,10,1\nlayer\nlayer,10,10,0\nlayer\nlayer,10,10,2\nlayer\n",
     [](auto& layers, auto&, auto*) {
         ASSERT_EQ(layers.size(), 3u);
         EXPECT_TRUE(layers[0]->isPhysicsLayer);
         EXPECT_FALSE(layers[1]->isPhysicsLayer);
         // The flag is compared with 1, not tested for being nonzero: 2 gives an ordinary layer.
         EXPECT_FALSE(layers[2]->isPhysicsLayer);
     }},
    {"OnlyOneCountsAsAnimatedOrSolid",
     Layer(Body(19, kDot, "10,4,0,0,0,0,0,0,0,1,1") + Body(19, kDot, "10,4,0,0,0,0,0,0,0,2,2") +
           Body(7, kDot, "10,4,0,0,0,0,0,0,0,-1,-1")),
     [](auto& layers, auto&, auto*) {
         ASSERT_EQ(layers[0]->masks.size(), 3u);
         auto* a = dynamic_cast<SimpleEffectMask*>(layers[0]->masks[0]);
         auto* b = dynamic_cast<SimpleEffectMask*>(layers[0]->masks[1]);
         auto* c = dynamic_cast<BasePhysicMask*>(layers[0]->masks[2]);
         // A cast gives null if the reader built another class for the type, so this must hold
         // before the fields are read.
         ASSERT_TRUE(a && b && c);
         EXPECT_TRUE(a->isAnimated);
         // Half of the 200 units that Layer's default head gives as width.
         EXPECT_FLOAT_EQ(a->halfLayerWidth, 100.0f);
         EXPECT_FALSE(b->isAnimated);
         EXPECT_FALSE(c->isSolid);
     }},
    {"UnknownPictureGetsTheDefaultImage",
     Layer(Body(1, "no/such/picture")),
     [](auto& layers, auto&, GameImageManager* images) {
         ASSERT_EQ(layers[0]->masks.size(), 1u);
         // The mask is kept and shares the manager's own default picture, hence the comparison of
         // pointers.
         EXPECT_EQ(layers[0]->masks[0]->sprite->frames[0], images->defaultImage);
     }},
    {"ShapesOnlyForTypesTwoAndFive",
     Layer("body,4," + std::string(kDot) + ",10,4,0,0,0,0,0,0,0,0,0\ngeometry,0,1,1,0,0,0\ngeometry\nbody\n" +
           "body,2," + kDot + ",10,4,0,0,0,0,0,0,0,0,0\ngeometry,0,1,1,0,0,0\ngeometry\nbody\n"),
     [](auto& layers, auto&, auto*) {
         ASSERT_EQ(layers[0]->masks.size(), 2u);
         // The type 4 mask is still built although the geometry inside it is dropped; the same
         // block inside type 2 is kept.
         EXPECT_TRUE(static_cast<BasePhysicMask*>(layers[0]->masks[0])->shapes.empty());
         EXPECT_EQ(static_cast<BasePhysicMask*>(layers[0]->masks[1])->shapes.size(), 1u);
     }},
    {"CommentsAndStrangeKeywordsAreSkipped",
     "# far hills\nlayer,10,10,0\nhello,1,2\nvertex,3,4\nlayer\n# between\nlayer,20,20,1\nlayer\n",
     [](auto& layers, auto& messages, auto*) {
         ASSERT_EQ(layers.size(), 2u);
         // The vertex sits directly in the layer with no geometry open, so it starts no ground and
         // is passed over as quietly as the unknown keyword.
         EXPECT_TRUE(layers[0]->grounds.empty());
         EXPECT_TRUE(messages.empty());
     }},
    {"EmptyFieldsAreSkippedAndNumbersReadAsAtofDoes",
     "layer,,200,, 100.5xyz,1\nlayer\n",
     [](auto& layers, auto&, auto*) {
         ASSERT_EQ(layers.size(), 1u);
         EXPECT_FLOAT_EQ(layers[0]->width, 200.0f);
         // With the empty fields dropped, 200 is the first value and ` 100.5xyz` the second.
         // Reading skips the leading space and stops at the x, which leaves 100.5, and the 1 after
         // it is still the physics flag.
         EXPECT_FLOAT_EQ(layers[0]->height, 100.5f);
         EXPECT_TRUE(layers[0]->isPhysicsLayer);
     }},
    {"LinksReadTheirTenValues",
     Layer("aipath\nvertex,0,0\nvertex\nlink,1,5,6,2,2,0.5,0.25,0,0,0\nlink\naipath\n"),
     [](auto& layers, auto&, auto*) {
         ASSERT_EQ(layers[0]->aiPaths.size(), 1u);
         const AIPath& path = layers[0]->aiPaths[0];
         ASSERT_EQ(path.links.size(), 1u);
         // A bare `aipath` line opens a path, unlike a bare `layer`, `geometry` or `body`, which
         // is an end line. With no value given, the parent reads as -1.
         EXPECT_EQ(path.parent, -1);
         EXPECT_EQ(path.links[0].fromPath, 1);
         EXPECT_FLOAT_EQ(path.links[0].takeoffX, 5.0f);
         EXPECT_FLOAT_EQ(path.links[0].xTolerance, 2.0f);
         EXPECT_EQ(path.links[0].kind, 2);
         EXPECT_FLOAT_EQ(path.links[0].jumpX, 0.5f);
     }},
    // Refused records.
    {"BodyWithTooFewFieldsIsSkipped",
     Layer("body,4," + std::string(kDot) + ",10,4\nbody\n" + Body(4)),
     [](auto& layers, auto& messages, auto*) {
         ASSERT_EQ(layers.size(), 1u);
         EXPECT_EQ(layers[0]->masks.size(), 1u);
         // The record has four fields: type, image and two sizes. The message counts lines from 1,
         // and the complete body after it is still read.
         EXPECT_TRUE(Mentions(messages, "line 2: body record needs 13 fields"));
     }},
    {"OverLongImageNameIsSkipped",
     Layer(Body(1, std::string(260, 'a').c_str()) + Body(1, std::string(259, 'a').c_str())),
     [](auto& layers, auto& messages, auto*) {
         // 259 characters is the longest name taken and 260 the first refused. The shorter name
         // matches no picture either, yet its mask is built.
         EXPECT_EQ(layers[0]->masks.size(), 1u);
         EXPECT_TRUE(Mentions(messages, "longer than 259"));
     }},
    {"StrayEndLinesAreSkipped",
     "layer\nlayer,10,10,1\ngeometry\nbody\ngeometry,0,2,2,0,0,0\ngeometry\nlayer\n",
     [](auto& layers, auto& messages, auto*) {
         ASSERT_EQ(layers.size(), 1u);
         EXPECT_EQ(layers[0]->grounds.size(), 1u);
         EXPECT_TRUE(Mentions(messages, "line 1: stray end line \"layer\""));
         EXPECT_TRUE(Mentions(messages, "line 3: stray end line \"geometry\""));
         EXPECT_TRUE(Mentions(messages, "line 4: stray end line \"body\""));
     }},
    {"UnclosedLayerIsDropped",
     "layer,10,10,0\nlayer\nlayer,200,100,1\ngeometry,0,2,2,0,0,0\ngeometry\n",
     [](auto& layers, auto& messages, auto*) {
         EXPECT_EQ(layers.size(), 1u);
         // The message points to the line where the layer opens, not to the end of the text where
         // the lack is noticed.
         EXPECT_TRUE(Mentions(messages, "line 3: layer is not closed"));
     }},
    {"UnclosedBlockAtTheEndDropsItsLayer",
     "layer,200,100,1\nbody,4," + std::string(kDot) + ",1,1,0,0,0,0,0,0,0,0,0\nlayer\n",
     [](auto& layers, auto& messages, auto*) {
         // The body has all its 13 fields, so the missing end line alone is at fault. The `layer`
         // line does not close the body along with the layer, unlike a block end after a vertex.
         EXPECT_TRUE(layers.empty());
         EXPECT_TRUE(Mentions(messages, "not closed"));
     }},
    {"MaskTypesTheGameDoesNotBuildAreSkipped",
     Layer(Body(0) + Body(9) + Body(28) + Body(29) + Body(33) + Body(-4) + Body(30)),
     [](auto& layers, auto& messages, auto*) {
         ASSERT_EQ(layers[0]->masks.size(), 1u);
         EXPECT_EQ(layers[0]->masks[0]->type, 30);
         // One message for each refused type and none for its end line, which is skipped with the
         // record instead of being reported as stray.
         EXPECT_EQ(messages.size(), 6u);
     }},
    {"NumbersBeyondRangeSkipTheirRecord",
     Layer("geometry,0,nan,2,0,0,0\ngeometry\ngeometry,0,1e999,2,0,0,0\ngeometry\n" +
           Body(4, kDot, "10,4,200000,0,0,0,0,0,0,0,0") + "geometry,0,2,2,0,0,0\ngeometry\n"),
     [](auto& layers, auto& messages, auto*) {
         ASSERT_EQ(layers.size(), 1u);
         EXPECT_EQ(layers[0]->grounds.size(), 1u);
         EXPECT_TRUE(layers[0]->masks.empty());
         // The three refused records are a width that is not a number, a height too large for a
         // double and an x of 200000. The last ground shows that reading goes on after them.
         EXPECT_EQ(messages.size(), 3u);
     }},
    {"ShortLinkIsSkippedItsPathKept",
     Layer("aipath\nvertex,0,0\nvertex\nlink,1,5\nlink\nvertex,4,0\nvertex\naipath\n"),
     [](auto& layers, auto& messages, auto*) {
         ASSERT_EQ(layers[0]->aiPaths.size(), 1u);
         EXPECT_TRUE(layers[0]->aiPaths[0].links.empty());
         // The refused link stands between the two vertices, so two points show that the path goes
         // on past it.
         EXPECT_EQ(layers[0]->aiPaths[0].points.size(), 2u);
         EXPECT_TRUE(Mentions(messages, "link needs 10 fields"));
     }},
};

// For tests that have no row in the table and so no parameter to ask for.
class LoaderFile : public maps_test::MapScene {};

class LoaderRules : public maps_test::MapScene, public ::testing::WithParamInterface<LoaderCase> {};

TEST_P(LoaderRules, ReadsAsTheFormatSays)
{
    const LoaderCase& c = GetParam();
    // The reference is to the fixture's own list: the layers live until the next Read or the end
    // of the test, and a check must not delete them.
    const std::vector<MaskLayer*>& layers = Read(c.text);
    c.check(layers, messages, context->imageManager);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LoaderRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LoaderCase>& info) { return std::string(info.param.name); });

TEST_F(LoaderFile, MasksTakeTheirRecordInTheLoadersOrder)
{
    // The eleven values are width, height, x, y, shape offset x and y, angle, tag, one value not
    // checked here, then the animated and solid flags. Those that are not zero all differ, so two
    // fields read in the wrong order would show.
    const auto& layers = Read(Layer("body,4," + std::string(maps_test::kDot) + ",10,4,3,-2,0,-0.5,0.25,7,0,0,1\nbody\n"));
    ASSERT_EQ(layers[0]->masks.size(), 1u);
    MaskEntity* mask = layers[0]->masks[0];
    EXPECT_FLOAT_EQ(mask->GetWidth(), 10.0f);
    EXPECT_FLOAT_EQ(mask->GetHeight(), 4.0f);
    EXPECT_FLOAT_EQ(mask->GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(mask->GetPosition().y, -2.0f);
    EXPECT_FLOAT_EQ(mask->GetAngle(), 0.25f);
    EXPECT_FLOAT_EQ(mask->shapeOffset.y, -0.5f);
    EXPECT_EQ(mask->tag, 7);
    EXPECT_TRUE(static_cast<BasePhysicMask*>(mask)->isSolid);
}

TEST_F(LoaderFile, MissingFileGivesNoLayers)
{
    // A file that cannot be found gives an empty list, which the caller can treat like a file
    // without layers.
    EXPECT_TRUE(SceneLoader::LoadGameScence("GameData/Data/NoSuchMap.dat").empty());
}

}  // namespace
