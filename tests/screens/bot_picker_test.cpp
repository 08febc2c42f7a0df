// The custom-bot roster: its layout, the on/off switches saved by Done, faces added from a
// photo through the skin editor, photo bots removed with their file, the limit of eight, the
// faces the modes dress their bots with, a damaged save, and the custom-bots gem bringing the
// picker in and out on the main screen. The roster tests run on a real offscreen engine of the
// phone's proportions (114 x 64 world units, 10 pixels a unit), so that the editor can write
// its picture; set TAMBERK_TEST_SHOTS to a folder to keep the picture of the open picker.

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/NativeUtils.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/ToastMessageItem.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "platform/RenderTexture.h"
#include "platform/audio/AudioEngine.h"
#include "platform/java/DesktopJavaSide.h"
#include "screens/bots/BotPicker.h"
#include "tests/screens/menu_screen.h"
#include "screens/wallets/GemItem.h"
#include "screens/wallets/GemMenu.h"
#include "tests/support/OffscreenEngine.h"
#include "tests/support/OffscreenGameTest.h"
#include "tests/support/SavedScreenGlobals.h"
#include "tests/support/TestFiles.h"
#include "widgets/BotFace.h"
#include "widgets/BotPickerItem.h"
#include "widgets/CustomSkin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1140;
constexpr int kHeight = 640;
const b2Vec2 kDone(0.0f, -12.0f);

struct Owner : BotPickerDelegate {
    int done = 0;
    void DonePickingBots() override { ++done; }
};

// Another screen that asks the photo picker for a picture of its own.
struct OtherPhotoTaker : NotificationDelegate {
    int photos = 0;
    void NotificationCallback(int, void*) override { ++photos; }
};

bool SameBots(std::vector<CustomBot> const& a, std::vector<CustomBot> const& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].skinType != b[i].skinType || a[i].skinNumber != b[i].skinNumber || a[i].flag != b[i].flag)
            return false;
    return true;
}

std::string Describe(std::vector<CustomBot> const& bots)
{
    std::string s;
    for (CustomBot const& b : bots)
        s += "(" + std::to_string(b.skinType) + "," + std::to_string(b.skinNumber) + "," + (b.flag ? "on" : "off") +
             ")";
    return s;
}

class BotPickerTest : public testsupport::OffscreenContextTest {
protected:
    void SetUp() override
    {
        StartGame(kWidth, kHeight, kWidth * 0.1f, kHeight * 0.1f);
        if (HasFatalFailure())
            return;
        context->setting = &setting;
        setting.customBots = {{SKIN_TYPE_DEFAULT, 0, true}};
        CustomSkin::NEXT_SKIN_CODE = 1;
        // The Java side hands over the test's photo at once, without asking.
        NativeUtils::RegisterCallback(context->notification);
        platform::JavaSideSettings java;
        java.useChooser = false;
        java.imagePath = dir.Path() + "photo.png";
        Side().Reset(java);
    }
    void TearDown() override
    {
        picker.reset();
        Side().WaitIdle(5000);
        NativeUtils::RegisterCallback(nullptr);
        Side().Reset(platform::JavaSideSettings());
        context->setting = nullptr;
        StopGame();
    }

    static platform::DesktopJavaSide& Side() { return platform::DesktopJavaSide::Instance(); }
    std::string Writable(std::string const& name) const { return platform::FileSystem::WritablePath() + name; }

    // The picker over the save data as it stands, open at rest.
    void Open()
    {
        picker = std::make_unique<BotPicker>(&owner);
        picker->Slide(b2Vec2(0.0f, 0.0f), false);
    }

    // A square picture of one colour with a see-through corner, as the editor writes them.
    void WritePicture(std::string const& path, int side, uint8_t r, uint8_t g, uint8_t b)
    {
        std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
                const int dx = x - side / 2;
                const int dy = y - side / 2;
                const bool inside = dx * dx + dy * dy < side * side / 4;
                p[0] = r;
                p[1] = g;
                p[2] = b;
                p[3] = inside ? 255 : 0;
            }
        }
        platform::Image image;
        ASSERT_TRUE(image.InitWithRGBA(side, side, rgba.data()));
        ASSERT_TRUE(image.SavePng(path));
    }
    // A saved custom skin N, its file written and its picture loaded as at start-up.
    void AddSavedSkin(int number, uint8_t r, uint8_t g, uint8_t b, int side = 200)
    {
        const std::string name = "CustomSkin" + std::to_string(number);
        WritePicture(Writable(name + ".png"), side, r, g, b);
        context->imageManager->LoadExImage(name.c_str());
        setting.customSkins.push_back(number);
    }

    // One game tick: the Java side's answers, the picker, its tweens, then an engine frame
    // (which writes the editor's picture).
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            context->notification->FlushNativeCallback();
            if (picker)
                picker->Update(context->input);
            GameActionManager::Process();
            engine->RunFrame();
        }
    }
    // Finger 0 at menu-view point p in `state`, then one update of the picker.
    void Touch(b2Vec2 p, int state)
    {
        PutFinger(p, state);
        picker->Update(context->input);
    }
    void Tap(b2Vec2 p)
    {
        Touch(p, 1);
        Touch(p, 2);
    }
    // Waits for the Java side's photo and lets the picker hear of it.
    void DeliverPhoto()
    {
        ASSERT_TRUE(Side().WaitIdle(5000));
        context->notification->FlushNativeCallback();
    }
    int LoadImageCalls() const
    {
        int n = 0;
        for (std::string const& c : Side().Calls())
            n += c == "loadImage" ? 1 : 0;
        return n;
    }
    Setting SavedFile() const
    {
        Setting s;
        s.Load("setting.dat");
        return s;
    }
    // The open picker drawn over the battle's colour, kept as `name` (and in TAMBERK_TEST_SHOTS)
    // and read back.
    void Shoot(char const* name, platform::Image& shot)
    {
        GameCustomImage target(kWidth, kHeight);
        ASSERT_NE(target.renderTarget, nullptr);
        GameGraphic* graphic = context->graphic;
        context->camera->ResetCamera();
        graphic->BeginFrame();
        graphic->ResetColors();
        graphic->PushTarget(&target, GameColor(0.32f, 0.42f, 0.55f, 1.0f));
        picker->Draw(graphic);
        graphic->PopTarget();
        ASSERT_TRUE(target.renderTarget->SaveToFile(name));
        testsupport::KeepShot(dir.Path(), name);
        ASSERT_TRUE(shot.DecodeFile(dir.Path() + name));
    }
    static const uint8_t* Pixel(platform::Image const& shot, b2Vec2 p)
    {
        const int px = static_cast<int>(p.x * 10.0f + kWidth * 0.5f);
        const int py = static_cast<int>(kHeight * 0.5f - p.y * 10.0f);
        return shot.Data() + (static_cast<size_t>(py) * shot.Width() + px) * 4;
    }

    b2Vec2 FacePosition(size_t i) const { return picker->items[i]->picture->position; }
    b2Vec2 ClosePosition(size_t i) const { return picker->items[i]->closeButton->sprite->position; }

    Setting setting;
    Owner owner;
    std::unique_ptr<BotPicker> picker;
};

TEST_F(BotPickerTest, SlotsAreTenWideWithGapsOfOneAroundTheCentre)
{
    struct Case {
        int bots;
        float firstX;  // the first item's centre
        bool addShown;
        float addX;
    };
    const Case cases[] = {
        {0, 0.0f, true, 0.0f},
        {1, -5.5f, true, 5.5f},
        {3, -16.5f, true, 16.5f},
        {8, -38.5f, false, 0.0f},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.bots);
        setting.customBots.assign(static_cast<size_t>(c.bots), CustomBot{SKIN_TYPE_DEFAULT, 0, true});
        Open();
        ASSERT_EQ(picker->items.size(), static_cast<size_t>(c.bots));
        for (size_t i = 0; i < picker->items.size(); ++i) {
            BotPickerItem* item = picker->items[i];
            const float x = c.firstX + 11.0f * static_cast<float>(i);
            EXPECT_NEAR(item->picture->position.x, x, 1e-4f);
            EXPECT_NEAR(item->picture->position.y, 2.0f, 1e-4f);
            EXPECT_EQ(item->selectButton->sprite->position, item->picture->position);
            // The cat at half its 20-unit picture, 10 across; the check mark (4 x 4) hangs off
            // its upper left corner and the close button (5 x 5) off its lower left one, a
            // quarter of each over the face.
            GameImage* face = item->picture->CurrentImage();
            ASSERT_NE(face, nullptr);
            EXPECT_NEAR(item->picture->size.x, 0.5f * face->worldSize.x, 1e-4f);
            ASSERT_NEAR(item->picture->size.x, 10.0f, 1e-4f);
            EXPECT_NEAR(item->checkMark->position.x, x - 6.0f, 1e-4f);
            EXPECT_NEAR(item->checkMark->position.y, 8.0f, 1e-4f);
            EXPECT_NEAR(item->checkMark->size.x, 4.0f, 1e-4f);
            EXPECT_NEAR(ClosePosition(i).x, x - 6.25f, 1e-4f);
            EXPECT_NEAR(ClosePosition(i).y, -4.25f, 1e-4f);
        }
        if (c.addShown) {
            EXPECT_NEAR(picker->addButton->sprite->position.x, c.addX, 1e-4f);
        }
        EXPECT_EQ(picker->doneButton->sprite->position, kDone);
    }
}

TEST_F(BotPickerTest, SwitchesReachTheSaveOnlyWithDone)
{
    setting.customBots = {{SKIN_TYPE_DEFAULT, 0, true}, {SKIN_TYPE_DEFAULT, 0, false}};
    Open();
    Tap(FacePosition(0));
    Tap(FacePosition(1));
    EXPECT_FALSE(picker->items[0]->selected);
    EXPECT_TRUE(picker->items[1]->selected);
    EXPECT_TRUE(setting.customBots[0].flag) << "not before Done";
    EXPECT_FALSE(platform::FileSystem::Exists(Writable("setting.dat")));
    EXPECT_EQ(owner.done, 0);

    Tap(kDone);
    EXPECT_EQ(owner.done, 1);
    const std::vector<CustomBot> expected = {{SKIN_TYPE_DEFAULT, 0, false}, {SKIN_TYPE_DEFAULT, 0, true}};
    EXPECT_TRUE(SameBots(setting.customBots, expected)) << Describe(setting.customBots);
    EXPECT_TRUE(SameBots(SavedFile().customBots, expected)) << Describe(SavedFile().customBots);
}

TEST_F(BotPickerTest, APhotoBecomesABotSwitchedOnAndSavedAtOnce)
{
    WritePicture(dir.Path() + "photo.png", 120, 240, 120, 20);
    Open();
    // A second press before the photo arrives registers no second observer, and the photo
    // reaches the picker even though another screen observed the photo picker in between.
    OtherPhotoTaker other;
    Tap(picker->addButton->sprite->position);
    context->notification->AddObserver(&other, NATIVE_DID_LOAD_IMAGE);
    Tap(picker->addButton->sprite->position);
    DeliverPhoto();
    EXPECT_EQ(LoadImageCalls(), 2);
    EXPECT_EQ(other.photos, 0);
    ASSERT_TRUE(picker->editor->IsShown()) << "the photo opens the editor";
    EXPECT_FALSE(picker->editor->dimBackground) << "over the picker, without the backdrop";
    context->notification->RemoveObserver(picker.get(), NATIVE_DID_LOAD_IMAGE);
    context->notification->PostNotification(NATIVE_DID_LOAD_IMAGE, nullptr);
    EXPECT_EQ(other.photos, 1) << "the picker was registered once";
    context->notification->AddObserver(picker.get(), NATIVE_DID_LOAD_IMAGE);

    // The roster fades while the editor opens, and the open editor takes every touch.
    Tick(15);
    EXPECT_GT(picker->editor->backdrop->opacity, 0.3f);
    Tick(16);
    Tap(kDone);
    EXPECT_EQ(owner.done, 0);
    picker->editor->ButtonClickEventHandler(picker->editor->doneButton.get());
    Tick();

    const int number = picker->editor->Number();
    ASSERT_EQ(picker->items.size(), 2u);
    EXPECT_EQ(picker->items[1]->skinType, SKIN_TYPE_CUSTOM);
    EXPECT_EQ(picker->items[1]->skinNumber, number);
    EXPECT_TRUE(picker->items[1]->selected);
    EXPECT_NEAR(FacePosition(1).x, 0.0f, 1e-4f) << "the second of three slots";
    const std::vector<CustomBot> expected = {{SKIN_TYPE_DEFAULT, 0, true}, {SKIN_TYPE_CUSTOM, number, true}};
    EXPECT_TRUE(SameBots(SavedFile().customBots, expected)) << "saved before Done";
    EXPECT_EQ(SavedFile().customSkins, std::vector<int>{number});
    EXPECT_TRUE(platform::FileSystem::Exists(Writable("CustomSkin" + std::to_string(number) + ".png")));
    context->notification->RemoveAllObservers(&other);
}

TEST_F(BotPickerTest, APhotoThatCannotBeUsedIsToldAndMakesNoBot)
{
    ToastMessage toasts;
    ToastMessage* const savedToasts = TOAST_MESSAGE;
    TOAST_MESSAGE = &toasts;
    // Not a picture at all: the importer refuses it.
    ASSERT_TRUE(testsupport::WriteBytes(dir.Path() + "photo.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}));
    Open();
    Tap(picker->addButton->sprite->position);
    DeliverPhoto();
    EXPECT_FALSE(picker->editor->IsShown());
    EXPECT_EQ(picker->items.size(), 1u);
    ASSERT_EQ(toasts.items.size(), 1u) << "the plus button says why nothing opens";
    EXPECT_STREQ(toasts.items[0]->text.c_str(), CustomSkin::kMissingPhotoText);
    TOAST_MESSAGE = savedToasts;
}

TEST_F(BotPickerTest, RemovingAPhotoBotDeletesItsFileAndItsEntriesOnly)
{
    AddSavedSkin(3, 40, 160, 240);
    AddSavedSkin(5, 240, 60, 60);
    setting.customBots = {{SKIN_TYPE_DEFAULT, 0, true}, {SKIN_TYPE_CUSTOM, 3, false}, {SKIN_TYPE_CUSTOM, 5, true}};
    Open();
    // The built-in face has no close button: a tap where it would be does nothing.
    Tap(ClosePosition(0));
    ASSERT_EQ(picker->items.size(), 3u);
    Tap(FacePosition(0));
    EXPECT_FALSE(picker->items[0]->selected);

    // The close button of a photo bot removes it.
    Tap(ClosePosition(1));
    ASSERT_EQ(picker->items.size(), 2u);
    EXPECT_EQ(picker->items[1]->skinNumber, 5);
    EXPECT_NEAR(FacePosition(0).x, -11.0f, 1e-4f) << "laid out again";
    EXPECT_FALSE(platform::FileSystem::Exists(Writable("CustomSkin3.png")));
    EXPECT_TRUE(platform::FileSystem::Exists(Writable("CustomSkin5.png")));
    const Setting saved = SavedFile();
    EXPECT_EQ(saved.customSkins, std::vector<int>{5});
    // Only its own entry: the cat switched off beforehand is still on in the save.
    EXPECT_TRUE(SameBots(saved.customBots, {{SKIN_TYPE_DEFAULT, 0, true}, {SKIN_TYPE_CUSTOM, 5, true}}))
        << Describe(saved.customBots);
    EXPECT_EQ(owner.done, 0);

    // A photo bot whose file is already gone still leaves the lists.
    platform::FileSystem::Remove(Writable("CustomSkin5.png"));
    Tap(ClosePosition(1));
    ASSERT_EQ(picker->items.size(), 1u);
    EXPECT_TRUE(SavedFile().customSkins.empty());
    EXPECT_TRUE(SameBots(SavedFile().customBots, {{SKIN_TYPE_DEFAULT, 0, true}}));
}

TEST_F(BotPickerTest, TheRosterHoldsEightBots)
{
    WritePicture(dir.Path() + "photo.png", 120, 60, 200, 90);
    setting.customBots.assign(7, CustomBot{SKIN_TYPE_DEFAULT, 0, true});
    Open();
    Tap(picker->addButton->sprite->position);
    DeliverPhoto();
    ASSERT_TRUE(picker->editor->IsShown());
    Tick(31);
    picker->editor->ButtonClickEventHandler(picker->editor->doneButton.get());
    Tick(32);
    ASSERT_EQ(picker->items.size(), 8u);
    ASSERT_FALSE(picker->editor->IsShown());

    // Full: the add button is neither polled nor drawn, a late photo opens no editor and a
    // face made anyway makes no ninth bot.
    const int calls = LoadImageCalls();
    const b2Vec2 ninthSlot(5.0f - 87.0f / 2.0f + 11.0f * 8.0f, 2.0f);
    Tap(ninthSlot);
    EXPECT_EQ(LoadImageCalls(), calls);
    platform::Image shot;
    Shoot("bot_picker_full.png", shot);
    EXPECT_LT(Pixel(shot, ninthSlot)[2], 180) << "the battle's colour, no add button";
    context->notification->AddObserver(picker.get(), NATIVE_DID_LOAD_IMAGE);
    context->notification->PostNotification(NATIVE_DID_LOAD_IMAGE, nullptr);
    EXPECT_FALSE(picker->editor->IsShown());
    picker->DidCreateSkin(40);
    EXPECT_EQ(picker->items.size(), 8u);
    EXPECT_EQ(setting.customBots.size(), 8u);

    // Removing one brings the add button back, in the slot after the last bot.
    Tap(ClosePosition(7));
    ASSERT_EQ(picker->items.size(), 7u);
    EXPECT_NEAR(picker->addButton->sprite->position.x, 5.0f - 87.0f / 2.0f + 11.0f * 7.0f, 1e-4f);
    Shoot("bot_picker_room.png", shot);
    EXPECT_GT(Pixel(shot, picker->addButton->sprite->position)[2], 230) << "the add button is back";
    Tap(picker->addButton->sprite->position);
    EXPECT_EQ(LoadImageCalls(), calls + 1);
}

TEST_F(BotPickerTest, FacesForTheModesBots)
{
    AddSavedSkin(7, 40, 160, 240);
    GameImageManager* images = context->imageManager;
    struct Case {
        int type;
        int number;
        GameImage* image;  // null: no face
    };
    const Case cases[] = {
        {SKIN_TYPE_DEFAULT, 0, images->FindImage("game_images/skin/stick/meme/mycat")},
        {SKIN_TYPE_DEFAULT, 9, images->FindImage("game_images/skin/stick/meme/mycat")},
        {SKIN_TYPE_CUSTOM, 7, images->FindLastImage("CustomSkin7")},
        // A photo that is not loaded: the default picture, never null.
        {SKIN_TYPE_CUSTOM, 8, images->FindImage("CustomSkin8")},
        {3, 0, nullptr},
        {26, 0, nullptr},
        {-1, 0, nullptr},
    };
    ASSERT_NE(cases[2].image, cases[3].image);
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.number));
        std::unique_ptr<GameSprite> face = BotFace::GetSkin(static_cast<SkinType>(c.type), c.number);
        if (c.image == nullptr) {
            EXPECT_EQ(face.get(), nullptr);
            continue;
        }
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->CurrentImage(), c.image);
        EXPECT_EQ(face->size, c.image->worldSize);
    }
}

TEST_F(BotPickerTest, ADamagedRosterIsCutToEightAndEveryEntryStaysHarmless)
{
    setting.customBots = {{99, 4, true},  {-4, -4, false},          {SKIN_TYPE_CUSTOM, -7, true},
                          {SKIN_TYPE_CUSTOM, 2147483647, true},    {SKIN_TYPE_DEFAULT, 0, true},
                          {SKIN_TYPE_CUSTOM, 12, true},            {SKIN_TYPE_CUSTOM, 12, false}};
    for (int i = 0; i < 200; ++i)
        setting.customBots.push_back({SKIN_TYPE_CUSTOM, i, true});
    Open();
    ASSERT_EQ(picker->items.size(), 8u);
    EXPECT_EQ(setting.customBots.size(), 8u);
    // A face without a picture is blank and cannot be removed; a photo without one shows the
    // default picture.
    EXPECT_EQ(picker->items[0]->picture->CurrentImage(), context->imageManager->FindImage("framework_images/blank"));
    EXPECT_NE(picker->items[2]->picture->CurrentImage(), nullptr);
    // Each photo's close button in turn (the roster is laid out again after every removal),
    // then a tap on every face that is left.
    const std::vector<BotPickerItem*> all = picker->items;
    for (BotPickerItem* item : all)
        if (item->IsPhoto())
            Tap(item->closeButton->sprite->position);
    ASSERT_EQ(picker->items.size(), 3u) << "the photo bots are removed";
    for (size_t i = 0; i < picker->items.size(); ++i)
        Tap(FacePosition(i));
    EXPECT_TRUE(SameBots(setting.customBots, {{99, 4, true}, {-4, -4, false}, {SKIN_TYPE_DEFAULT, 0, true}}))
        << "both twins of a duplicated photo left: " << Describe(setting.customBots);
    // Drawing and Done go on over what is left.
    picker->Draw(context->graphic);
    Tap(kDone);
    EXPECT_EQ(owner.done, 1);
    EXPECT_TRUE(SameBots(SavedFile().customBots, {{99, 4, false}, {-4, -4, true}, {SKIN_TYPE_DEFAULT, 0, false}}))
        << Describe(SavedFile().customBots);
}

TEST_F(BotPickerTest, Screenshot)
{
    AddSavedSkin(3, 40, 160, 240);
    AddSavedSkin(5, 240, 90, 60);
    setting.customBots = {{SKIN_TYPE_DEFAULT, 0, true}, {SKIN_TYPE_CUSTOM, 3, true}, {SKIN_TYPE_CUSTOM, 5, false}};
    Open();
    platform::Image shot;
    Shoot("bot_picker.png", shot);
    auto pixel = [&](b2Vec2 p) { return Pixel(shot, p); };
    // The blue photo in its own colours, the switched-off red one darkened, the check mark
    // green, the done button green.
    const uint8_t* blue = pixel(FacePosition(1));
    EXPECT_GT(blue[2], 200);
    EXPECT_LT(blue[0], 80);
    const uint8_t* dim = pixel(FacePosition(2));
    EXPECT_LT(dim[0], 140);
    EXPECT_GT(dim[0], dim[2]);
    const uint8_t* check = pixel(picker->items[0]->checkMark->position + b2Vec2(0.0f, 1.3f));
    EXPECT_GT(check[1], 200);
    EXPECT_LT(check[0], 80);
    const uint8_t* done = pixel(kDone + b2Vec2(-3.0f, 3.0f));
    EXPECT_GT(done[1], 150);
    EXPECT_LT(done[0], 100);
}

// A photo face is as large as it was placed in the skin editor: small, as first shown, or
// zoomed in and dragged aside. Its close button hangs off its lower left corner at every size
// and leaves the face itself in view.
TEST_F(BotPickerTest, ThePhotoCloseButtonLeavesTheFaceInViewAtEverySize)
{
    for (int side : {100, 200, 300}) {
        SCOPED_TRACE(side);
        setting.customSkins.clear();
        AddSavedSkin(4, 40, 160, 240, side);
        setting.customBots = {{SKIN_TYPE_CUSTOM, 4, true}};
        Open();
        const b2Vec2 centre = FacePosition(0);
        const float half = 0.25f * static_cast<float>(side) * 0.1f;
        ASSERT_NEAR(picker->items[0]->picture->size.x, 2.0f * half, 1e-4f);
        platform::Image shot;
        const std::string name = "bot_picker_photo_" + std::to_string(side) + ".png";
        Shoot(name.c_str(), shot);
        // The face's own colour at its centre and half way to each corner.
        for (b2Vec2 towards : {b2Vec2(0.0f, 0.0f), b2Vec2(-1.0f, -1.0f), b2Vec2(-1.0f, 1.0f), b2Vec2(1.0f, -1.0f),
                               b2Vec2(1.0f, 1.0f)}) {
            const uint8_t* p = Pixel(shot, centre + 0.5f * half * towards);
            EXPECT_GT(p[2], 200) << towards.x << "," << towards.y;
            EXPECT_LT(p[0], 80) << towards.x << "," << towards.y;
        }
        // The close button is drawn, red, beyond the corner.
        const b2Vec2 close = ClosePosition(0);
        EXPECT_LT(close.x, centre.x - half);
        EXPECT_LT(close.y, centre.y - half);
        const uint8_t* red = Pixel(shot, close + b2Vec2(0.0f, 1.4f));
        EXPECT_GT(red[0], red[2] + 60);
        // Where it reaches over the face it is still the one a tap finds.
        Tap(centre + b2Vec2(-half + 0.5f, -half + 0.5f));
        EXPECT_TRUE(picker->items.empty());
        picker.reset();
    }
}

// The custom-bots gem on the main screen: the gem menu goes down, the picker comes down, and
// its Done uses the gem and lets the fight go on.
class BotPickerScreen : public menu_screen_test::MenuScreenScene {};

TEST_F(BotPickerScreen, TheCustomBotsGemPicksBotsBeforeItIsUsed)
{
    StartScreen(platform::JavaSideSettings::Ads::Offline, false);
    modes->gems = {{GEM_CUSTOM, 0}};
    screen->SwitchGame(PROCESS_WAVES);
    AdsFrame();
    GemMenu* gems = screen->GetGemMenu();
    BotPicker* picker = screen->GetBotPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->visible);
    screen->GemMenuAction();
    AdsFrames(31);
    TapAt(gems->shown[0]->frame->position);

    EXPECT_TRUE(modes->log.gemsUsed.empty()) << "not before the bots are picked";
    EXPECT_NE(gems->slideTween, 0);
    EXPECT_TRUE(picker->visible);
    EXPECT_NEAR(picker->opacity, 1.0f, 1e-6f);
    EXPECT_LT(picker->slideOffset.y, -WORLD_HEIGHT * 0.5f) << "coming down from above";
    AdsFrames(31);
    EXPECT_FALSE(gems->visible) << "gone down out of view";
    EXPECT_NEAR(picker->slideOffset.y, 0.0f, 1e-4f);
    EXPECT_TRUE(context->paused);

    TapAt(picker->items[0]->picture->position);
    EXPECT_FALSE(picker->items[0]->selected);
    TapAt(kDone);
    EXPECT_EQ(modes->log.gemsUsed, std::vector<int>{GEM_CUSTOM});
    EXPECT_FALSE(SavedFile().customBots.at(0).flag) << "the roster is saved first";
    EXPECT_NE(picker->fadeTweenId, 0);
    EXPECT_FALSE(gems->visible);
    EXPECT_EQ(gems->slideOffset, b2Vec2(0.0f, 0.0f)) << "back in place for its next opening";
    AdsFrames(31);
    EXPECT_FALSE(picker->visible) << "faded out";
    EXPECT_EQ(picker->fadeTweenId, 0);
    AdsFrames(31);
    EXPECT_FALSE(context->paused) << "the fight goes on a second after Done";

    // The gem menu opens as before.
    screen->GemMenuAction();
    AdsFrames(31);
    EXPECT_TRUE(gems->visible);
    EXPECT_EQ(gems->slideOffset, b2Vec2(0.0f, 0.0f));
}

TEST_F(BotPickerScreen, ASavedRosterOfMoreThanEightIsReadAsItsFirstEight)
{
    // A well-formed save holding 30 bots, of every kind of look, numbers out of any range.
    std::vector<CustomBot> saved;
    for (int i = 0; i < 30; ++i)
        saved.push_back({i % 3 == 0 ? SKIN_TYPE_CUSTOM : (i % 3 == 1 ? SKIN_TYPE_DEFAULT : 77), i * 100000 - 5,
                         i % 2 == 0});
    WriteSave([&](Setting& s) { s.customBots = saved; });
    StartScreen(platform::JavaSideSettings::Ads::Offline, false);
    ASSERT_EQ(context->setting->customBots.size(), 8u);
    BotPicker* picker = screen->GetBotPicker();
    ASSERT_EQ(picker->items.size(), 8u);
    EXPECT_EQ(picker->items[3]->skinType, SKIN_TYPE_CUSTOM);
    EXPECT_EQ(picker->items[3]->skinNumber, 299995);

    modes->gems = {{GEM_CUSTOM, 0}};
    screen->SwitchGame(PROCESS_WAVES);
    AdsFrame();
    screen->GemAction(GEM_CUSTOM, true);
    AdsFrames(31);
    ASSERT_TRUE(picker->visible);
    TapAt(kDone);
    EXPECT_EQ(modes->log.gemsUsed, std::vector<int>{GEM_CUSTOM});
    const std::vector<CustomBot> first(saved.begin(), saved.begin() + 8);
    EXPECT_TRUE(SameBots(SavedFile().customBots, first)) << Describe(SavedFile().customBots);
}

}  // namespace
