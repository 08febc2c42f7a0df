// The character screen on the null engine: the belt and its ring for a table of story records
// (short and empty lists among them), the ship's bob at several frame rates, the colour buttons,
// what Done writes, and the slide that shows and hides the screen and blocks its input.

#include "app/GameNotification.h"
#include "app/data/Config.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/ToastMessageItem.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "platform/Image.h"
#include "screens/ColorPalette.h"
#include "store/CharacterInfo.h"
#include "store/CostumeClothes.h"
#include "widgets/CustomSkin.h"
#include "looks_scene.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Runs the character screen by itself, without the main screen around it. The fixture installs its
// own colour palette and known settings; a test then builds the screen with Make, usually slides
// it in with Open, and steps it with Frame or Click. The screen takes its looks and records from
// the shared settings when it is built, and looks at the records again when it slides in, so
// settings are changed before one of these. Done writes the choices to the save and calls the
// owner, which here just counts the calls.
class Owner : public CharacterInfoDelegate {
public:
    void DoneUpdateInfo() override { ++dones; }
    int dones = 0;
};

class CharacterScreen : public looks_test::LooksScene {
protected:
    CharacterScreen()
    {
        // The palette is a global pointer, so the old value is kept for the destructor to put
        // back.
        savedPalette = COLOR_PALETTE;
        palette = std::make_unique<ColorPalette>();
        COLOR_PALETTE = palette.get();
        Setting* s = context->setting;
        s->storyModeScores.assign(40, 0);
        s->equipWeapons = {15, 24, 0};
        s->selectedBodyColor = 8;
        s->selectedFaceColor = 8;
        s->selectedEyeColor = 24;
        s->targetScore = 1000;
    }
    ~CharacterScreen() override
    {
        // The screen goes first by hand. Members are destroyed in reverse order of declaration,
        // which would free the palette while the screen still existed.
        screen.reset();
        COLOR_PALETTE = savedPalette;
    }
    void Make() { screen = std::make_unique<CharacterInfo>(&owner); }
    // One frame as the main screen runs it: input, tweens, drawing.
    void Frame()
    {
        // Input is read before the tweens move, and the finger is cleared at the end, so a touch
        // set up before the call lasts for this frame.
        screen->Update(context->input);
        Tick();
        graphic->BeginFrame();
        screen->Draw(graphic);
        NoFinger();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Click(b2Vec2 p)
    {
        // Press and release need a frame each, because the screen sees one finger state per
        // update.
        Down(p);
        Frame();
        Up(p);
        Frame();
    }
    void Open()
    {
        // The first slide puts the screen off to the left without animation, and the second brings
        // it in. That takes 30 frames, so 31 are run. A failed ASSERT here leaves just this
        // helper, not the test that called it.
        screen->Slide(b2Vec2(-80.0f, 0.0f), false);
        screen->Slide(b2Vec2(0.0f, 0.0f), true);
        Frames(31);
        ASSERT_EQ(screen->fadeTweenId, 0);
    }
    static std::string Picture(GameSprite const* sprite)
    {
        // A missing sprite or picture gives an empty name, so a comparison fails instead of
        // crashing.
        GameImage const* image = sprite != nullptr ? sprite->CurrentImage() : nullptr;
        return image != nullptr ? image->name : "";
    }

    Owner owner;
    std::unique_ptr<CharacterInfo> screen;
    std::unique_ptr<ColorPalette> palette;
    ColorPalette* savedPalette = nullptr;
};

// --- the belt and its ring ---

// `won` leading levels scoring `score`, the rest 0, in a list of `size` entries.
std::vector<int> Won(int won, int score, int size = 40)
{
    std::vector<int> s(static_cast<size_t>(size), 0);
    // The count is cut to the list's size, so a short list is not filled past its end.
    std::fill(s.begin(), s.begin() + std::min(won, size), score);
    return s;
}

// The ring has two scales: up to 0.2 for progress within a cycle while levels remain to be won,
// and up to 120 for stars once all 40 are won.
struct BeltCase {
    char const* label;
    std::vector<int> scores;
    char const* belt;
    float value;
    float maximum;
};

class Belts : public CharacterScreen, public ::testing::WithParamInterface<BeltCase> {};

TEST_P(Belts, TheBeltAndItsRingFollowTheStoryRecords)
{
    BeltCase const& c = GetParam();
    // The records are set before Make, because the belt is worked out while the screen is built.
    context->setting->storyModeScores = c.scores;
    Make();
    EXPECT_EQ(Picture(screen->rankSprite.get()), c.belt);
    EXPECT_NEAR(screen->rankProgress, c.value, 1e-4f);
    EXPECT_FLOAT_EQ(screen->rankProgressMax, c.maximum);
    EXPECT_FLOAT_EQ(screen->rankSprite->size.x, CharacterInfo::kBeltWidth);
    Frames(2);  // draws, with or without the star block, whatever the list
}

std::vector<int> LastOfFirstCycleOnly()
{
    std::vector<int> s(40, 0);
    // A cycle is eight levels, so index 7 is the last level of the first one.
    s[7] = 1;
    return s;
}

std::vector<int> MixedStars()
{
    // A level's stars are its score less one, so 4 gives three stars and 40 levels give 120. The 2
    // below loses two of them and the 1 loses three.
    std::vector<int> s(40, 4);
    s[3] = 2;
    s[20] = 1;
    return s;  // 120 - 2 - 3 = 115 stars
}

// For the ring, 12 levels won are one full cycle and 4 of the next 8, which gives 4 / 8 * 0.2 =
// 0.1 plus the tiny base value of 0.00001. The four-level list gives the same half ring but no
// belt, since its cycle has no last level.
INSTANTIATE_TEST_SUITE_P(
    Records, Belts,
    ::testing::Values(
        BeltCase{"nothing won", Won(0, 0), "game_images/achieve/achv_belt0", 0.00001f, 0.2f},
        BeltCase{"the first cycle", Won(8, 1), "game_images/achieve/achv_belt1", 0.00001f, 0.2f},
        BeltCase{"half the second cycle", Won(12, 2), "game_images/achieve/achv_belt1", 0.10001f, 0.2f},
        BeltCase{"four cycles", Won(32, 3), "game_images/achieve/achv_belt4", 0.00001f, 0.2f},
        // A cycle counts for the belt by its last level alone; the ring only by the run from
        // the first level.
        BeltCase{"only the first cycle's last level", LastOfFirstCycleOnly(), "game_images/achieve/achv_belt1",
                 0.00001f, 0.2f},
        BeltCase{"every level without a star", Won(40, 1), "game_images/achieve/achv_belt5", 0.0f, 120.0f},
        BeltCase{"most stars", MixedStars(), "game_images/achieve/achv_belt5", 115.0f, 120.0f},
        BeltCase{"every star", Won(40, 4), "game_images/achieve/achv_warrior", 120.0f, 120.0f},
        // A damaged save: missing levels are not won, an empty list wins nothing.
        BeltCase{"an empty list", {}, "game_images/achieve/achv_belt0", 0.00001f, 0.2f},
        BeltCase{"a list of the first cycle alone", Won(8, 2, 8), "game_images/achieve/achv_belt1", 0.00001f,
                 0.2f},
        BeltCase{"a list of four levels", Won(4, 4, 4), "game_images/achieve/achv_belt0", 0.10001f, 0.2f}),
    [](::testing::TestParamInfo<BeltCase> const& info) {
        std::string name = info.param.label;
        // Test names may hold letters, digits and underscores, so spaces and apostrophes are
        // replaced. Labels must still differ after that. The cast is needed because isalnum is
        // undefined for negative char values.
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); },
                        '_');
        return name;
    });

TEST_F(CharacterScreen, SlidingInTakesInTheRecordsWonSinceTheLastLook)
{
    Make();
    EXPECT_EQ(Picture(screen->rankSprite.get()), "game_images/achieve/achv_belt0");
    // The records change after the screen was built, so the two finished cycles can show up only
    // if sliding in reads them again.
    context->setting->storyModeScores = Won(16, 1);
    Open();
    EXPECT_EQ(Picture(screen->rankSprite.get()), "game_images/achieve/achv_belt2");
}

TEST_F(CharacterScreen, TheStatsOfTheLevelAndAnyLevelADamagedSaveHolds)
{
    EXPECT_EQ(CharacterInfo::BaseHealth(0), 870);
    EXPECT_EQ(CharacterInfo::BaseStrength(0), 47);
    EXPECT_EQ(CharacterInfo::BaseMana(0), 990);
    EXPECT_EQ(CharacterInfo::BaseHealth(10), 1170);
    EXPECT_EQ(CharacterInfo::BaseStrength(10), 77);
    EXPECT_EQ(CharacterInfo::BaseMana(10), 1090);
    // 30 times INT_MAX does not fit an int, so the expected value is worked out as long long and
    // the function has to return a type as wide.
    EXPECT_EQ(CharacterInfo::BaseHealth(INT_MAX), 30LL * INT_MAX + 870);
    context->setting->level = INT_MAX;
    context->setting->score = INT_MAX;
    context->setting->targetScore = 0;  // drawn as a full ring
    Make();
    Open();
    Frames(2);
}

// --- the bob ---

TEST_F(CharacterScreen, TheShipBobsTheSameAtAnyFrameRate)
{
    struct Sample {
        float climbed;  // after 100 frame units
        float low;      // lowest and highest over the next 400
        float high;
    };
    // Simulates the same 500 frame units at a given rate. At 120 frames a second the factor is 0.5
    // and 1000 frames are run, with the climb sampled after frame 200. The four rates used divide
    // evenly, so the sample falls on the same moment in each run.
    auto run = [&](int fps) {
        context->frameFactor = std::min(1.0f, 60.0f / static_cast<float>(fps));
        Make();
        // The extremes start far outside the possible range, so the first sample replaces both.
        Sample s{0.0f, 1e9f, -1e9f};
        for (int i = 0; i < 500 * fps / 60; ++i) {
            screen->Update(context->input);
            Tick();
            if (i + 1 == 100 * fps / 60)
                s.climbed = screen->bobOffset;
            if (i + 1 > 100 * fps / 60) {
                s.low = std::min(s.low, screen->bobOffset);
                s.high = std::max(s.high, screen->bobOffset);
            }
        }
        screen.reset();
        return s;
    };
    const Sample at60 = run(60);
    // From 0.1 down to -0.02 in 100 frame units: about 4 units up, then about +-0.5.
    EXPECT_NEAR(at60.climbed, 4.0f, 0.25f);
    EXPECT_NEAR(at60.high - at60.low, 1.0f, 0.1f);
    // Finer frames sum the speed more finely, a tenth of a unit at most; a bob counted per
    // frame would climb twice as high at 120.
    for (int fps : {120, 144, 240}) {
        const Sample other = run(fps);
        EXPECT_NEAR(other.climbed, at60.climbed, 0.15f) << fps << " frames a second";
        EXPECT_NEAR(other.high, at60.high, 0.15f) << fps;
        EXPECT_NEAR(other.low, at60.low, 0.15f) << fps;
    }
}

TEST_F(CharacterScreen, AHiddenScreenDrawsNothingTakesNoTouchAndStillBobs)
{
    Make();
    // A newly built screen stays hidden until it is slid in.
    ASSERT_FALSE(screen->visible);
    Down(screen->doneButton->sprite->position);
    const float before = screen->bobOffset;
    screen->Update(context->input);
    // State 1 is a press nobody has taken. A visible screen would have set it to 0, as the sliding
    // test below shows.
    EXPECT_EQ(input->fingers[0].state, 1) << "the touch is left for what lies behind";
    EXPECT_GT(screen->bobOffset, before);
    graphic->BeginFrame();
    // The counter is read after BeginFrame, so any difference comes from the screen's own Draw.
    const int drawn = graphic->drawing.commandIndex;
    screen->Draw(graphic);
    EXPECT_EQ(graphic->drawing.commandIndex, drawn);
    EXPECT_EQ(owner.dones, 0);
}

// --- opening and closing ---

TEST_F(CharacterScreen, NoInputIsTakenWhileTheSlideRunsAndTheFadeEndHidesTheScreenAway)
{
    Make();
    screen->Slide(b2Vec2(-80.0f, 0.0f), false);
    EXPECT_FLOAT_EQ(screen->Fade(), 0.0f);
    screen->Slide(b2Vec2(0.0f, 0.0f), true);
    EXPECT_TRUE(screen->visible);
    EXPECT_FALSE(screen->CoversView());
    Frames(5);
    // The click comes within the first frames of a 30-frame slide. The screen swallows the touch
    // without acting on it, so neither the button nor anything behind it reacts.
    Click(screen->doneButton->sprite->position);
    EXPECT_EQ(owner.dones, 0) << "still sliding";
    EXPECT_EQ(input->fingers[0].state, 0) << "but the touch is taken";
    Frames(30);
    EXPECT_TRUE(screen->CoversView());
    EXPECT_FLOAT_EQ(screen->Fade(), 1.0f);
    EXPECT_NEAR(screen->slideOffset.x, 0.0f, 1e-4f);

    screen->Slide(b2Vec2(-80.0f, 0.0f), true);
    // After 29 frames the slide is still running. Two more take it past its end, and it is that
    // end, not the call to Slide, that hides the screen.
    Frames(29);
    EXPECT_TRUE(screen->visible);
    Frames(2);
    EXPECT_FALSE(screen->visible) << "slid away and faded out";
    EXPECT_EQ(screen->fadeTweenId, 0);
}

// --- colours ---

TEST_F(CharacterScreen, TheEyeButtonOpensThePickerOnTheSavedEyeColourAndAPickChangesOnlyTheEyes)
{
    Make();
    Open();
    RDSkin* look = screen->character->skin.get();
    // These are copies, not references, so they keep the colours from before the pick.
    const GameColor body = look->bodyColor;
    const GameColor face = look->faceColor;
    EXPECT_FLOAT_EQ(look->eyeColor.r, COLOR_PALETTE->GetColor(24).r);
    Click(screen->eyeColorButton->sprite->position);
    ASSERT_TRUE(screen->colorPicker->shown);
    EXPECT_EQ(screen->colorPicker->source, screen->eyeColorButton.get());
    // The pick is reported straight to the screen. The source, here the eye button, decides which
    // colour changes, and the index is what goes into the settings.
    screen->DidSelectColor(screen->eyeColorButton.get(), COLOR_PALETTE->GetColor(130), 130);
    EXPECT_EQ(context->setting->selectedEyeColor, 130);
    EXPECT_FLOAT_EQ(look->eyeColor.g, COLOR_PALETTE->GetColor(130).g);
    EXPECT_FLOAT_EQ(look->bodyColor.r, body.r);
    EXPECT_FLOAT_EQ(look->faceColor.b, face.b);
    EXPECT_EQ(context->setting->selectedBodyColor, 8);
    EXPECT_EQ(context->setting->selectedFaceColor, 8);
    // The owner's address stands for a source that is none of the screen's colour buttons.
    screen->DidSelectColor(&owner, COLOR_PALETTE->GetColor(5), 5);
    EXPECT_EQ(context->setting->selectedEyeColor, 130) << "another source changes nothing";
}

// --- Done ---

TEST_F(CharacterScreen, DoneWritesTheLoadoutTheCountsTheHeadAndTheCostumeAndTellsTheOwner)
{
    context->setting->equipWeapons = {15, 0, 0};
    Make();
    Open();
    SkinItem* head = nullptr;
    for (std::unique_ptr<SkinItem> const& item : screen->skinTrade->items)
        if (item->type == 7)
            head = item.get();
    ASSERT_NE(head, nullptr);
    // Setting the selection and calling the handler does the work of a tap on the item.
    screen->skinTrade->selectedItem = head;
    screen->DidSelectSkin(head);
    ClothesItem* costume = nullptr;
    for (std::unique_ptr<ClothesItem> const& item : screen->clothesTrade->items)
        if (item->type == CLOTHES_IRON)
            costume = item.get();
    ASSERT_NE(costume, nullptr);
    screen->clothesTrade->selectedItem = costume;
    screen->DidSelectClothes(costume);
    // The costume is already worn on the preview before Done is pressed.
    EXPECT_NE(dynamic_cast<CostumeClothes*>(screen->character->skin->clothes.get()), nullptr);

    Click(screen->doneButton->sprite->position);
    EXPECT_EQ(owner.dones, 1);
    Setting saved = SavedFile();
    EXPECT_EQ(saved.equipWeapons, (std::vector<int>{15, 0, 0}));
    // The list is flat, with two numbers per weapon: 23 * 2 = 46.
    EXPECT_EQ(saved.weapons.size(), 46u) << "type and count of each of the 23 weapons";
    EXPECT_EQ(saved.selectedSkin, 7);
    EXPECT_EQ(saved.selectedSkinExt, 0);
    EXPECT_EQ(saved.selectedClothes, CLOTHES_IRON);
    EXPECT_TRUE(screen->visible) << "the owner moves the screen away";
}

TEST_F(CharacterScreen, TheBareCostumeGivesAPlainStickmanAndAFreshTrail)
{
    context->setting->selectedClothes = CLOTHES_SPIDER;
    Make();
    RDSkin* look = screen->character->skin.get();
    ASSERT_NE(dynamic_cast<CostumeClothes*>(look->clothes.get()), nullptr);
    // An after-image of the old costume (no sprite of its own, so nothing to free).
    look->trail->parts.emplace_back();
    look->trail->totalTime = 3.0f;
    ClothesItem bare(CLOTHES_NONE);
    screen->DidSelectClothes(&bare);
    // The exact type is compared, because a dynamic_cast to the base class would also accept a
    // costume.
    EXPECT_EQ(typeid(*look->clothes), typeid(RDClothes));
    ASSERT_NE(look->trail, nullptr);
    EXPECT_TRUE(look->trail->parts.empty()) << "no after-image outlives its costume";
    EXPECT_EQ(look->trail->totalTime, 0.0f);
}

TEST_F(CharacterScreen, APhotoRequestListensOnceThePhotoOpensTheEditorAndDoneStopsListening)
{
    GameNotification* centre = context->notification;
    // Observers and ids are parallel lists, so an entry counts when both the screen and the photo
    // notification match at the same index.
    auto registrations = [&] {
        int n = 0;
        for (size_t i = 0; i < centre->observers.size(); ++i)
            n += centre->observers[i] == screen.get() && centre->ids[i] == NATIVE_DID_LOAD_IMAGE ? 1 : 0;
        return n;
    };
    Make();
    Open();
    screen->LoadSkinRequest();
    screen->LoadSkinRequest();
    // Two requests must leave one registration, or a single photo would be handled twice.
    EXPECT_EQ(registrations(), 1);
    std::vector<uint8_t> rgba(static_cast<size_t>(40) * 40 * 4, 200);
    platform::Image photo;
    ASSERT_TRUE(photo.InitWithRGBA(40, 40, rgba.data()));
    // The picture has to be on disk before the notification goes out, since the editor opens on
    // it.
    ASSERT_TRUE(photo.SavePng(platform::FileSystem::WritablePath() + "CustomSkinRaw.png"));
    centre->PostNotification(NATIVE_DID_LOAD_IMAGE, nullptr);
    EXPECT_TRUE(screen->customSkin->IsShown());
    screen->ButtonClickEventHandler(screen->doneButton.get());
    // The centre keeps plain pointers to its observers, so a registration left behind could
    // outlive the screen.
    EXPECT_EQ(registrations(), 0);
}

// Where no picture can be picked (no chooser, none set), the plus button's tap is answered on
// screen with how to give one.
TEST_F(CharacterScreen, APhotoRequestWithNothingToPickFromSaysHowToGiveOne)
{
    ToastMessage toasts;
    // The global is pointed at a local object, so it is put back at the end before that object
    // goes out of scope.
    ToastMessage* const savedToasts = TOAST_MESSAGE;
    TOAST_MESSAGE = &toasts;
    Make();
    Open();
    screen->LoadSkinRequest();
    // Posted by hand in place of the platform, which sends this when it has no picture to offer
    // and waits for one to be dropped.
    context->notification->PostNotification(NATIVE_DID_AWAIT_IMAGE_DROP, nullptr);
    EXPECT_FALSE(screen->customSkin->IsShown());
    ASSERT_EQ(toasts.items.size(), 1u);
    EXPECT_STREQ(toasts.items[0]->text.c_str(), CustomSkin::kDropPhotoText);
    screen->ButtonClickEventHandler(screen->doneButton.get());
    TOAST_MESSAGE = savedToasts;
}

}  // namespace
