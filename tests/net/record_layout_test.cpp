// The record descriptions: one per record kind, and both the host's writer and a joiner's
// reader go through it. Every kind writes what it reads and refuses each field beyond its
// bounds; every item replica takes the record its host side writes and writes it back.

#include "ItemReplicaScene.h"

#include "net/objects/NetRagdoll.h"
#include "net/objects/NetRecordLayout.h"
#include "net/objects/bombs/NetBombItem.h"
#include "net/objects/bones/NetBoneBrokenEffect.h"
#include "net/objects/bots/NetBotControl.h"
#include "net/objects/consumables/NetFood.h"
#include "net/objects/consumables/NetPotion.h"
#include "net/objects/guns/NetGun.h"
#include "net/objects/guns/NetGunBullet.h"
#include "net/objects/magic/NetAir.h"
#include "net/objects/magic/NetFire.h"
#include "net/objects/magic/NetIce.h"
#include "net/objects/magic/NetKiball.h"
#include "net/objects/magic/NetLazer.h"
#include "net/objects/magic/NetLightning.h"
#include "net/objects/melee/NetFireSpear.h"
#include "net/objects/melee/NetMeleeItem.h"
#include "net/objects/thrown/NetThrownItem.h"
#include "net/transport/NetNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The record's fields cut at ",".
std::vector<std::string> Split(std::string const& text)
{
    // Starting with one empty field means the result always has one field more than the text has
    // commas: "" gives one empty field, and "a," gives "a" and "".
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Undoes Split, so a test can change, drop or add one field and rebuild the rest of the record as
// it was. It adds no escape for a comma inside a field.
std::string Join(std::vector<std::string> const& fields)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i)
        out += (i > 0 ? "," : "") + fields[i];
    return out;
}

template <class Record>
std::string Write(NetRecordLayout<Record> const& layout, Record const& record)
{
    NetRecordText text;
    layout.Write(record, text);
    return text.Text();
}

template <class Record>
bool Read(NetRecordLayout<Record> const& layout, std::string text, Record& record)
{
    // The text came in by value, so each call reads its own copy, and that copy lives until
    // ReadAll has returned.
    return layout.ReadAll(NetRecordFields(text.data(), ','), record);
}

// A value inside the row's bounds that differs from row to row and survives three decimals.
template <class Record>
void SetInside(NetField<Record> const& row, size_t index, Record& record)
{
    // The quarter is exact in a float and fits in three decimals, so the value can be compared
    // without a tolerance after its trip through text. Row 0 wants 2.25 and row 3 wants 5.25.
    double const wanted = row.kind == NetFieldKind::Flag ? 1.0 : 2.25 + static_cast<double>(index);
    // The low bound is applied first, then the high one: 20.25 in a row of 0 to 15 becomes 15. A
    // Real row skips this and takes the negated value instead, so that the minus sign is tested
    // too; whole rows are floored, 4.25 to 4.
    double const inside = std::fmin(std::fmax(wanted, row.low), row.high);
    if (row.real != nullptr)
        record.*row.real = static_cast<float>(row.kind == NetFieldKind::Real ? -wanted : inside);
    else
        record.*row.whole = static_cast<int32_t>(std::floor(inside));
}

// Texts of the row's field that its kind or bounds refuse.
template <class Record>
std::vector<std::string> Outside(NetField<Record> const& row)
{
    // These three are wrong for every row, whatever its bounds: no number, nothing at all, and a
    // second decimal point.
    std::vector<std::string> out = {"x", "", "1.5.5"};
    auto const number = [&out](double value, bool whole) {
        std::string text;
        if (whole)
            text = std::to_string(static_cast<long long>(value));
        else
            NetNumber::AppendFloat(text, static_cast<float>(value));
        out.push_back(text);
    };
    bool const whole = row.whole != nullptr;
    // A row that reaches the limit of its type has no next value to try on that side, so the
    // checks below leave that side out.
    double const widest = whole ? std::numeric_limits<int32_t>::max() : std::numeric_limits<float>::max();
    // Whole rows go one step past the bound, which still fits an int32, so the row's own bound has
    // to refuse it. Real rows go to half as much again plus one: 100000 gives 150001, and the
    // added one gets past a bound of 0 as well.
    if (row.high < widest)
        number(whole ? row.high + 1 : row.high * 1.5 + 1, whole);
    // With a low bound above zero, the scaled value could land inside the row: 3 would give 3.5.
    // Zero is below such a bound in every case.
    if (row.low > -widest)
        number(whole ? row.low - 1 : (row.low > 0 ? 0.0 : row.low * 1.5 - 1), whole);
    // A whole row must refuse a fraction even where 1 and 2 are both within its bounds. A real row
    // may accept it, so it is listed for whole rows alone.
    if (whole)
        out.push_back("1.5");
    return out;
}

// Every row of the layout in a record that goes out and comes back; then each field alone
// beyond its bounds, one field too few and one too many, each refused.
template <class Record>
void CheckLayout(char const* kind, NetRecordLayout<Record> const& layout)
{
    SCOPED_TRACE(kind);
    Record sent{};
    size_t index = 0;
    for (NetField<Record> const& row : layout)
        SetInside(row, index++, sent);
    std::string const text = Write(layout, sent);
    // Stops here on a mismatch, because the loop further down uses a row's index as the index of
    // its field.
    ASSERT_EQ(Split(text).size(), layout.Count()) << text;

    Record read{};
    ASSERT_TRUE(Read(layout, text, read)) << text;
    for (NetField<Record> const& row : layout) {
        if (row.real != nullptr)
            EXPECT_EQ(read.*row.real, sent.*row.real) << row.name;
        else
            EXPECT_EQ(read.*row.whole, sent.*row.whole) << row.name;
    }
    EXPECT_EQ(Write(layout, read), text);

    std::vector<std::string> const fields = Split(text);
    index = 0;
    for (NetField<Record> const& row : layout) {
        // Each bad text goes into a fresh copy of the good fields, so a refusal can come from this
        // one field and from nothing left over from the round before.
        for (std::string const& bad : Outside(row)) {
            std::vector<std::string> changed = fields;
            changed[index] = bad;
            EXPECT_FALSE(Read(layout, Join(changed), read)) << row.name << " = \"" << bad << '"';
        }
        ++index;
    }
    // Split returns at least one field, so there is always a last one to leave out.
    std::vector<std::string> shorter(fields.begin(), fields.end() - 1);
    EXPECT_FALSE(Read(layout, Join(shorter), read)) << "a field too few";
    EXPECT_FALSE(Read(layout, text + ",0", read)) << "a field too many";
}

TEST(RecordLayout, EveryKindReadsWhatItWritesAndRefusesAFieldBeyondItsBounds)
{
    CheckLayout("melee", NetMeleeItem::Layout());
    CheckLayout("gun", NetGun::Layout());
    CheckLayout("fire spear", NetFireSpear::Layout());
    CheckLayout("fire spear point", NetFireSpear::PointLayout());
    CheckLayout("bullet", NetGunBullet::Layout());
    CheckLayout("bomb", NetBombItem::Layout());
    CheckLayout("food", NetFood::Layout());
    CheckLayout("potion", NetPotion::Layout());
    // Layout is called on a temporary object here and for the kinds down to lightning. The
    // temporary lives until CheckLayout returns, so the layout stays usable throughout the check.
    CheckLayout("shuriken", NetShuriken().Layout());
    CheckLayout("rock", NetRock().Layout());
    CheckLayout("air", NetAir().Layout());
    CheckLayout("fire", NetFire().Layout());
    CheckLayout("ice", NetIce().Layout());
    CheckLayout("ki ball", NetKiball().Layout());
    CheckLayout("laser", NetLazer().Layout());
    CheckLayout("lightning", NetLightning().Layout());
    CheckLayout("bot control", NetBotControl::Layout());
    CheckLayout("cut", BokenEventInfo::HeadLayout());
    CheckLayout("severed part", BokenEventInfo::SeveredLayout());
    CheckLayout("fighter info", NetRagdoll::InfoLayout());
    CheckLayout("fighter body", NetRagdoll::BodyPoseLayout());
    CheckLayout("fighter hit", NetRagdoll::HitLayout());
    CheckLayout("fighter block", NetRagdoll::BlockLayout());
}

TEST(RecordLayout, BoundsAreInclusiveAndAPositiveFieldRefusesZero)
{
    struct Record {
        float place, life;
        int32_t part, flag;
    };
    using F = NetField<Record>;
    static constexpr F kRows[] = {
        F::Coordinate("place", &Record::place),
        F::Positive("life", &Record::life),
        F::Whole("part", &Record::part, 0, 15),
        F::Flag("flag", &Record::flag),
    };
    static constexpr NetRecordLayout<Record> kLayout(kRows);
    // The texts put fields on their edges or just past them: place takes 100000 and refuses
    // 100000.5, life takes 0.001 and refuses both 0 and -0, part takes 15 and refuses 16.
    // 2147483648 is one more than an int32 holds and must not wrap round to a negative number.
    struct Case {
        char const* text;
        bool taken;
    } const cases[] = {
        {"100000,0.001,0,0", true},     {"-100000,100000,15,1", true}, {"100000.5,1,0,0", false},
        {"0,0,0,0", false},             {"0,-0,0,0", false},           {"0,1,16,0", false},
        {"0,1,-1,0", false},            {"0,1,0,2", false},            {"0,1,0,-1", false},
        {"nan,1,0,0", false},           {"0,inf,0,0", false},          {"0,1,2147483648,0", false},
    };
    for (Case const& c : cases) {
        Record read{};
        EXPECT_EQ(Read(kLayout, c.text, read), c.taken) << c.text;
    }
}

class ReplicaRecords : public item_replica::ItemReplicaScene {};

// The host side's record of every replica kind reads on a fresh joiner replica of that kind,
// which then writes the same bytes; a field beyond its bounds, one too many or one too few
// is refused whole.
TEST_F(ReplicaRecords, EveryItemReplicaTakesTheRecordItsHostSideWritesAndWritesItBack)
{
    // Kinds without a replica are skipped silently in the loop. The count checked at the end makes
    // the test fail if a kind drops out that way, and it has to change when a replica kind is
    // added.
    int replicated = 0;
    // Walks the enum by number, so it relies on every replica kind lying between these two values.
    for (int type = ITEM_SHURIKEN; type <= ITEM_SMALL_ROCK; ++type) {
        auto const kind = static_cast<RDItemTypeEnum>(type);
        auto host = Replica(kind);
        if (host == nullptr)
            continue;
        ++replicated;
        // Any id other than -1 will do: a replica that has taken no record still has -1, so
        // reading 4 on the joiner proves that the record was accepted.
        host->objectId = 4;
        std::string const record = host->GetNetData();

        auto joiner = Replica(kind);
        Apply(joiner.get(), record);
        EXPECT_EQ(joiner->objectId, 4) << type << ": " << record;
        EXPECT_EQ(joiner->GetNetData(), record) << type;

        // Every item record starts with the x of its place.
        std::string const star = record.substr(0, record.find('*') + 1);
        std::vector<std::string> fields = Split(record.substr(star.size()));
        std::vector<std::string> far = fields;
        // Half a unit past 100000, the largest coordinate a record may carry.
        far[0] = "100000.500";
        std::vector<std::string> shorter(fields.begin(), fields.end() - 1);
        for (std::string const& bad : {Join(far), Join(fields) + ",0", Join(shorter)}) {
            // A new replica for each bad text. Its id must still be -1 although the head before
            // the star was well formed, which shows that nothing of a refused record is kept.
            auto untouched = Replica(kind);
            Apply(untouched.get(), star + bad);
            EXPECT_EQ(untouched->objectId, -1) << type << ": " << bad;
        }
    }
    EXPECT_EQ(replicated, 37);
}

}  // namespace
