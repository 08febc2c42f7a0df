/*
 * Runs the skin editor through a photo's whole life on an offscreen engine: opening, placing,
 * saving, refusing and drawing. A test writes the raw photo into the writable directory,
 * Show(true) takes it in, and the done button or SaveToFile renders it into a target. The PNG is
 * written only in the next engine frame, which then lists the number in the setting and tells the
 * delegate, so checks made before and after Tick see different states. The tests read the editor's
 * own fields and call its event handlers directly, and the fixture shares one setting and one
 * delegate between all editors a test creates.
 */
#include "widgets/CustomSkin.h"

#include "app/data/Setting.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/GameSlider.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/ToastMessageItem.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the reported numbers in order, so an empty list shows that no save was announced and a
// list of one that it was announced once.
struct Owner : CustomSkinDelegate {
    std::vector<int> created;
    void DidCreateSkin(int number) override { created.push_back(number); }
};

// The editor on a real offscreen engine, with a save file and the photo hand-over of the
// Java side played by writing "CustomSkinRaw.png" into the writable directory.
class CustomSkinTest : public testsupport::OffscreenGameTest {
protected:
    void SetUp() override
    {
        OffscreenGameTest::SetUp();
        context->setting = &setting;
        // The counter is static and outlives each test, so it is set back here; otherwise the
        // expected numbers and file names would depend on which tests ran before.
        CustomSkin::NEXT_SKIN_CODE = 1;
        editor = std::make_unique<CustomSkin>(&owner);
    }

    void TearDown() override
    {
        // The editor goes while the engine of the base class still stands, and the context lets go
        // of the setting before the fixture that owns it is destroyed.
        editor.reset();
        context->setting = nullptr;
        OffscreenGameTest::TearDown();
    }

    std::string Writable(std::string const& name) const { return platform::FileSystem::WritablePath() + name; }

    // A w x h photo: opaque orange inside, its corners as transparent as `cornerAlpha`.
    void WritePhoto(int w, int h, uint8_t cornerAlpha = 0)
    {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                // Only the four corner pixels take cornerAlpha, so a transparency check notices
                // them only if it samples the very corners.
                const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
                p[0] = 240;
                p[1] = 120;
                p[2] = 20;
                p[3] = corner ? cornerAlpha : 255;
            }
        }
        platform::Image image;
        // A failed ASSERT leaves this helper but not the calling test, which then goes on without
        // a fresh photo.
        ASSERT_TRUE(image.InitWithRGBA(w, h, rgba.data()));
        ASSERT_TRUE(image.SavePng(Writable("CustomSkinRaw.png")));
    }

    // One game tick of the editor's tweens, then a whole engine frame (which writes saves).
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            GameActionManager::Process();
            engine->RunFrame();
        }
    }

    // Finger 0 at world point p (zoom 1, centre (0, 0), 10 points a unit) in the given state.
    void Touch(b2Vec2 p, int state)
    {
        // As the drag test sends them, state 1 puts the finger down, 0 moves it while it is down
        // and 2 lifts it. The editor is updated directly, without an engine frame.
        PutFinger(p, state);
        editor->Update(context->input);
    }

    // The setting and the owner are declared before the editor that uses them, so they are also
    // destroyed after it.
    Setting setting;
    Owner owner;
    std::unique_ptr<CustomSkin> editor;
};

// Follows one photo from opening to the reloaded save file, with the state checked both before and
// after the frame that writes it.
TEST_F(CustomSkinTest, PlacedPhotoIsSavedRegisteredAndKeptAcrossARestart)
{
    WritePhoto(200, 100);
    editor->Show(true);
    ASSERT_TRUE(editor->IsShown());
    EXPECT_EQ(editor->Number(), 1);
    EXPECT_EQ(CustomSkin::NEXT_SKIN_CODE, 2);
    // WritePhoto leaves the corners at alpha 0 by default, which is what makes this photo count as
    // transparent.
    EXPECT_TRUE(editor->hasTransparency);
    // 200 x 100 pixels open 10 x 5 large at the head point; the zoom makes the larger side 15.
    EXPECT_NEAR(editor->picture->size.x, 10.0f, 1e-4f);
    EXPECT_NEAR(editor->picture->size.y, 5.0f, 1e-4f);
    EXPECT_EQ(editor->picture->position, editor->headPoint);
    // The second argument is the slider's event: 0 is a drag, 1 a release. Zoom 15 on a 200 x 100
    // photo gives a height of 15 * 100 / 200 = 7.5.
    editor->SliderEventHandler(editor->zoomSlider.get(), 0, 15.0f);
    EXPECT_NEAR(editor->picture->size.y, 7.5f, 1e-4f);
    editor->SliderEventHandler(editor->zoomSlider.get(), 1, 5.0f);
    EXPECT_NEAR(editor->picture->size.x, 15.0f, 1e-4f) << "a release does not zoom";
    // Back to the opening size, because the pixel sizes expected below are worked out from 10 x 5
    // units.
    editor->SliderEventHandler(editor->zoomSlider.get(), 0, 10.0f);
    Tick(31);

    // Pressing the button rather than calling SaveToFile also covers the button being disabled
    // while the save is pending.
    editor->ButtonClickEventHandler(editor->doneButton.get());
    EXPECT_TRUE(editor->IsSaving());
    EXPECT_FALSE(editor->doneButton->enabled);
    ASSERT_NE(editor->renderTarget, nullptr);
    // The target has 20 pixels a unit plus 4 for the margin: 10 * 20 + 4 = 204 wide and 5 * 20 + 4
    // = 104 high.
    EXPECT_EQ(editor->renderTarget->pixelWidth, 204);
    EXPECT_EQ(editor->renderTarget->pixelHeight, 104);
    EXPECT_EQ(editor->picture->size.x, 10.0f) << "the picture is put back after rendering";
    EXPECT_TRUE(owner.created.empty()) << "the file is written after the frame";

    Tick();
    EXPECT_FALSE(editor->IsSaving());
    EXPECT_EQ(owner.created, std::vector<int>{1});
    EXPECT_EQ(setting.customSkins, std::vector<int>{1});
    EXPECT_NE(context->imageManager->FindLastImage("CustomSkin1"), nullptr);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(testsupport::ReadPngFile(Writable("CustomSkin1.png"), w, h, rgba));
    ASSERT_EQ(w, 204);
    ASSERT_EQ(h, 104);
    // Rows of four-byte pixels: the middle is pixel (102, 52), at byte (52 * 204 + 102) * 4 =
    // 42840.
    const uint8_t* middle = &rgba[(static_cast<size_t>(h / 2) * w + w / 2) * 4];
    EXPECT_NEAR(middle[0], 240, 3);
    EXPECT_NEAR(middle[1], 120, 3);
    EXPECT_EQ(middle[3], 255);
    // Byte 3 is the alpha of the first pixel, which lies in the margin and not in the photo.
    EXPECT_EQ(rgba[3], 0) << "the margin stays transparent";

    Tick(31);
    EXPECT_FALSE(editor->IsShown()) << "the editor fades out after a save";

    // A second Setting reads the file back, so the number must have reached the disk and not just
    // the object in memory.
    Setting reloaded;
    reloaded.Load("setting.dat");
    EXPECT_EQ(reloaded.customSkins, std::vector<int>{1});
}

// The target stays centred on the head point and grows evenly to both sides until it holds the
// picture. Moved by 3, the 10 unit wide picture reaches 5 + 3 = 8 units to one side, so the width
// is 2 * 8 * 20 + 4 = 324.
TEST_F(CustomSkinTest, RenderTargetFitsThePictureWhereverItLies)
{
    struct Case {
        float dx;
        float angle;
        int width;
        int height;
    };
    // A quarter turn swaps the sides. 1.5708 is slightly more than a right angle, which makes the
    // bounds a tiny fraction of a pixel larger, and that must not add a whole pixel to 104 x 204.
    for (Case const& c : {Case{0.0f, 0.0f, 204, 104}, Case{3.0f, 0.0f, 324, 104}, Case{0.0f, 1.5708f, 104, 204}}) {
        WritePhoto(200, 100);
        // A new editor for each case starts without the offset and angle of the one before. The
        // skin counter is not reset, so the cases take the numbers 1, 2 and 3.
        editor = std::make_unique<CustomSkin>(&owner);
        editor->Show(true);
        ASSERT_TRUE(editor->IsShown());
        editor->picture->position = editor->headPoint + b2Vec2(c.dx, 0.0f);
        editor->SliderEventHandler(editor->rotationSlider.get(), 0, c.angle);
        editor->SaveToFile();
        ASSERT_NE(editor->renderTarget, nullptr);
        EXPECT_EQ(editor->renderTarget->pixelWidth, c.width) << c.dx << " " << c.angle;
        EXPECT_EQ(editor->renderTarget->pixelHeight, c.height) << c.dx << " " << c.angle;
        // Lets the pending save finish before the next case replaces the editor, since a save is
        // dropped together with its editor.
        Tick();
    }
}

TEST_F(CustomSkinTest, DragStartsPastOneUnitAndStaysNearTheHeadPoint)
{
    WritePhoto(64, 64);
    editor->Show(false);
    const b2Vec2 start(-2.0f, 20.0f);  // away from the sliders and buttons
    const b2Vec2 head = editor->headPoint;
    Touch(start, 1);
    Touch(start + b2Vec2(1.0f, 0.0f), 0);
    EXPECT_EQ(editor->picture->position, head) << "exactly one unit is no drag";
    EXPECT_FALSE(editor->isMoving);
    Touch(start + b2Vec2(1.5f, 0.0f), 0);
    EXPECT_TRUE(editor->isMoving);
    EXPECT_EQ(editor->picture->position, head) << "the frame a drag starts moves nothing";
    // The drag counts from where it began, at 1.5, so the finger has moved 9.5 - 1.5 = 8 units;
    // the picture stops at 5 from the head point.
    Touch(start + b2Vec2(9.5f, 0.0f), 0);
    EXPECT_NEAR(editor->picture->position.x - head.x, 5.0f, 1e-4f);
    EXPECT_NEAR(editor->picture->position.y, head.y, 1e-4f);
    EXPECT_EQ(context->input->fingers[0].state, 0) << "nothing behind the editor sees the touch";
    Touch(start, 2);
    EXPECT_FALSE(editor->isPressed);
}

// Each refusal must leave no picture, keep the counter at 1 and show the toast that fits its
// cause.
TEST_F(CustomSkinTest, UnusablePhotosLeaveTheEditorClosedWithoutTakingANumberAndSayWhy)
{
    struct Case {
        char const* what;
        std::vector<uint8_t> bytes;  // empty: no file at all
        int width;                   // above 0: a real picture of this width
        char const* told;
    };
    std::vector<Case> cases = {
        {"missing", {}, 0, CustomSkin::kMissingPhotoText},
        {"not a picture", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, 0, CustomSkin::kUnreadablePhotoText},
        {"a cut-off PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0}, 0,
         CustomSkin::kUnreadablePhotoText},
        {"wider than any texture", {}, CustomSkin::kMaxPhotoSide + 1, CustomSkin::kLargePhotoText},
    };
    ToastMessage toasts;
    // The global toast pointer is lent to a local object for the loop and put back afterwards,
    // because that object ends with this test.
    ToastMessage* const savedToasts = TOAST_MESSAGE;
    TOAST_MESSAGE = &toasts;
    for (Case const& c : cases) {
        // Removes the photo of the case before, so that "missing" really finds no file and no case
        // can open an older picture.
        platform::FileSystem::Remove(Writable("CustomSkinRaw.png"));
        if (c.width > 0) {
            // Two rows are enough to pass the limit on one side while the picture itself stays
            // small.
            WritePhoto(c.width, 2);
        } else if (!c.bytes.empty()) {
            ASSERT_TRUE(testsupport::WriteBytes(Writable("CustomSkinRaw.png"), c.bytes));
        }
        editor->Show(true);
        EXPECT_FALSE(editor->IsShown()) << c.what;
        EXPECT_EQ(editor->picture, nullptr) << c.what;
        EXPECT_EQ(CustomSkin::NEXT_SKIN_CODE, 1) << c.what;
        ASSERT_FALSE(toasts.items.empty()) << c.what;
        EXPECT_EQ(toasts.items.back()->text, c.told) << c.what;
    }
    TOAST_MESSAGE = savedToasts;
    // A usable photo after them opens with nothing to say.
    toasts.HideAll();
    WritePhoto(50, 50);
    editor->Show(true);
    EXPECT_TRUE(editor->IsShown());
    // The global toast pointer is already back at its old value, so success is read from the
    // editor's own refusal instead of from a toast.
    EXPECT_EQ(editor->refusal, nullptr);
}

TEST_F(CustomSkinTest, TransparencyIsSampledOnAFiveByFiveGrid)
{
    struct Case {
        uint8_t cornerAlpha;
        bool transparent;
    };
    // The limit lies between 127 and 128: a sampled alpha below 128 makes the photo transparent,
    // 128 and above leave it opaque.
    for (Case const& c : {Case{127, true}, Case{128, false}, Case{255, false}}) {
        WritePhoto(40, 20, c.cornerAlpha);
        GameImage image(Writable("CustomSkinRaw.png").c_str(), "photo", false, true);
        EXPECT_EQ(CustomSkin::IsAlphaImage(&image), c.transparent) << int(c.cornerAlpha);
        // Three bytes a pixel cannot be read for alpha: opaque.
        image.pixelBytes = image.pixelWidth * image.pixelHeight * 3;
        EXPECT_FALSE(CustomSkin::IsAlphaImage(&image));
    }
}

TEST_F(CustomSkinTest, NumbersAreTakenPerOpenedPhotoAndKeptWithThePendingSave)
{
    WritePhoto(50, 50);
    editor->Show(true);
    Tick(31);
    // Opening again takes a new number although the photo file is the same, and closing without a
    // save does not give it back. Numbers 1 and 2 are therefore used up and the saved list holds
    // only 3.
    editor->Show(true);
    EXPECT_EQ(editor->Number(), 2);
    editor->ButtonClickEventHandler(editor->closeButton.get());
    Tick(31);
    EXPECT_FALSE(editor->IsShown());
    EXPECT_TRUE(setting.customSkins.empty());

    editor->Show(true);
    EXPECT_EQ(editor->Number(), 3);
    editor->SaveToFile();
    // A late photo while the picture is written does not rename what is being saved.
    WritePhoto(80, 40);
    // With a save pending, Show neither takes a number nor moves the counter, so file, setting and
    // delegate all agree on 3.
    editor->Show(true);
    EXPECT_EQ(editor->Number(), 3);
    EXPECT_EQ(CustomSkin::NEXT_SKIN_CODE, 4);
    Tick();
    EXPECT_EQ(setting.customSkins, std::vector<int>{3});
    EXPECT_TRUE(platform::FileSystem::Exists(Writable("CustomSkin3.png")));
    EXPECT_EQ(owner.created, std::vector<int>{3});
}

TEST_F(CustomSkinTest, FailedWriteKeepsTheEditorOpenAndAStaleFileIsNotTakenForSuccess)
{
    WritePhoto(50, 50);
    editor->Show(true);
    Tick(31);
    // A folder that cannot be removed where the file must go makes the write fail.
    ASSERT_TRUE(platform::FileSystem::MakeDirectories(Writable("CustomSkin1.png")));
    // The file inside is what keeps the folder from being cleared away before the write.
    ASSERT_TRUE(testsupport::WriteBytes(Writable("CustomSkin1.png/inside"), {1}));
    editor->SaveToFile();
    Tick();
    EXPECT_TRUE(editor->IsShown());
    EXPECT_FALSE(editor->IsSaving());
    // The button works again after a failure, so the user can retry; the retry below keeps number
    // 1.
    EXPECT_TRUE(editor->doneButton->enabled);
    EXPECT_TRUE(setting.customSkins.empty());
    EXPECT_TRUE(owner.created.empty());

    // An earlier run left a file of this name: it must not pass for this save.
    std::filesystem::remove_all(Writable("CustomSkin1.png"));
    // Three bytes are no PNG, so reading the picture back proves that the file was written anew
    // rather than merely found there.
    ASSERT_TRUE(testsupport::WriteBytes(Writable("CustomSkin1.png"), {1, 2, 3}));
    editor->SaveToFile();
    Tick();
    EXPECT_EQ(setting.customSkins, std::vector<int>{1});
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(testsupport::ReadPngFile(Writable("CustomSkin1.png"), w, h, rgba)) << "the stale file was replaced";
}

TEST_F(CustomSkinTest, EditorOrProgramGoneWithASavePending)
{
    WritePhoto(50, 50);
    editor->Show(true);
    editor->SaveToFile();
    // The editor goes before the frame that would write its file; that frame must neither write
    // nor register anything.
    editor.reset();
    Tick();
    EXPECT_FALSE(platform::FileSystem::Exists(Writable("CustomSkin1.png")));
    EXPECT_TRUE(setting.customSkins.empty());

    // The program ends first: the engine drops the queued save, the editor goes after it.
    editor = std::make_unique<CustomSkin>(&owner);
    editor->Show(true);
    editor->SaveToFile();
    // The reverse order of the usual teardown: the editor's destructor has to cope with an engine
    // that is already gone.
    engine.reset();
    editor.reset();
    EXPECT_TRUE(owner.created.empty());
}

TEST_F(CustomSkinTest, ShownEditorDrawsBackdropFrameModelPhotoAndControls)
{
    WritePhoto(120, 120, 255);  // opaque: the tip shows
    editor->Show(true);
    Tick(31);
    // At half zoom the 400 x 300 shot spans 80 x 60 units, so the whole layout fits in.
    context->camera->zoom = 0.5f;  // the editor is laid out for a 60 x 60 view
    platform::Image shot;
    ASSERT_TRUE(Shoot("custom_skin.png", shot, [&](GameGraphic* g) { editor->Draw(g); },
                      GameColor(0.55f, 0.75f, 0.95f, 1.0f)));
    context->camera->zoom = 1.0f;
    testsupport::KeepShot(dir.Path(), "custom_skin.png");
    // At zoom 0.5 a world unit is 5 pixels from the centre of the 400 x 300 shot.
    auto at = [&](b2Vec2 p) {
        // World y points up and image rows run down, hence the minus. The point (-35, 0) lands on
        // pixel (-175 + 200, 150) = (25, 150).
        const int px = static_cast<int>(p.x * 5.0f + kWidth / 2.0f);
        const int py = static_cast<int>(kHeight / 2.0f - p.y * 5.0f);
        return shot.Data() + (static_cast<size_t>(py) * shot.Width() + px) * 4;
    };
    const uint8_t* photo = at(editor->headPoint);
    EXPECT_GT(photo[0], 200);
    EXPECT_LT(photo[2], 80) << "the orange photo over the head point";
    const uint8_t* done = at(editor->doneButton->sprite->position + b2Vec2(3.0f, 0.0f));
    EXPECT_GT(done[1], done[0] + 40) << "the done button is green";
    const uint8_t* close = at(editor->closeButton->sprite->position + b2Vec2(3.0f, 0.0f));
    EXPECT_GT(close[0], close[1] + 40) << "the close button is red";
    const uint8_t* outside = at(b2Vec2(-35.0f, 0.0f));
    // The sky is (140, 191, 242): the tiled backdrop hides it.
    EXPECT_GT(std::abs(outside[0] - 140) + std::abs(outside[1] - 191), 40) << "the backdrop covers the sky";
}

}  // namespace
