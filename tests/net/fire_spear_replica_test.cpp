// The fire spear's blasts, sent once from the host and burst on a joiner.

#include "ReplicaRecords.h"
#include "tests/fighters/ragdoll_scene.h"

#include "app/data/GameSoundManager.h"
#include "fighters/body/SoundText.h"
#include "items/RDExploreEffect.h"
#include "items/magic/RDItemFireSpear.h"
#include "app/ui/GameUtility.h"
#include "net/transport/NetNumber.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/melee/NetFireSpear.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using replica_records::Words;

// Tests both halves of a blast's way: the host item turning struck fighters into points, and the
// replica turning points into blasts, sounds and words.
class FireSpearReplica : public ragdoll_test::RagdollScene, protected replica_records::Records {
protected:
    // The header holds object id 6, kind 2 for items, and item type 34. The type has to match the
    // replica that takes the record.
    static std::string Record(std::string const& fields) { return "6,2,34*" + fields; }
    // The blast points of a record, as "x,y" texts.
    static std::vector<std::string> Points(std::string const& record)
    {
        std::string text = record.substr(record.find('*') + 1);
        std::vector<std::string> fields;
        for (char* field : GameUtility::SplitString(text.data(), ',', -1))
            fields.emplace_back(field);
        std::vector<std::string> points;
        // Field 8 is the number of blasts, and x,y pairs follow from field 9. Testing i + 1 keeps
        // a lone x at the end from reading past the fields.
        for (size_t i = 9; i + 1 < fields.size(); i += 2)
            points.push_back(fields[i] + "," + fields[i + 1]);
        EXPECT_EQ(fields[8], std::to_string(points.size()));
        return points;
    }
    static std::string At(b2Vec2 p)
    {
        // Uses the number writer of the net code, so expected points can be compared as exact
        // text.
        std::string out;
        NetNumber::AppendFloat(out, p.x);
        out += ',';
        NetNumber::AppendFloat(out, p.y);
        return out;
    }

    NetItemManager registry;
    Words words;
};

TEST_F(FireSpearReplica, EachStruckFighterIsSentOnceAndAgainAfterANewSwing)
{
    Ragdoll* a = AddFighter(-6.0f, -2);
    Ragdoll* b = AddFighter(6.0f, -3);
    auto* spear = new RDItemFireSpear(physics, b2Vec2(0.0f, 3.0f));
    world->AddItem(std::unique_ptr<RDItem>(spear));
    registry.Update(world);
    ASSERT_EQ(registry.items.size(), 1u);
    NetItem* host = registry.items[0];

    // The list is filled by hand in place of a real swing. The blast point is the struck fighter's
    // hip.
    spear->hitList = {a->GetBone(), b->GetBone()};
    EXPECT_EQ(Points(host->GetNetData()),
              (std::vector<std::string>{At(a->GetBone()->Hip()->GetPosition()), At(b->GetBone()->Hip()->GetPosition())}));
    // The list has not changed, but both fighters have already been sent. A writer that sent the
    // whole list each time would burst them again on the joiner.
    EXPECT_TRUE(Points(host->GetNetData()).empty());
    // A new swing empties the list; the same fighter struck again blasts again.
    spear->hitList.clear();
    // This read while the list is empty lets the host item see that the swing is over, which is
    // why the next strike on the same fighter counts as new.
    EXPECT_TRUE(Points(host->GetNetData()).empty());
    spear->hitList = {b->GetBone()};
    EXPECT_EQ(Points(host->GetNetData()), std::vector<std::string>{At(b->GetBone()->Hip()->GetPosition())});
}

TEST_F(FireSpearReplica, BlastsBurstOnceAndFade)
{
    std::unique_ptr<NetItem> made(registry.CreateNetItem(ITEM_FIRE_SPEAR));
    auto* spear = dynamic_cast<NetFireSpear*>(made.get());
    ASSERT_NE(spear, nullptr);
    spear->soundText = &words;
    // Empties the list of started sounds, so the counts below belong to this spear.
    context->soundManager->playing.clear();
    // The 1 before the count says the spear is swinging, and the 2 announces the blasts at (3, 4)
    // and (-5, 6). That makes one throw sound and two explosions.
    Apply(spear, Record("0,0,0,18,1,0,1,1,2,3,4,-5,6"));
    EXPECT_EQ(spear->blasts.size(), 2u);
    EXPECT_EQ(Played("explosion"), 2);
    EXPECT_EQ(Played("throw_fire"), 1);
    EXPECT_EQ(words.shown, (std::vector<int>{SOUND_TEXT_WIND, SOUND_TEXT_BURST, SOUND_TEXT_BURST}));
    // Still swinging with no new points: the running blasts stay, and no explosion is heard again.
    Apply(spear, Record("0,0,0,18,1,0,1,1,0"));
    EXPECT_EQ(spear->blasts.size(), 2u);
    EXPECT_EQ(Played("explosion"), 2);
    spear->Draw(context->graphic);
    // The limit of 600 frames lets the test fail rather than hang if a blast never ends.
    for (int frame = 0; frame < 600 && !spear->blasts.empty(); ++frame)
        spear->Update();
    EXPECT_TRUE(spear->blasts.empty());
}

TEST_F(FireSpearReplica, APointCountThatLiesDropsTheRecord)
{
    std::unique_ptr<NetItem> made(registry.CreateNetItem(ITEM_FIRE_SPEAR));
    auto* spear = dynamic_cast<NetFireSpear*>(made.get());
    // A valid record sets the state to keep, position (1, 1) and not swinging. The short cases
    // below claim (5, 5) and swinging, so a partly read one would show.
    Apply(spear, Record("1,1,0,18,1,0,1,0,0"));
    // Here the count and the pairs agree at 17, so the record is refused for its number of blasts
    // alone.
    std::string seventeen = "1,1,0,18,1,0,1,0,17";
    for (int i = 0; i < 17; ++i)
        seventeen += ",0,0";
    // The count is compared with the pairs that really follow: 3 or 1 announced with two present,
    // -1, no count at all, and a coordinate that is not a number.
    for (std::string const& fields : {std::string("5,5,0,18,1,0,1,1,3,1,1,2,2"), std::string("5,5,0,18,1,0,1,1,1,1,1,2,2"),
                                      std::string("5,5,0,18,1,0,1,1,-1"), std::string("5,5,0,18,1,0,1,1"),
                                      std::string("5,5,0,18,1,0,1,1,1,1,nan"), seventeen}) {
        Apply(spear, Record(fields));
        EXPECT_TRUE(spear->blasts.empty()) << fields;
        EXPECT_EQ(spear->position, b2Vec2(1.0f, 1.0f)) << fields;
        EXPECT_FALSE(spear->swinging) << fields;
    }
}

}  // namespace
