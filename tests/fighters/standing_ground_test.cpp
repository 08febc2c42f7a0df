// A standing fighter keeps its feet anchored only while a solid fixture of a standing category
// lies just below each foot: the ground it touches counts only when it is such a fixture.
#include "FighterScene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct GroundChange {
    const char* name;
    bool sensor;          // the ground becomes a sensor
    uint16_t category;    // the ground's category afterwards
    bool stillStanding;
};

const GroundChange kGroundChanges[] = {
    {"ground_as_it_was", false, FighterScene::kMapCategory, true},
    {"ground_turned_sensor", true, FighterScene::kMapCategory, false},
    {"ground_of_a_category_feet_do_not_stand_on", false, 0x0010, false},
};

class StandingGround : public ::testing::TestWithParam<GroundChange> {};

TEST_P(StandingGround, FeetStayAnchoredOnlyOnSolidStandingGround)
{
    const GroundChange& c = GetParam();
    FighterScene scene;
    RDBone* bone = scene.AddFighter(b2Vec2(0.0f, FighterScene::StandingHipY()), -1);
    ASSERT_TRUE(scene.RunUntil(120, [&] { return RDBoneTestAccess::BothFeetAnchored(bone); }));

    for (b2Fixture* f = scene.ground->GetFixtureList(); f != nullptr; f = f->GetNext())
        f->SetSensor(c.sensor);
    FighterScene::SetCategory(scene.ground, c.category);
    scene.Run(2);

    EXPECT_EQ(bone->IsAnchored(), c.stillStanding);
}

INSTANTIATE_TEST_SUITE_P(Grounds, StandingGround, ::testing::ValuesIn(kGroundChanges),
                         [](auto const& info) { return std::string(info.param.name); });

}  // namespace
