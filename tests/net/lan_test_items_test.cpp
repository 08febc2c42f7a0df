// The item kinds a versus host lays for the LAN runs (TAMBERK_LAN_TEST_ITEMS): the list is
// read strictly, the kinds are laid beside the fighters and laid again once used up, and the
// item lines of the event log say what came and went.

#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItem.h"
#include "net/modes/LanEventLog.h"
#include "net/modes/LanTestItems.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetItemManager.h"
#include "tests/fighters/ragdoll_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The tests take three jobs of LanTestItems in turn: reading a list of names into kinds, keeping
// one item of each kind in a world, and logging how successive lists of items differ. Reading
// keeps nothing between calls, but Lay and Log both remember earlier ones, so their results depend
// on the order of calls and on the tick passed in. Laying creates real items in a physics scene
// and swaps the global factory while it does so.
TEST(LanTestItems, ListsAreReadStrictly)
{
    struct Case {
        char const* text;
        std::vector<RDItemTypeEnum> kinds;
    };
    // A repeated name counts once, at its first place: three names in the last row give two kinds.
    for (Case const& c : std::vector<Case>{
             {"sword", {ITEM_SWORD}},
             {"sword,gun,bomb_frozen", {ITEM_SWORD, ITEM_GUN, ITEM_BOMB_FROZEN}},
             {"ki_ball,sword,ki_ball", {ITEM_KI_BALL, ITEM_SWORD}},
         }) {
        std::vector<RDItemTypeEnum> kinds;
        std::string error;
        EXPECT_TRUE(LanTestItems::Parse(c.text, kinds, error)) << c.text << ": " << error;
        EXPECT_EQ(kinds, c.kinds) << c.text;
    }
    // Nothing half-read: a refused list lays nothing, and says which name was wrong.
    struct Bad {
        char const* text;
        char const* said;
    };
    // Names are case-sensitive, only a comma separates them, and "all" must stand alone. The last
    // row shows that a kind the enum has can still be refused as a name.
    for (Bad const& c : std::vector<Bad>{{"", "empty"},
                                         {"sword,", "empty"},
                                         {",sword", "empty"},
                                         {"sword,spoon", "\"spoon\""},
                                         {"Sword", "\"Sword\""},
                                         {"sword gun", "\"sword gun\""},
                                         {"all,sword", "\"all\""},
                                         {"gun_bullet", "\"gun_bullet\""}}) {
        // The vector starts with a kind in it, so finding it empty proves that a refusal clears
        // the output.
        std::vector<RDItemTypeEnum> kinds{ITEM_SWORD};
        std::string error;
        EXPECT_FALSE(LanTestItems::Parse(c.text, kinds, error)) << c.text;
        EXPECT_TRUE(kinds.empty()) << c.text;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.text << ": " << error;
    }
}

TEST(LanTestItems, AllIsEveryKindAJoinerCanShow)
{
    std::vector<RDItemTypeEnum> kinds;
    std::string error;
    ASSERT_TRUE(LanTestItems::Parse("all", kinds, error));
    // The count is pinned, so a change to what "all" covers has to be made here too.
    EXPECT_EQ(kinds.size(), 34u);
    NetItemManager registry;
    for (RDItemTypeEnum const kind : kinds) {
        std::unique_ptr<NetItem> replica(registry.CreateNetItem(kind));
        EXPECT_NE(replica, nullptr) << "no replica class for kind " << kind;
    }
}

class Laying : public ragdoll_test::RagdollScene {
protected:
    Laying() : factory(physics, nullptr)
    {
        saved = RD_FACTORY;
        RD_FACTORY = &factory;
    }
    // The global is restored in the body, before the factory member it points at is destroyed.
    ~Laying() override { RD_FACTORY = saved; }

    int Count(RDItemTypeEnum kind) const
    {
        int n = 0;
        for (RDItem const* item : world->Items())
            n += item->itemType == kind ? 1 : 0;
        return n;
    }

    RagdollFactory factory;
    RagdollFactory* saved = nullptr;
};

TEST_F(Laying, EachKindBesideAFighterAndAgainOnceUsedUp)
{
    LanTestItems laying({ITEM_SWORD, ITEM_BOMB});
    // This call leaves no trace: the next one, at the same tick 1, lays both kinds at once, and
    // laidCount at the end does not include it.
    laying.Lay(world, 1, {});
    EXPECT_TRUE(world->Items().empty()) << "no fighter stands: nowhere to lay";

    b2Vec2 const fighter(5.0f, 0.0f);
    laying.Lay(world, 1, {fighter});
    ASSERT_EQ(Count(ITEM_SWORD), 1);
    ASSERT_EQ(Count(ITEM_BOMB), 1);
    for (RDItem* item : world->Items()) {
        b2Vec2 const at = item->GetPosition();
        // Dropped from above, within a blow's reach of the fighter across.
        EXPECT_LE(std::fabs(at.x - fighter.x), LanTestItems::kSpread + 0.5f) << item->itemType;
        EXPECT_GT(at.y, fighter.y) << item->itemType;
    }
    laying.Lay(world, 2, {fighter});
    EXPECT_EQ(world->Items().size(), 2u) << "nothing more while each kind is there";

    // The sword is used up; the bomb stays.
    for (RDItem* item : world->Items())
        item->alive = item->itemType != ITEM_SWORD;
    // Clearing alive only marks the sword; the tick takes it out of the world.
    Tick();
    ASSERT_EQ(Count(ITEM_SWORD), 0);
    long const gone = 3;
    // The delay runs from the call that first finds the kind missing, here tick 3. Counted from
    // tick 2, when the sword was last seen, it would be over by the next call, which must still
    // lay nothing.
    laying.Lay(world, gone, {fighter});
    laying.Lay(world, gone + LanTestItems::kRelayDelay - 1, {fighter});
    EXPECT_EQ(Count(ITEM_SWORD), 0) << "laid again before its delay";
    laying.Lay(world, gone + LanTestItems::kRelayDelay, {fighter});
    EXPECT_EQ(Count(ITEM_SWORD), 1);
    EXPECT_EQ(Count(ITEM_BOMB), 1);
    // Sword and bomb at first, then the sword again.
    EXPECT_EQ(laying.laidCount, 3);
}

TEST(LanTestItems, LogSaysWhatCameAndWent)
{
    std::string const path = ::testing::TempDir() + "lan_test_items.events";
    ASSERT_TRUE(LanEventLog::Open(path));
    LanTestItems log({});
    log.Log(1, {{4, ITEM_SWORD}, {5, ITEM_GUN}}, "replica", "replicagone");
    // The same list again must write nothing, so no expected line starts with 2.
    log.Log(2, {{4, ITEM_SWORD}, {5, ITEM_GUN}}, "replica", "replicagone");
    // The same id now of another type: gone as the one, come as the other.
    log.Log(3, {{4, ITEM_SWORD}, {5, ITEM_SNIPER}, {9, ITEM_GUN_BULLET}}, "replica", "replicagone");
    log.Log(4, {}, "replica", "replicagone");
    // The log is closed before it is read back, so that all its lines are in the file.
    LanEventLog::Close();

    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // FRAME SECONDS WHAT FIELDS: the seconds are the wall clock's.
        std::istringstream fields(line);
        std::string frame, seconds, rest;
        fields >> frame >> seconds;
        // The rest keeps its leading space, so joining it to the frame gives "1 replica 4 2" with
        // the seconds dropped.
        std::getline(fields, rest);
        lines.push_back(frame + rest);
    }
    std::remove(path.c_str());
    // Within a frame the items gone come before the new ones, as id 5 shows in frame 3: type 18
    // leaves, then type 19 arrives.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "1 replica 4 2", "1 replica 5 18",
                         "3 replicagone 5 18", "3 replica 5 19", "3 replica 9 21",
                         "4 replicagone 4 2", "4 replicagone 5 19", "4 replicagone 9 21",
                     }));
}

}  // namespace
