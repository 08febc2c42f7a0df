#include "platform/Image.h"
#include "platform/java/DesktopJavaSide.h"
#include "platform/java/FileChooser.h"
#include "platform/java/JavaBridge.h"
#include "platform/java/SkinPhotoImport.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::DesktopJavaSide;
using platform::JavaBridge;
using platform::JavaSideSettings;
using platform::SkinPhotoImport;

// The package constant is joined to the class name as it stands, so it must end in its own
// separator. Calls into the Java side use this class; the natives it answers with are registered
// under the one below.
const std::string kBridge = std::string(JavaBridge::kAppPackage) + "NativeBridge";
const std::string kCallbacks = std::string(JavaBridge::kAppPackage) + "ServiceUtils";

// What the Java side sent back, with the thread it came on. Natives are plain functions,
// so the record is global.
struct Answers {
    // Guards the record below. `names` and `threads` grow together, so the same index in both
    // describes one answer.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> names;
    std::vector<std::thread::id> threads;
    // Filled by didLoadImage: whether the picture was complete when the answer came.
    int pictureWidth = -1;
    int pictureHeight = -1;
    std::string pictureDir;

    void Add(const char* name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        names.push_back(name);
        threads.push_back(std::this_thread::get_id());
        arrived.notify_all();
    }
    std::vector<std::string> Names()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return names;
    }
    void Clear()
    {
        // `pictureDir` is left alone: `SetUp` stores it before its own call to `Clear`, and tests
        // clear the record again while still using the same folder.
        std::lock_guard<std::mutex> lock(mutex);
        names.clear();
        threads.clear();
        pictureWidth = pictureHeight = -1;
    }
    bool WaitFor(size_t count, int ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Returns at once if enough answers are already there, and false if the time runs out.
        // Earlier answers count as well, so the record must be cleared before the call whose
        // answer is awaited.
        return arrived.wait_for(lock, std::chrono::milliseconds(ms), [&] { return names.size() >= count; });
    }
};

Answers& Got()
{
    // Natives take no arguments and cannot carry a pointer to the test, so they reach the record
    // through this function. It is built on first use, which C++ makes safe when several threads
    // arrive together.
    static Answers answers;
    return answers;
}

void OnLoadImage()
{
    // Read the picture right here: it must already be whole when the answer comes.
    std::string dir;
    {
        // The lock covers just the copy of the folder name, so the slow decoding below does not
        // block other threads that record or read answers.
        std::lock_guard<std::mutex> lock(Got().mutex);
        dir = Got().pictureDir;
    }
    platform::Image picture;
    // Stays -1 if the file cannot be decoded, so an answer sent before the picture is whole shows
    // up as a wrong size in the test.
    int w = -1;
    int h = -1;
    if (picture.DecodeFile(dir + SkinPhotoImport::kFileName)) {
        w = picture.Width();
        h = picture.Height();
    }
    {
        // The size is stored before `Add` announces the answer, so a test woken by `WaitFor` finds
        // it ready. The block must end first, because `Add` locks the same mutex and it is not
        // recursive.
        std::lock_guard<std::mutex> lock(Got().mutex);
        Got().pictureWidth = w;
        Got().pictureHeight = h;
    }
    Got().Add("didLoadImage");
}

void RegisterRecorders()
{
    // `SetUp` repeats this registration for each test that uses the fixture, so registering the
    // same names again must keep working. Each recorder logs its own native's name, which is what
    // the tests compare.
    JavaBridge::RegisterNatives(
        kCallbacks, {
                        {"didLoadImage", &OnLoadImage},
                        {"didFailLoadImage", [] { Got().Add("didFailLoadImage"); }},
                        {"didAwaitImageDrop", [] { Got().Add("didAwaitImageDrop"); }},
                        {"didPause", [] { Got().Add("didPause"); }},
                        {"didResume", [] { Got().Add("didResume"); }},
                        {"didAdsReady", [] { Got().Add("didAdsReady"); }},
                        {"didPrivacySettingAvailable", [] { Got().Add("didPrivacySettingAvailable"); }},
                        {"didLoadInterstitialSuccess", [] { Got().Add("didLoadInterstitialSuccess"); }},
                        {"didLoadInterstitialFail", [] { Got().Add("didLoadInterstitialFail"); }},
                        {"didLoadRewardedSuccess", [] { Got().Add("didLoadRewardedSuccess"); }},
                        {"didLoadRewardedFail", [] { Got().Add("didLoadRewardedFail"); }},
                        {"didReceiveReward", [] { Got().Add("didReceiveReward"); }},
                    });
}

class TempDir {
public:
    TempDir()
    {
        // `mkdtemp` replaces the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/java_side_XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made != nullptr ? std::string(made) + "/" : "/tmp/";
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // Ends with a slash, so callers append a file name directly.
    std::string path;
};


// Creates or replaces the file; with no bytes it leaves an empty file, which the case of an empty
// picture relies on.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, not an error, so callers check the size
// before they index into the result.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A PNG of w x h pixels, opaque red on the left half and transparent on the right.
void WritePicture(const std::string& path, int w, int h)
{
    // The width is widened to `size_t` before multiplying, so the product is not computed in int.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // With an odd width the middle column falls to the transparent side, since the
            // division rounds down.
            const bool left = x < w / 2;
            p[0] = left ? 255 : 0;
            p[1] = 0;
            p[2] = left ? 0 : 255;
            p[3] = left ? 255 : 0;
        }
    platform::Image picture;
    // A failed ASSERT leaves just this helper, which therefore has to return void; the calling
    // test carries on.
    ASSERT_TRUE(picture.InitWithRGBA(w, h, rgba.data()));
    ASSERT_TRUE(picture.SavePng(path));
}

class JavaSideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterRecorders();
        // Starts from an offline network with no chooser and delays of a few milliseconds, so
        // tests change just the settings they are about and still finish quickly.
        settings.ads = JavaSideSettings::Ads::Offline;
        settings.readyDelayMs = 5;
        settings.loadDelayMs = 5;
        settings.showMs = 20;
        settings.useChooser = false;
        settings.writableDir = dir.path;
        {
            std::lock_guard<std::mutex> lock(Got().mutex);
            Got().pictureDir = dir.path;
        }
        // The reset comes before the clear, so an answer of the earlier setup that arrives before
        // the reset is wiped as well. In the opposite order it could land in the record of this
        // test.
        Side().Reset(settings);
        Got().Clear();
    }
    void TearDown() override
    {
        Side().Reset(JavaSideSettings());
        Got().Clear();
    }
    void Apply()
    {
        Side().Reset(settings);
        Got().Clear();
    }
    static DesktopJavaSide& Side() { return DesktopJavaSide::Instance(); }
    static bool Call(const char* method) { return JavaBridge::CallStaticVoidMethod(kBridge, method); }
    // Waits for the stand-in to finish everything it has scheduled.
    static void Settle() { ASSERT_TRUE(Side().WaitIdle(5000)); }

    TempDir dir;
    JavaSideSettings settings;
};

TEST_F(JavaSideTest, EveryBridgeMethodIsKnownAndRecordedInOrder)
{
    const std::vector<std::string> methods = {"rate", "requestIDFA", "requestReIDFA", "loadInterstitial",
                                              "showInterstitial", "loadRewardedVideo", "showRewardedVideo"};
    // `rate` prints its message to standard output, so the output is captured for the check below.
    testing::internal::CaptureStdout();
    for (const std::string& m : methods)
        EXPECT_TRUE(Call(m.c_str())) << m;
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("rated at http"), std::string::npos) << printed;
    EXPECT_EQ(Side().Calls(), methods);

    // Unknown methods and classes do nothing and leave no record.
    EXPECT_FALSE(Call("loadimage"));
    EXPECT_FALSE(Call(""));
    // The class is matched with its full package: neither the same class name in another package
    // nor the bare name gets through.
    EXPECT_FALSE(JavaBridge::CallStaticVoidMethod("org/other/NativeBridge", "rate"));
    EXPECT_FALSE(JavaBridge::CallStaticVoidMethod("NativeBridge", "rate"));
    EXPECT_EQ(Side().Calls().size(), methods.size());
}

TEST_F(JavaSideTest, NativesAreFoundByClassAndName)
{
    // The record is read right after this call without waiting, so `CallNative` must run the
    // native before it returns.
    EXPECT_TRUE(JavaBridge::CallNative(kCallbacks, "didPause"));
    EXPECT_FALSE(JavaBridge::CallNative(kCallbacks, "didLoadImageX"));
    // Class and name have to match together: `didPause` exists, but under the other class.
    EXPECT_FALSE(JavaBridge::CallNative(kBridge, "didPause"));
    EXPECT_EQ(Got().Names(), (std::vector<std::string>{"didPause"}));
}

TEST_F(JavaSideTest, OfflineNetworkIsNeverReadyAndEveryLoadFailsFromAnotherThread)
{
    Side().NativesRegistered();
    Settle();
    EXPECT_TRUE(Got().Names().empty()) << "no advertising layer becomes ready offline";

    Call("loadInterstitial");
    Call("loadRewardedVideo");
    Call("showInterstitial");
    Call("showRewardedVideo");
    Call("requestIDFA");
    Call("requestReIDFA");
    Settle();
    // Just the two loads are answered, in the order they were asked for. Showing something that
    // was never loaded and the two IDFA requests send nothing back.
    EXPECT_EQ(Got().Names(), (std::vector<std::string>{"didLoadInterstitialFail", "didLoadRewardedFail"}));
    // Held until the test body ends, so nothing after it may call `Names`, `Clear` or `WaitFor`,
    // which lock the same mutex. `TearDown` runs after the lock is gone.
    std::lock_guard<std::mutex> lock(Got().mutex);
    for (std::thread::id id : Got().threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(JavaSideTest, SimulatedNetworkLoadsShowsAndGrantsTheReward)
{
    settings.ads = JavaSideSettings::Ads::Simulated;
    Apply();
    Settle();
    EXPECT_TRUE(Got().Names().empty()) << "ready comes once the game's natives are there";
    // Before this call the network is set up but silent, as the check above shows; an answer sent
    // earlier could find no native to receive it.
    Side().NativesRegistered();
    Settle();
    EXPECT_EQ(Got().Names(), (std::vector<std::string>{"didAdsReady"}));

    Got().Clear();
    Call("loadInterstitial");
    Call("loadRewardedVideo");
    Settle();
    EXPECT_EQ(Got().Names(), (std::vector<std::string>{"didLoadInterstitialSuccess", "didLoadRewardedSuccess"}));

    Got().Clear();
    testing::internal::CaptureStdout();
    Call("showInterstitial");
    Call("showRewardedVideo");
    // Each loaded advertisement is shown once: the second shows find nothing loaded.
    Call("showInterstitial");
    Call("showRewardedVideo");
    Settle();
    testing::internal::GetCapturedStdout();
    // Four shows yield a single answer: the rewarded video grants its reward once, the
    // interstitial reports nothing, and the repeated shows find nothing loaded.
    EXPECT_EQ(Got().Names(), (std::vector<std::string>{"didReceiveReward"}));
}

TEST_F(JavaSideTest, FailingNetworkIsReadyButLoadsFail)
{
    // This mode differs from the offline one in that `didAdsReady` still arrives; it is the loads
    // that fail.
    settings.ads = JavaSideSettings::Ads::SimulatedFailing;
    Apply();
    Side().NativesRegistered();
    Settle();
    Call("loadRewardedVideo");
    Settle();
    // The load has failed, so this show must not grant a reward; the expected list ends with the
    // failure.
    Call("showRewardedVideo");
    Settle();
    EXPECT_EQ(Got().Names(), (std::vector<std::string>{"didAdsReady", "didLoadRewardedFail"}));
}

TEST_F(JavaSideTest, ResetDropsAnswersOfTheEarlierSetup)
{
    settings.ads = JavaSideSettings::Ads::Simulated;
    // Long enough for the load to be still pending when the second `Apply` follows, which is the
    // situation under test.
    settings.loadDelayMs = 200;
    Apply();
    Call("loadRewardedVideo");
    settings.ads = JavaSideSettings::Ads::Offline;
    Apply();
    // Idle means nothing is pending any more: a load answer that had survived the reset would
    // have been sent (its delay passed) before this returns.
    Settle();
    EXPECT_TRUE(Got().Names().empty());
}

struct PictureCase {
    const char* name;
    int width, height;
    int expectedWidth, expectedHeight;
};

TEST_F(JavaSideTest, PickedPictureIsScaledWrittenAsRgbaAndOnlyThenAnnounced)
{
    // The longer side is limited to 512 and the other follows in proportion: 1000 x 600 gives 600
    // * 512 / 1000 = 307.2, so 307, and 300 x 1200 gives 300 * 512 / 1200 = 128. A picture within
    // the limit is not enlarged.
    const PictureCase cases[] = {
        {"landscape", 1000, 600, 512, 307},
        {"portrait", 300, 1200, 128, 512},
        {"exactly the limit", 512, 100, 512, 100},
        {"small stays as it is", 64, 40, 64, 40},
    };
    for (const PictureCase& c : cases) {
        const std::string source = dir.path + "source_" + c.name + ".png";
        WritePicture(source, c.width, c.height);
        settings.imagePath = source;
        Apply();
        EXPECT_TRUE(Call("loadImage"));
        // Waits for the first answer, then `Settle` lets any further one arrive, so the comparison
        // proves that there was exactly one.
        ASSERT_TRUE(Got().WaitFor(1, 5000)) << c.name;
        Settle();
        EXPECT_EQ(Got().Names(), (std::vector<std::string>{"didLoadImage"})) << c.name;
        {
            // The lock sits in its own block because the next pass calls `Apply`, whose `Clear`
            // takes the same mutex.
            std::lock_guard<std::mutex> lock(Got().mutex);
            EXPECT_EQ(Got().pictureWidth, c.expectedWidth) << c.name;
            EXPECT_EQ(Got().pictureHeight, c.expectedHeight) << c.name;
        }
        const std::vector<uint8_t> png = ReadBytes(dir.path + SkinPhotoImport::kFileName);
        // In a PNG the signature takes 8 bytes, the IHDR length and type 8 more, and width and
        // height another 8. Bit depth is therefore byte 24 and colour type byte 25, and reading
        // them needs at least 26 bytes.
        ASSERT_GE(png.size(), 26u);
        EXPECT_EQ(png[24], 8) << c.name << ": 8 bits per channel";
        EXPECT_EQ(png[25], 6) << c.name << ": RGBA colour type";
        EXPECT_TRUE(testsupport::FilesStartingWith(dir.path, std::string(SkinPhotoImport::kFileName) + ".part").empty())
            << c.name << ": no temporary file left";
    }
}

TEST_F(JavaSideTest, UnusablePicturesAreToldAsRefusedAndKeepTheOldPicture)
{
    // Stands for a picture imported earlier; each refusal below must leave this file unchanged,
    // byte for byte.
    WritePicture(dir.path + SkinPhotoImport::kFileName, 10, 10);
    const std::vector<uint8_t> before = ReadBytes(dir.path + SkinPhotoImport::kFileName);

    std::vector<uint8_t> valid;
    WritePicture(dir.path + "valid.png", 40, 40);
    valid = ReadBytes(dir.path + "valid.png");
    std::vector<uint8_t> truncated(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2));
    // A header announcing 20000 x 20000 pixels: refused before anything is decoded.
    std::vector<uint8_t> huge(valid.begin(), valid.begin() + 33);
    // Bytes 16 to 19 hold the width and 20 to 23 the height, highest byte first: 0x4e20 is 78 *
    // 256 + 32 = 20000.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x4e, huge[19] = 0x20;
    huge[20] = 0, huge[21] = 0, huge[22] = 0x4e, huge[23] = 0x20;
    const std::string text = "this is not a picture";

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // False leaves the file absent, which separates the missing picture from the empty one, as
        // both have no bytes.
        bool create;
    } const cases[] = {
        {"missing", {}, false},
        {"empty", {}, true},
        {"text", std::vector<uint8_t>(text.begin(), text.end()), true},
        {"truncated", truncated, true},
        {"oversized", huge, true},
    };
    for (const Case& c : cases) {
        const std::string source = dir.path + "bad_" + c.name + ".png";
        if (c.create)
            WriteBytes(source, c.bytes);
        settings.imagePath = source;
        Apply();
        Got().Clear();
        Call("loadImage");
        Settle();
        EXPECT_EQ(Got().Names(), (std::vector<std::string>{"didFailLoadImage"})) << c.name;
        // Compares contents, not just existence, so an import that overwrote the old picture
        // before failing would be caught.
        EXPECT_EQ(ReadBytes(dir.path + SkinPhotoImport::kFileName), before) << c.name;
    }
    // A folder is not a picture either.
    settings.imagePath = dir.path;
    Apply();
    Got().Clear();
    Call("loadImage");
    Settle();
    EXPECT_EQ(Got().Names(), (std::vector<std::string>{"didFailLoadImage"}));
}

TEST_F(JavaSideTest, WithoutPathOrChooserADroppedFileIsTaken)
{
    WritePicture(dir.path + "dropped.png", 700, 700);
    // With no path here and the chooser switched off in `SetUp`, a dropped file is the one way
    // left to supply a picture.
    settings.imagePath = "";
    Apply();

    // A drop nobody asked for is ignored.
    Side().DropFile(dir.path + "dropped.png");
    Settle();
    EXPECT_TRUE(Got().Names().empty());

    // Nothing on screen would answer the tap: the game is told, at every tap, that a drop is
    // awaited.
    testing::internal::CaptureStdout();
    Call("loadImage");
    Call("loadImage");  // one pick at a time
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Side().AwaitingDrop());
    // Read without `Settle`, so the notice must have been recorded by the time `loadImage`
    // returns. The second call repeats the notice but starts no second pick: the single drop below
    // gives a single `didLoadImage`.
    EXPECT_EQ(Got().Names(), (std::vector<std::string>{"didAwaitImageDrop", "didAwaitImageDrop"}));
    Got().Clear();
    Side().DropFile(dir.path + "dropped.png");
    Settle();
    // The drop ends the waiting, so a further dropped file would again be one nobody asked for.
    EXPECT_FALSE(Side().AwaitingDrop());
    EXPECT_EQ(Got().Names(), (std::vector<std::string>{"didLoadImage"}));
    std::lock_guard<std::mutex> lock(Got().mutex);
    // 700 x 700 exceeds the limit of 512 on both sides and is scaled down, so a dropped file goes
    // through the same scaling as one given by path.
    EXPECT_EQ(Got().pictureWidth, 512);
    EXPECT_EQ(Got().pictureHeight, 512);
}

// A stand-in chooser program: records its arguments and answers like a chooser would.
std::string WriteChooser(const std::string& dir, const std::string& name, const std::string& answer, int status)
{
    const std::string path = dir + name;
    std::ofstream script(path);
    // Appends each argument to `args.txt` on a line of its own, which shows where one argument
    // ends and the next begins. Folder and answer are put in single quotes so the script's shell
    // leaves them as they are; neither may contain a single quote itself.
    script << "#!/bin/sh\n"
           << "for a in \"$@\"; do echo \"$a\" >> '" << dir << "args.txt'; done\n";
    if (!answer.empty())
        script << "echo '" << answer << "'\n";
    script << "exit " << status << "\n";
    // The script must be closed before it is run: until then its text may still be buffered, and
    // Linux refuses to execute a file that is open for writing.
    script.close();
    chmod(path.c_str(), 0755);
    return path;
}

TEST_F(JavaSideTest, ChooserRunsWithoutShellAndCancelSendsNothing)
{
    platform::FileChooser chooser;
    // A path with shell syntax in it is handed over as it stands.
    const std::string odd = dir.path + "a photo; $(rm -rf x) `b`.png";
    const std::string program = WriteChooser(dir.path, "pick", odd, 0);
    // The script's `echo` ends the path with a newline, which `Run` must strip for this to match.
    // Had a shell interpreted the answer, the `$(...)` and backquoted parts would have been
    // replaced.
    EXPECT_EQ(chooser.Run({program, "--file-selection", "two words"}), odd);
    std::string args(reinterpret_cast<const char*>(ReadBytes(dir.path + "args.txt").data()),
                     ReadBytes(dir.path + "args.txt").size());
    // "two words" arrives as one argument; a command line split by a shell would have given two
    // lines.
    EXPECT_EQ(args, "--file-selection\ntwo words\n");

    // These four all count as nothing chosen and give an empty string: an exit status of 1,
    // success without output, a program that cannot be started and an empty command.
    EXPECT_EQ(chooser.Run({WriteChooser(dir.path, "cancel", "", 1)}), "");
    EXPECT_EQ(chooser.Run({WriteChooser(dir.path, "silent", "", 0)}), "");
    EXPECT_EQ(chooser.Run({dir.path + "no-such-program"}), "");
    EXPECT_EQ(chooser.Run({}), "");
}

TEST_F(JavaSideTest, ChooserFoundOnPathPicksThePhoto)
{
    WritePicture(dir.path + "chosen.png", 30, 20);
    const std::string bin = dir.path + "bin/";
    mkdir(bin.c_str(), 0755);
    WriteChooser(bin, "zenity", dir.path + "chosen.png", 0);
    const char* oldPath = std::getenv("PATH");
    // Copied into a string because `setenv` may invalidate the pointer that `getenv` returned.
    const std::string saved = oldPath != nullptr ? oldPath : "";
    // Replaces the search path instead of extending it, so a chooser installed on the machine
    // cannot be found in place of the script.
    setenv("PATH", bin.c_str(), 1);

    const std::vector<std::string> command = platform::FileChooser::FindCommand();
    ASSERT_FALSE(command.empty());
    // `bin` already ends in a slash, and the expected path has no second one.
    EXPECT_EQ(command[0], bin + "zenity");

    settings.imagePath = "";
    settings.useChooser = true;
    Apply();
    Call("loadImage");
    // The result is kept and asserted after `PATH` is put back, so a timeout does not leave the
    // changed path to later tests. The wait comes first because the chooser must be found while
    // `PATH` still points at the script.
    const bool answered = Got().WaitFor(1, 5000);
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(answered);
    Settle();
    EXPECT_EQ(Got().Names(), (std::vector<std::string>{"didLoadImage"}));
    std::lock_guard<std::mutex> lock(Got().mutex);
    EXPECT_EQ(Got().pictureWidth, 30);
}

TEST(JavaSideHeaders, SizeIsReadWithoutDecoding)
{
    // The bytes stop right after the height, the least that is needed: width 0x012c = 300, height
    // 0x64 = 100.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                0, 0, 0x01, 0x2c, 0, 0, 0, 0x64};
    // SOI, an APP0 segment of 16 bytes, then a baseline frame header: 480 high, 640 wide.
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
    // The segment length of 16 includes its own two bytes, so 14 bytes follow. That puts the frame
    // header at byte 20 and its marker code at byte 21, the byte changed in the variants below.
    jpeg.insert(jpeg.end(), 14, 0);
    // After the marker come the length 0x0011 = 17, 8 bits per sample, then the height 0x01E0 =
    // 480 before the width 0x0280 = 640, the reverse of PNG's order.
    const std::vector<uint8_t> frame = {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80, 0x03};
    jpeg.insert(jpeg.end(), frame.begin(), frame.end());
    std::vector<uint8_t> progressive = jpeg;
    progressive[21] = 0xC2;
    std::vector<uint8_t> huffmanOnly = jpeg;
    huffmanOnly[21] = 0xC4;  // a table segment, not a frame: the frame is missing
    std::vector<uint8_t> zeroWidth = png;
    // These two bytes held 0x01 and 0x2c, the whole non-zero part of the width. A width of zero
    // must be refused although the header is otherwise complete.
    zeroWidth[18] = zeroWidth[19] = 0;

    // The cut files end inside the size fields: 20 bytes of PNG stop after the width, and 27 bytes
    // of JPEG stop after the height. A reader that did not check the remaining length would read
    // past the end.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
        int width, height;
    } const cases[] = {
        {"png", png, true, 300, 100},
        {"png cut short", std::vector<uint8_t>(png.begin(), png.begin() + 20), false, 0, 0},
        {"png of width 0", zeroWidth, false, 0, 0},
        {"jpeg", jpeg, true, 640, 480},
        {"progressive jpeg", progressive, true, 640, 480},
        {"jpeg without frame", huffmanOnly, false, 0, 0},
        {"jpeg cut in the frame", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 27), false, 0, 0},
        {"jpeg start only", {0xFF, 0xD8}, false, 0, 0},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, false, 0, 0},
        {"nothing", {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = 0;
        int h = 0;
        // For the case without bytes `data()` may be null, so the length has to be checked before
        // the first byte is read.
        EXPECT_EQ(SkinPhotoImport::ReadHeaderSize(c.bytes.data(), c.bytes.size(), w, h), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(w, c.width) << c.name;
            EXPECT_EQ(h, c.height) << c.name;
        }
    }
}

// Each colour is averaged with alpha as its weight, while alpha itself is a plain average. Opaque
// red beside clear blue gives red 255 * 255 / 255 = 255 and blue 0, with alpha 127.5 rounded up to
// 128. When all weights are zero the result is all zeros, so that case must avoid dividing by the
// sum.
TEST(JavaSideScale, BoxFilterWeighsColoursByAlpha)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> in;
        int w, h, toW, toH;
        std::vector<uint8_t> out;
    } const cases[] = {
        // A transparent neighbour does not darken the colour; it only thins the alpha.
        {"opaque beside clear", {255, 0, 0, 255, 0, 0, 255, 0}, 2, 1, 1, 1, {255, 0, 0, 128}},
        {"all clear", {10, 20, 30, 0, 40, 50, 60, 0}, 2, 1, 1, 1, {0, 0, 0, 0}},
        {"grey average", {0, 0, 0, 255, 100, 100, 100, 255, 200, 200, 200, 255, 100, 100, 100, 255}, 2, 2, 1, 1,
         {100, 100, 100, 255}},
        {"halves kept apart",
         {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}, 4, 1, 2, 1,
         {255, 0, 0, 255, 0, 255, 0, 255}},
    };
    // Sizes are passed as source width and height, then target width and height. In the 4 x 1 to 2
    // x 1 case each target pixel covers two source pixels, so red and green must not mix.
    for (const Case& c : cases)
        EXPECT_EQ(SkinPhotoImport::Scale(c.in, c.w, c.h, c.toW, c.toH), c.out) << c.name;
}

}  // namespace

namespace {

// The environment belongs to the whole process, so each variable is unset again when its checks
// are done.
TEST(JavaSideSettingsTest, EnvironmentChoosesTheNetworkAndThePicture)
{
    struct Case {
        const char* ads;  // null: unset
        JavaSideSettings::Ads expected;
    } const cases[] = {
        {nullptr, JavaSideSettings::Ads::Offline},
        {"", JavaSideSettings::Ads::Offline},
        {"0", JavaSideSettings::Ads::Offline},
        {"1", JavaSideSettings::Ads::Simulated},
        {"yes", JavaSideSettings::Ads::Simulated},
        {"fail", JavaSideSettings::Ads::SimulatedFailing},
    };
    // Unset, empty and "0" all mean offline, "fail" selects the failing network, and "yes" shows
    // that the simulation does not insist on "1".
    for (const Case& c : cases) {
        if (c.ads == nullptr)
            unsetenv("TAMBERK_SIMULATE_ADS");
        else
            setenv("TAMBERK_SIMULATE_ADS", c.ads, 1);
        // The fallback text avoids streaming a null `const char*` into the failure message for the
        // unset case.
        EXPECT_EQ(JavaSideSettings::FromEnvironment().ads, c.expected) << (c.ads ? c.ads : "unset");
    }
    unsetenv("TAMBERK_SIMULATE_ADS");

    unsetenv("TAMBERK_SKIN_IMAGE");
    EXPECT_EQ(JavaSideSettings::FromEnvironment().imagePath, "");
    setenv("TAMBERK_SKIN_IMAGE", "/tmp/a photo.png", 1);
    // The path is taken literally, with its space kept and no quoting needed.
    EXPECT_EQ(JavaSideSettings::FromEnvironment().imagePath, "/tmp/a photo.png");
    unsetenv("TAMBERK_SKIN_IMAGE");
}

}  // namespace
