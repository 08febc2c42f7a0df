/*
 * Pins down the LAN wire format from both ends: records are packed into frames whose exact bytes
 * are checked, then read back through the receiving coder and its queue. A record's text is a head
 * of comma-separated numbers, a space and the payload. UDPBuffer shortens the decimals, packs the
 * characters into half-bytes and sets F5 before and F6 after them. On the way back it finds the
 * frames in whatever pieces the bytes arrive, and a text that parses as a UDPData ends up in the
 * UDPDataQueue. The helpers use a fresh coder per call, so half a frame cannot leak between them.
 */
#include "net/replication/NetData.h"
#include "net/transport/NetNumber.h"
#include "net/transport/UDPBuffer.h"
#include "net/transport/UDPData.h"
#include "net/transport/UDPDataQueue.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

std::string Hex(std::string const& bytes)
{
    static char const digits[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be read as unsigned: where char is signed, F5 would be negative and b >> 4
    // would index before the start of digits.
    for (unsigned char b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Takes ints because a braced list of char refuses values such as 0xF5 where char is signed; the
// cast narrows them one by one.
std::string Bytes(std::vector<int> const& values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// Feeds bytes to a fresh coder and returns what it queued.
std::vector<std::unique_ptr<UDPData>> Receive(std::vector<std::string> const& reads)
{
    // One buffer serves all the reads, since a frame cut between two of them is completed from
    // what the buffer kept of the first.
    UDPBuffer buffer;
    UDPDataQueue queue;
    for (std::string const& read : reads)
        buffer.QueueData(queue, read.data(), read.size());
    // -1 takes the records of every sender in queue order; a sender's number would take that
    // sender's alone.
    return queue.pops(-1);
}

// Copies the bytes out with their size before the local buffer goes. The check is EXPECT because
// gtest's ASSERT needs a function returning void, so a refused record fails the test and yields an
// empty string.
std::string PackFrame(UDPData const& record, char const* payload)
{
    UDPBuffer buffer;
    EXPECT_TRUE(buffer.PackData(record, payload));
    return std::string(buffer.Packed(), buffer.PackedSize());
}

// Leaves value at its default, which the tests expect to be 0; it is the fourth number of the
// head, after sender, receiver and type.
UDPData Record(int sender, int receiver, int type, std::vector<int32_t> ints = {})
{
    UDPData record;
    record.sender = sender;
    record.receiver = receiver;
    record.type = type;
    record.ints = std::move(ints);
    return record;
}

// The messages as another build of the game writes them, byte for byte.
TEST(LanWire, MessagesPackToTheBytesOtherBuildsSend)
{
    // The last case traced: its text is "0,1,3,0 1,2*". A digit's half-byte is the digit plus one
    // and a comma's is D, so "0," "1," "3," give 1D 2D 4D. The space has a whole byte, F2, so the
    // 0 before it goes alone as 01. Then "1," is 2D, the lone 2 is 03 and "*" is F1.
    struct Case {
        char const* name;
        UDPData record;
        char const* payload;
        char const* bytes;
    } const cases[] = {
        {"announcement", Record(-1, -1, DiscoveryBroadcast, {52}), "2,4", "F5 B2 DB 2D 5D 1D 63 F2 3D 05 F6"},
        {"onboard", Record(5, 6, Onboard, {6}), "", "F5 6D 7D 3D 1D 07 F2 F6"},
        {"welcome", Record(5, 6, ServerAction), "1,0*1", "F5 6D 7D 2D 01 F2 2D 01 F1 02 F6"},
        {"join request", Record(6, 5, PlayerAction), "2,0,1,2,3,0,0,0,7*",
         "F5 7D 6D 4D 01 F2 3D 1D 2D 3D 4D 1D 1D 1D 08 F1 F6"},
        {"control input", Record(6, 5, PlayerAction),
         "1,0*10.500,3.000,1.200,1,4.250,-2.000,0,0,0.000,0.000,0",
         "F5 7D 6D 4D 01 F2 2D 01 F1 21 C6 D4 D2 C3 D2 D5 C3 6D B3 D1 D1 D1 D1 D1 F6"},
        {"snapshot marker", Record(5, 6, Sync, {1, 12, 250000}), "0,1,2",
         "F5 6D 7D 1D 1D 2D 23 D3 61 11 01 F2 1D 2D 03 F6"},
        {"player action", Record(0, 1, PlayerAction), "1,2*", "F5 1D 2D 4D 01 F2 2D 03 F1 F6"},
    };
    for (Case const& c : cases) {
        std::string const packed = PackFrame(c.record, c.payload);
        EXPECT_EQ(Hex(packed), c.bytes) << c.name;

        // The text is left out of the comparisons below because packing shortens decimals, so a
        // payload need not come back as it went.
        auto records = Receive({packed});
        ASSERT_EQ(records.size(), 1u) << c.name;
        EXPECT_EQ(records[0]->sender, c.record.sender) << c.name;
        EXPECT_EQ(records[0]->receiver, c.record.receiver) << c.name;
        EXPECT_EQ(records[0]->type, c.record.type) << c.name;
        EXPECT_EQ(records[0]->value, 0) << c.name;
        EXPECT_EQ(records[0]->ints, c.record.ints) << c.name;
    }
    // The control input arrives shortened.
    auto records = Receive({PackFrame(Record(6, 5, PlayerAction), "1,0*10.500,3.000,1.200,1,4.250,-2.000,0,0,0.000,0.000,0")});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->text, "1,0*10.5,3,1.2,1,4.25,-2,0,0,0,0,0");
}

// The host packs a snapshot's payload once for all joiners and only each joiner's head on its
// own: every receiver still gets the bytes of the frame packed whole.
TEST(LanWire, APayloadPackedOnceGivesEachReceiverTheBytesOfItsWholeFrame)
{
    // The bound counts characters before packing, frame marks included: "<5,7,0,0,0 >" is a
    // ten-character head plus one for each mark, so kMaxFrame - 12 nines fill the frame exactly.
    std::string const longest(UDPBuffer::kMaxFrame - std::string("<5,7,0,0,0 >").size(), '9');
    char const* const payloads[] = {
        "",
        "1,0*10.500,3.000,1.200,1,4.250,-2.000,0,0,0.000,0.000,0",
        ".500,7.0_8,.,5.",  // decimals right after the head's space
        "0,1,2",
        "3,2*1.5\n4,2*2.25,-0.000\n12,1,-1,2*192,168,77,1_0.5",
        "a text the table has no codes for: <>",
        longest.c_str(),
    };
    // Heads of odd and even length shift how their characters pair up. The space's own byte ends
    // that pairing, which is why a body packed beforehand can follow any of them.
    std::vector<int32_t> const receivers[] = {{7}, {0}, {-1}, {123456}};
    for (char const* payload : payloads) {
        UDPBuffer::PackedBody body;
        UDPBuffer::PackBody(payload, body);
        for (auto const& receiver : receivers) {
            for (std::vector<int32_t> const& ints : {std::vector<int32_t>{0}, std::vector<int32_t>{1, 12, 250000}}) {
                UDPData const record = Record(5, receiver[0], Sync, ints);
                UDPBuffer whole;
                UDPBuffer split;
                // Not all combinations fit: with the longest payload, receiver -1 makes the head
                // one character longer and the frame is refused. Both ways must then refuse alike
                // and leave the same bytes.
                bool const fits = whole.PackData(record, payload);
                EXPECT_EQ(split.PackData(record, body), fits) << payload;
                EXPECT_EQ(Hex(std::string(split.Packed(), split.PackedSize())),
                          Hex(std::string(whole.Packed(), whole.PackedSize())))
                    << payload << " to " << receiver[0];
            }
        }
    }
    // One character more than a frame holds is refused both ways.
    std::string const tooLong = longest + "9";
    UDPBuffer::PackedBody body;
    UDPBuffer::PackBody(tooLong.c_str(), body);
    UDPBuffer buffer;
    EXPECT_FALSE(buffer.PackData(Record(5, 7, Sync, {0}), tooLong.c_str()));
    EXPECT_FALSE(buffer.PackData(Record(5, 7, Sync, {0}), body));
    // A refusal leaves nothing packed, so a caller that sends PackedSize() bytes sends none.
    EXPECT_EQ(buffer.PackedSize(), 0u);
}

TEST(LanWire, DecimalsLoseTheirTrailingZeros)
{
    struct Case {
        char const* text;
        char const* shortened;
    } const cases[] = {
        {"12.500", "12.5"}, {"3.000", "3"},   {"-0.250", "-0.25"}, {"10.0", "10"},      {"5.", "5"},
        {"0.0", "0"},       {"-0.000", "-0"}, {"100", "100"},      {"1.000,-2.050,3.", "1,-2.05,3"},
        {"1.05", "1.05"},   {"7.0_8", "7_8"}, {".", ""},           {"192.168.1.10", "192.168.1.1"},
    };
    for (Case const& c : cases) {
        std::string const packed = UDPBuffer::Compress(c.text);
        EXPECT_EQ(UDPBuffer::Decompress(packed.data(), packed.size()), c.shortened) << c.text;
    }
}

TEST(LanWire, OnlyTheTableCharactersSurvive)
{
    // "a" (0x61) is no code: it splits into its halves 6 and 1, the digits 5 and 0.
    std::string const packed = UDPBuffer::Compress("1a2");
    // A byte without a code interrupts the pairing: "1" is flushed alone as 02, "a" goes out raw
    // as 61 and "2" follows alone as 03.
    EXPECT_EQ(Hex(packed), "02 61 03");
    EXPECT_EQ(UDPBuffer::Decompress(packed.data(), packed.size()), "1502");
    // A byte with a low half of 0 ends the text there.
    std::string const cut = Bytes({0x02, 0x20, 0x03});
    // A zero high half is padding and is skipped, so 02 reads as "1"; in 20 the high half gives
    // another "1" and the zero low half stops the reading before 03.
    EXPECT_EQ(UDPBuffer::Decompress(cut.data(), cut.size()), "11");
    // Every table character comes back as it went.
    std::string const all = "0123456789-.5,*_ \n";
    // The point in all is followed by a 5 because a point without decimals would be dropped, and
    // the text would not come back whole.
    std::string const round = UDPBuffer::Compress(all);
    EXPECT_EQ(UDPBuffer::Decompress(round.data(), round.size()), all);
}

TEST(LanWire, RecordTextsRoundTrip)
{
    UDPData record = Record(3, 0, PlayerAction);
    EXPECT_EQ(record.PackData("1,2*"), "3,0,3,0 1,2*");
    EXPECT_EQ(Record(7, 8, Sync).PackData(""), "7,8,0,0 ");

    std::string text = "7,8,0,0 ";
    UDPData parsed;
    // UnpackData takes a writable char pointer, so the text has to sit in a string of its own and
    // not in a literal.
    ASSERT_TRUE(parsed.UnpackData(&text[0]));
    EXPECT_EQ(parsed.sender, 7);
    EXPECT_TRUE(parsed.ints.empty());
    EXPECT_EQ(parsed.text, "");

    std::string spaced = "1,2,0,0,,4, a b ";
    ASSERT_TRUE(parsed.UnpackData(&spaced[0]));
    // Among the extra ints empty fields are skipped, so ",,4," gives just 4. The first space ends
    // the head, and later spaces belong to the text.
    EXPECT_EQ(parsed.ints, std::vector<int32_t>{4});
    EXPECT_EQ(parsed.text, "a b ");

    NetData data;
    data.ints = {7, -2};
    EXPECT_EQ(data.PackData("x"), "7,-2*x");
    EXPECT_EQ(NetData().PackData("t"), "*t");
    std::string star = "*rest*more";
    ASSERT_TRUE(data.UnpackData(&star[0]));
    // The 7 and -2 set above are gone: parsing replaces the ints. The first "*" ends them, and a
    // second one is part of the text.
    EXPECT_TRUE(data.ints.empty());
    EXPECT_STREQ(data.text, "rest*more");
    std::string commas = "7,,2*";
    ASSERT_TRUE(data.UnpackData(&commas[0]));
    EXPECT_EQ(data.ints, (std::vector<int32_t>{7, 2}));
    EXPECT_STREQ(data.text, "");
}

TEST(LanWire, BrokenRecordTextsAreRefused)
{
    // The four head fields must all be present, unlike the extra ints where a gap is skipped. A
    // missing space, a letter, a lone "-", a leading "+" and a number beyond 32 bits are refused
    // too.
    char const* const records[] = {
        "",          "1,2,3,0",         "1,2,3 x",      "1,2,,0 x",       "a,2,3,0 x",
        "1,2,3,0x ", "99999999999,1,2,0 ", "1,2,3,0,5z ", "1,2,3,0,-  ",    "+1,2,3,0 ",
        "1,2,3,2147483648 ",
    };
    for (char const* text : records) {
        std::string copy = text;
        UDPData record;
        EXPECT_FALSE(record.UnpackData(&copy[0])) << '"' << text << '"';
    }
    std::string edge = "-2147483648,2147483647,0,0 ";
    UDPData record;
    EXPECT_TRUE(record.UnpackData(&edge[0]));
    EXPECT_EQ(record.sender, INT32_MIN);

    // 4294967296 is 2^32, which would turn into a harmless-looking 0 if it were cut to 32 bits
    // without a range check.
    char const* const netRecords[] = {"1,2", "", "1,x*", "4294967296*"};
    for (char const* text : netRecords) {
        std::string copy = text;
        NetData data;
        EXPECT_FALSE(data.UnpackData(&copy[0])) << '"' << text << '"';
        EXPECT_EQ(data.text, nullptr);
    }
}

TEST(LanWire, FramesAreFoundAcrossAndWithinReads)
{
    std::string const a = PackFrame(Record(1, 2, Sync), "a");
    std::string const b = PackFrame(Record(3, 4, Sync), "");
    std::string const c = PackFrame(Record(5, 6, Sync), "");

    // Split inside a frame, in every place.
    for (size_t cut = 1; cut < a.size(); ++cut) {
        auto records = Receive({a.substr(0, cut), a.substr(cut)});
        ASSERT_EQ(records.size(), 1u) << cut;
        EXPECT_EQ(records[0]->sender, 1);
    }
    // Three frames in one read, with noise before, between and after them.
    auto records = Receive({"\x01\x22" + a + "\x33" + b + c + "\x44\xF6"});
    // The F6 at the end closes no open frame, so it adds no record, just like the other noise.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->sender, 1);
    EXPECT_EQ(records[1]->sender, 3);
    EXPECT_EQ(records[2]->sender, 5);
    // A start code inside an open frame drops the unfinished one.
    records = Receive({a.substr(0, 4), b});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->sender, 3);
}

TEST(LanWire, OversizedFramesAreRefusedBothWays)
{
    UDPBuffer buffer;
    std::string payload(UDPBuffer::kMaxFrame, '1');
    EXPECT_FALSE(buffer.PackData(Record(1, 2, Sync), payload.c_str()));
    EXPECT_EQ(buffer.PackedSize(), 0u);
    // The largest frame that fits still goes.
    std::string const head = Record(1, 2, Sync).PackData("");
    // Here the head is "1,2,0,0 ", eight characters, and the 2 stands for the frame marks, so the
    // payload is kMaxFrame - 10 ones.
    payload.assign(UDPBuffer::kMaxFrame - head.size() - 2, '1');
    EXPECT_TRUE(buffer.PackData(Record(1, 2, Sync), payload.c_str()));

    // A frame that never ends is dropped once it passes the bound; the coder then finds the
    // next frame as usual. Digits pack in pairs, so 40,000 bytes of them are 80,000 characters.
    UDPDataQueue queue;
    UDPBuffer receiver;
    std::string const open = "\xF5" + std::string(40000, '\x22');
    EXPECT_EQ(receiver.QueueData(queue, open.data(), open.size()), UDPBuffer::Feed::Overflow);
    std::string const next = PackFrame(Record(9, 9, Sync), "");
    EXPECT_EQ(receiver.QueueData(queue, next.data(), next.size()), UDPBuffer::Feed::Ok);
    auto records = queue.pops(-1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->sender, 9);
}

TEST(LanWire, InvalidFramesAreDroppedAndCounted)
{
    UDPDataQueue queue;
    UDPBuffer buffer;
    // A head without the space, then a head of three fields.
    std::string const bad = Bytes({0xF5, 0x2D, 0x3D, 0x04, 0xF6, 0xF5, 0x2D, 0x3D, 0x04, 0xF2, 0xF6});
    // Both frames are well marked and are found; it is their texts, "1,2,3" and "1,2,3 ", that
    // fail to parse. They are counted and not queued.
    buffer.QueueData(queue, bad.data(), bad.size());
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(buffer.invalidFrames, 2u);
}

TEST(LanWire, QueueKeepsOrderAndItsBound)
{
    UDPDataQueue queue;
    for (int sender : {1, 2, 1, 3}) {
        auto record = std::make_unique<UDPData>();
        record->sender = sender;
        // The value is the place in the queue at the push, 0 to 3, so sender 1 holds 0 and 2. That
        // shows pops(1) keeps order and leaves the others waiting.
        record->value = static_cast<int32_t>(queue.size());
        queue.push(std::move(record));
    }
    auto ones = queue.pops(1);
    ASSERT_EQ(ones.size(), 2u);
    EXPECT_EQ(ones[0]->value, 0);
    EXPECT_EQ(ones[1]->value, 2);
    auto rest = queue.pops(-1);
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0]->sender, 2);
    EXPECT_EQ(rest[1]->sender, 3);

    for (size_t i = 0; i < UDPDataQueue::kCapacity + 10; ++i) {
        auto record = std::make_unique<UDPData>();
        record->value = static_cast<int32_t>(i);
        queue.push(std::move(record));
    }
    EXPECT_EQ(queue.size(), UDPDataQueue::kCapacity);
    EXPECT_EQ(queue.dropped(), 10u);
    // A full queue gives up its oldest record for a new one: values 0 to 9 are gone and 10 is in
    // front.
    EXPECT_EQ(queue.pops(-1).front()->value, 10);
}

TEST(LanWire, FloatsAreWrittenInOneFixedForm)
{
    // Three decimals, no exponent, no letters; and a locale with a decimal comma (where the
    // machine has one) must not reach the wire, where "," splits fields.
    char const* const previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned. The locale
    // belongs to the whole process, so it has to be put back for the tests that follow.
    std::string const saved = previous != nullptr ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Case {
        float value;
        char const* text;
    } const cases[] = {
        {1.5f, "1.500"}, {-0.25f, "-0.250"}, {1e6f, "1000000.000"}, {0.0f, "0.000"},
        {std::numeric_limits<float>::quiet_NaN(), "0.000"}, {-std::numeric_limits<float>::infinity(), "0.000"},
    };
    // The checks are EXPECT, so a failing case still reaches the restoring call below. Values that
    // are not finite are written as zero.
    for (Case const& c : cases) {
        std::string out;
        NetNumber::AppendFloat(out, c.value);
        EXPECT_EQ(out, c.text);
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
