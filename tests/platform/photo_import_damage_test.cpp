// Photos cut short, of every kind the picker takes, are refused quickly, and an import that
// hangs never holds up the end of the run.
#include "platform/Image.h"
#include "platform/TestHost.h"
#include "platform/java/DesktopJavaSide.h"
#include "platform/java/SkinPhotoImport.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::SkinPhotoImport;
using Clock = std::chrono::steady_clock;

// Fills the bytes by a fixed formula, so each run cuts up the same picture, and a varied one that
// does not compress to next to nothing. Byte 1 is 37; byte 32 is 1184 ^ 1 kept to eight bits, 161.
std::vector<uint8_t> Picture(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t((i * 37) ^ (i >> 5));
    return rgba;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The CRC-32 that PNG chunks carry, worked bit by bit, so that chunks made or altered here are not
// refused merely for a wrong sum.
uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // The subtraction makes a mask without a branch: all ones when the low bit is set, zero
        // when it is clear.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its integers high byte first: 32 goes out as 0, 0, 0, 32. The counter must be signed,
// or the loop would not end.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// The PNG with text, physical-size and gamma chunks put in after its header chunk.
std::vector<uint8_t> WithAncillaryChunks(const std::vector<uint8_t>& png) {
    // 8 bytes of signature, then 25 of IHDR: length 4, type 4, data 13, CRC 4. The input must hold
    // at least these 33 bytes.
    std::vector<uint8_t> out(png.begin(), png.begin() + 33);  // signature and IHDR
    auto chunk = [&out](const char* type, const std::string& data) {
        // The length counts the data alone, while the CRC covers type and data, hence the separate
        // body.
        PutBigEndian(out, uint32_t(data.size()));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        PutBigEndian(out, Crc32(body.data(), body.size()));
    };
    // The lengths are given because the data holds zero bytes, at which a plain literal would
    // stop: 7 for the keyword, 1 for the zero, 24 for the text, 32 in all.
    chunk("tEXt", std::string("Comment\0a photo taken on a phone", 32));
    chunk("pHYs", std::string("\0\0\x0b\x13\0\0\x0b\x13\x01", 9));
    chunk("gAMA", std::string("\0\0\xb1\x8f", 4));
    chunk("tEXt", std::string("Software\0camera app", 19));
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

class PhotoFixtures : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> rgba = Picture(64, 48);
        platform::Image image;
        ASSERT_TRUE(image.InitWithRGBA(64, 48, rgba.data()));
        ASSERT_TRUE(image.SavePng(dir.Path() + "plain.png"));
        kinds.push_back({"png", ReadBytes(dir.Path() + "plain.png")});
        // Built from the first entry, so the plain PNG has to be pushed before it.
        kinds.push_back({"png with ancillary chunks", WithAncillaryChunks(kinds[0].bytes)});
        kinds.push_back({"jpeg", platform::TestHost::EncodeJpeg(rgba, 64, 48, 85)});
        // Keeps the cuts apart: even 101 bytes in 36 parts put the first cut at 2. A failure here
        // stops the test body from running.
        for (const Kind& k : kinds) ASSERT_GT(k.bytes.size(), 100u) << k.name;
    }

    struct Kind {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    testsupport::ScopedTempDir dir;
    std::vector<Kind> kinds;
};

TEST_F(PhotoFixtures, EveryKindCutAnywhereIsRefusedInBoundedTime) {
    const std::string out = dir.Path() + "out/";
    for (const Kind& k : kinds) {
        // The name has no extension, so it tells the importer nothing about the kind.
        const std::string source = dir.Path() + "photo";
        ASSERT_TRUE(testsupport::WriteBytes(source, k.bytes));
        ASSERT_TRUE(SkinPhotoImport::Import(source, out)) << "the whole " << k.name << " is taken";

        const auto start = Clock::now();
        constexpr int kCuts = 36;
        for (int c = 1; c < kCuts; ++c) {
            // With c from 1 to 35 the cut is neither empty nor whole: 3600 bytes are cut at 100,
            // 200 and so on up to 3500.
            const size_t length = k.bytes.size() * size_t(c) / kCuts;
            ASSERT_TRUE(testsupport::WriteBytes(source, std::vector<uint8_t>(k.bytes.begin(), k.bytes.begin() + length)));
            EXPECT_FALSE(SkinPhotoImport::Import(source, out)) << k.name << " cut at " << length;
        }
        // One limit for all 35 cuts together, the writing of the files included.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_LT(seconds, 10.0) << k.name;
        // Bytes after the end, as some cameras leave them, do not make a whole file unusable.
        std::vector<uint8_t> padded = k.bytes;
        padded.resize(padded.size() + 100, 0);
        ASSERT_TRUE(testsupport::WriteBytes(source, padded));
        EXPECT_TRUE(SkinPhotoImport::Import(source, out)) << k.name << " with bytes after its end";
        // The picture stored from the whole file is still the one in place.
        int w = 0;
        int h = 0;
        std::vector<uint8_t> kept;
        ASSERT_TRUE(testsupport::ReadPngFile(out + SkinPhotoImport::kFileName, w, h, kept));
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 48);
    }
}

TEST_F(PhotoFixtures, AStuckImportDoesNotHoldUpTheEnd) {
    // Shared by the test and the import through a shared_ptr, so it lives until the later of them
    // lets go. The flags are touched only under the mutex.
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool started = false;
        bool released = false;
        bool finished = false;
    };
    auto gate = std::make_shared<Gate>();
    platform::JavaSideSettings settings;
    settings.imagePath = dir.Path() + "anything.png";
    settings.writableDir = dir.Path();
    settings.import = [gate](const std::string&, const std::string&) {
        std::unique_lock<std::mutex> lock(gate->mutex);
        gate->started = true;
        gate->changed.notify_all();
        gate->changed.wait(lock, [&] { return gate->released; });
        gate->finished = true;
        gate->changed.notify_all();
        return true;
    };
    auto side = std::make_unique<platform::DesktopJavaSide>();
    side->Reset(settings);
    // Has to return while the import is still blocked: the gate is opened further down by this
    // same thread.
    ASSERT_TRUE(side->Call("loadImage"));
    {
        std::unique_lock<std::mutex> lock(gate->mutex);
        // The import must be inside the callback before the side is destroyed, or the test would
        // not show a stuck one.
        ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->started; }));
    }
    EXPECT_FALSE(side->WaitIdle(50)) << "the import is still at work";

    const auto start = Clock::now();
    // The gate is still shut, so a destructor that waited for the import would hang here.
    side.reset();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);

    // Let the abandoned import end; it answers nobody.
    std::unique_lock<std::mutex> lock(gate->mutex);
    gate->released = true;
    gate->changed.notify_all();
    // Waiting gives up the mutex, which the import needs to wake and set finished.
    EXPECT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->finished; }));
}

TEST(ImageLimits, HeadersLargerThanAllowedAreRefusedBeforeDecoding) {
    // A real 16x16 picture whose header is rewritten to claim 16384 x 16384 (CRC mended).
    const std::vector<uint8_t> rgba = Picture(16, 16);
    testsupport::ScopedTempDir dir;
    platform::Image small;
    ASSERT_TRUE(small.InitWithRGBA(16, 16, rgba.data()));
    ASSERT_TRUE(small.SavePng(dir.Path() + "p.png"));
    const std::vector<uint8_t> png = ReadBytes(dir.Path() + "p.png");
    auto claiming = [&png](uint32_t side) {
        std::vector<uint8_t> bytes = png;
        // Width and height follow the signature, the chunk length and the type: 8 + 4 + 4 = 16,
        // then 20.
        for (int i : {16, 20})
            for (int b = 0; b < 4; ++b) bytes[size_t(i + b)] = uint8_t(side >> (24 - 8 * b));
        // The sum covers type and data, 4 + 13 bytes from offset 12, and so is stored at 12 + 17 =
        // 29.
        const uint32_t crc = Crc32(bytes.data() + 12, 17);
        for (int b = 0; b < 4; ++b) bytes[size_t(29 + b)] = uint8_t(crc >> (24 - 8 * b));
        return bytes;
    };
    const std::vector<uint8_t> huge = claiming(16384);
    // Small enough to pass the limit that stops 16384, so that the second check, claimed pixels
    // against file size, is the one that answers.
    const std::vector<uint8_t> large = claiming(8000);

    platform::Image image;
    EXPECT_FALSE(image.DecodeBytes(huge.data(), huge.size()));
    EXPECT_NE(image.Error().find("16384x16384"), std::string::npos) << image.Error();
    EXPECT_FALSE(image.DecodeBytes(large.data(), large.size())) << "more than the file holds";
    EXPECT_NE(image.Error().find("more pixels than the file can hold"), std::string::npos) << image.Error();
    EXPECT_FALSE(image.DecodeBytes(png.data(), png.size(), 8, 16)) << "wider than listed";
    EXPECT_TRUE(image.DecodeBytes(png.data(), png.size(), 16, 16));
    // The same Image failed three times above; a successful decode must clear the old message.
    EXPECT_EQ(image.Error(), "");
}

}  // namespace
