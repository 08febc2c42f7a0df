// The join request and the versus messages: what goes on the wire, and what a host or
// joiner makes of a hostile peer's numbers.

#include "net/modes/versus/VersusMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// UnpackData takes a mutable char pointer, so callers hand in a named string, never a literal. The
// check is an EXPECT because an ASSERT cannot be used in a function that returns a value: a text
// that fails to unpack is reported and the record is returned all the same.
NetData Parsed(std::string& text)
{
    NetData record;
    EXPECT_TRUE(record.UnpackData(text.data())) << text;
    return record;
}

TEST(VersusMessages, JoinRequestRoundTripsWithItsNineInts)
{
    JoinRequest request;
    // 25, 349 and 12 each sit one below a value the next test sees replaced (26, 350 and 13), so
    // the round trip also shows that these edges pass unchanged.
    request.skin = {25, 3, 140, 349, 12, 64, 80};
    request.level = 37;
    std::string text = request.Pack();
    // The nine ints count the leading 2 that marks a join: after it come the seven look fields in
    // SkinInfo's order, then the level.
    EXPECT_EQ(text, "2,25,3,140,349,12,64,80,37*");
    JoinRequest back;
    ASSERT_TRUE(JoinRequest::Parse(Parsed(text), back));
    EXPECT_EQ(back.skin.skinType, 25);
    EXPECT_EQ(back.skin.eyeColor, 140);
    EXPECT_EQ(back.skin.faceColor, 349);
    EXPECT_EQ(back.skin.pictureWidth, 64);
    EXPECT_EQ(back.skin.pictureHeight, 80);
    EXPECT_EQ(back.level, 37);
}

// A bad field never refuses the join: Parse returns true and corrects the value. In the first case
// head 26 and costume 13 fall back to 0, while colours -1, 350 and 2147483647 become 0, 349 and
// 349. A bad picture size costs the custom head 25 its place too, but head 3 sent with 640 x 480
// stays and loses only the size.
TEST(VersusMessages, JoinRequestHoldsEveryHostileFieldToWhatTheGameCanShow)
{
    struct Case {
        char const* text;
        SkinInfo skin;
        int32_t level;
    };
    Case const cases[] = {
        // Unknown heads and costumes become the default; colours clamp to the palette.
        {"2,26,-1,350,2147483647,13,0,0,5*", {0, 0, 349, 349, 0, 0, 0}, 5},
        {"2,-7,5,5,5,-1,0,0,1*", {0, 5, 5, 5, 0, 0, 0}, 1},
        // A level that would overflow the stats or kill the fighter is held to 1..999.
        {"2,1,0,0,0,0,0,0,2147483647*", {1, 0, 0, 0, 0, 0, 0}, 999},
        {"2,1,0,0,0,0,0,0,-2147483648*", {1, 0, 0, 0, 0, 0, 0}, 1},
        // A picture size only for the custom head, 1..1024 a side: else no fetch at all.
        {"2,3,0,0,0,0,640,480,1*", {3, 0, 0, 0, 0, 0, 0}, 1},
        {"2,25,0,0,0,0,1025,16,1*", {0, 0, 0, 0, 0, 0, 0}, 1},
        {"2,25,0,0,0,0,0,0,1*", {0, 0, 0, 0, 0, 0, 0}, 1},
        {"2,25,0,0,0,0,65536,65536,1*", {0, 0, 0, 0, 0, 0, 0}, 1},
        {"2,25,0,0,0,0,1024,1024,1*", {25, 0, 0, 0, 0, 1024, 1024}, 1},
    };
    for (Case const& c : cases) {
        std::string text = c.text;
        JoinRequest got;
        ASSERT_TRUE(JoinRequest::Parse(Parsed(text), got)) << c.text;
        EXPECT_EQ(got.skin.skinType, c.skin.skinType) << c.text;
        EXPECT_EQ(got.skin.bodyColor, c.skin.bodyColor) << c.text;
        EXPECT_EQ(got.skin.eyeColor, c.skin.eyeColor) << c.text;
        EXPECT_EQ(got.skin.faceColor, c.skin.faceColor) << c.text;
        EXPECT_EQ(got.skin.clothes, c.skin.clothes) << c.text;
        EXPECT_EQ(got.skin.pictureWidth, c.skin.pictureWidth) << c.text;
        EXPECT_EQ(got.skin.pictureHeight, c.skin.pictureHeight) << c.text;
        EXPECT_EQ(got.level, c.level) << c.text;
    }
}

// Each text unpacks as a record, so the refusal comes from Parse itself: one int too few, one too
// many, nine ints led by 1 instead of 2, and a lone 3.
TEST(VersusMessages, JoinRequestOfAnotherShapeIsRefused)
{
    for (char const* bad : {"2,0,0,0,0,0,0,0*", "2,0,0,0,0,0,0,0,1,9*", "1,0,0,0,0,0,0,0,1*", "3*"}) {
        std::string text = bad;
        JoinRequest got;
        EXPECT_FALSE(JoinRequest::Parse(Parsed(text), got)) << bad;
    }
}

TEST(VersusMessages, ModeActionsCarryTheirKindAndText)
{
    std::string text = PackModeAction(PlayerTeleportTo, TeleportText(-3.25f, 12.0f).c_str());
    // The ints before the star are the record's type 1 and the kind 4; the text after it holds x
    // and y with three decimals.
    EXPECT_EQ(text, "1,4*-3.250,12.000");
    NetData record = Parsed(text);
    int32_t kind = -1;
    ASSERT_TRUE(ModeActionKind(record, kind));
    EXPECT_EQ(kind, PlayerTeleportTo);
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(ParseTeleport(record.text, x, y));
    EXPECT_FLOAT_EQ(x, -3.25f);
    EXPECT_FLOAT_EQ(y, 12.0f);

    // These unpack too, but hold no kind: the first has only the type, the second is of type 2,
    // the last has no ints.
    for (char const* bad : {"1*", "2,0*", "*"}) {
        std::string t = bad;
        NetData r;
        ASSERT_TRUE(r.UnpackData(t.data()));
        EXPECT_FALSE(ModeActionKind(r, kind)) << bad;
    }
}

TEST(VersusMessages, TeleportTargetsMustBeTwoFiniteCoordinates)
{
    // 1e3 is a finite number, yet it is refused because of its exponent form.
    for (char const* bad : {"", "5", "nan,1", "1,inf", "1e3,2", "1,99999999999999999999999999999999999999999"}) {
        std::string text = bad;
        // The 7 shows that a refusal writes nothing: in "1,inf" the x is good, but it must not be
        // stored before y has passed.
        float x = 7.0f, y = 7.0f;
        EXPECT_FALSE(ParseTeleport(text.data(), x, y)) << bad;
        EXPECT_EQ(x, 7.0f);
    }
    // Fields after the second do not spoil a target.
    std::string extra = "1.5,2.5,9";
    float x = 0.0f, y = 0.0f;
    EXPECT_TRUE(ParseTeleport(extra.data(), x, y));
}

TEST(VersusMessages, SpeedsAreWrittenShortAndReadBackClamped)
{
    EXPECT_EQ(SpeedText(1.0f), "1");
    EXPECT_EQ(SpeedText(0.5f), "0.5");
    EXPECT_EQ(SpeedText(1.25f), "1.25");
    float speed = 0.0f;
    ASSERT_TRUE(ParseSpeed("0.5", speed));
    EXPECT_FLOAT_EQ(speed, 0.5f);
    // A host cannot freeze or race a joiner's world, nor hand it a NaN.
    ASSERT_TRUE(ParseSpeed("0", speed));
    EXPECT_FLOAT_EQ(speed, kMinGameSpeed);
    ASSERT_TRUE(ParseSpeed("1000", speed));
    EXPECT_FLOAT_EQ(speed, kMaxGameSpeed);
    // Set back to 1 after the clamped reads, so the last check can tell that the refused texts
    // left the speed alone.
    speed = 1.0f;
    EXPECT_FALSE(ParseSpeed("nan", speed));
    EXPECT_FALSE(ParseSpeed("", speed));
    EXPECT_FLOAT_EQ(speed, 1.0f);
}

// Over the 49 levels from 1 to 50 health gains 1470, mana 490 and strength 147, or 30, 10 and 3 a
// level. Levels outside that range are held to its ends: 1000000 gives the health of level 50, -5
// the strength of level 1.
TEST(VersusMessages, RoomLevelsGiveTheStats)
{
    VersusStats low = VersusStatsFor(1, 1);
    EXPECT_FLOAT_EQ(low.health, 900.0f);
    EXPECT_FLOAT_EQ(low.mana, 1000.0f);
    EXPECT_FLOAT_EQ(low.strength, 50.0f);
    VersusStats high = VersusStatsFor(50, 50);
    EXPECT_FLOAT_EQ(high.health, 2370.0f);
    EXPECT_FLOAT_EQ(high.mana, 1490.0f);
    EXPECT_FLOAT_EQ(high.strength, 197.0f);
    VersusStats wild = VersusStatsFor(1000000, -5);
    EXPECT_FLOAT_EQ(wild.health, 2370.0f);
    EXPECT_FLOAT_EQ(wild.strength, 50.0f);
}

}  // namespace
