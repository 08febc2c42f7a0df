// The head strip: its layout from the saved heads, taps and drags that pick and snap, closing,
// and adding and removing custom heads with their files and the save.

#include "app/graphics/GameSprite.h"
#include "store/SkinTrade.h"
#include "tests/support/TestFiles.h"
#include "looks_scene.h"

#include <memory>

#include <cmath>
#include <string>
#include <vector>

namespace {

class RecordingOwner : public SkinTradeDelegate {
public:
    // Keeps every report in order, repeats included, so tests can tell one pick from two. The
    // pointers belong to the strip and last only as long as its items.
    void DidSelectSkin(SkinItem* item) override { picks.push_back(item); }
    void LoadSkinRequest() override { ++photoRequests; }
    std::vector<SkinItem*> picks;
    int photoRequests = 0;
};

class SkinStrip : public looks_test::StripScene<SkinTrade> {
protected:
    // The strip made from the save as it stands now.
    SkinTrade& Make()
    {
        // The strip reads the settings when it is built, so a test changes them first and then
        // calls this. A second call replaces the strip, and item pointers taken from the old one
        // must not be used again.
        strip = std::make_unique<SkinTrade>(&owner);
        return *strip;
    }
    // The item whose picture is at x.
    SkinItem* At(float x) const
    {
        // Positions come out of float sums, so the match allows 1e-4. Heads lie 11 apart, so at
        // most one can match.
        for (std::unique_ptr<SkinItem> const& item : strip->items)
            if (std::fabs(item->sprite->position.x - x) < 1e-4f)
                return item.get();
        return nullptr;
    }
    static float X(SkinItem* item) { return item->sprite->position.x; }
    SkinItem* ItemOfType(int type, int number = 0)
    {
        // The number tells custom heads, which share type 25, apart; for built-in heads it stays
        // 0.
        for (std::unique_ptr<SkinItem> const& item : strip->items)
            if (item->type == type && item->number == number)
                return item.get();
        return nullptr;
    }
    // A point of the band that no visible head covers, near the middle.
    b2Vec2 EmptySpot() const
    {
        // Walks the middle 40 units in steps of 0.1 at the height of the heads, and takes the
        // first x that lies outside every visible picture.
        for (float x = -20.0f; x < 20.0f; x += 0.1f) {
            bool covered = false;
            for (std::unique_ptr<SkinItem> const& item : strip->items) {
                GameSprite* sprite = item->sprite.get();
                // A head covers half its current width to either side. One faded to nothing, as
                // the selected head in the middle is, does not count as covering.
                covered = covered || (sprite->opacity >= 0.00001f && std::fabs(x - sprite->position.x) < 0.5f * sprite->size.x);
            }
            if (!covered)
                return b2Vec2(x, 11.0f);
        }
        // Marks the test as failed but still returns a point, since the caller needs a value.
        ADD_FAILURE() << "no gap in the strip";
        return b2Vec2(0.0f, 11.0f);
    }
    std::string CustomFile(int number) const { return dir.Path() + "CustomSkin" + std::to_string(number) + ".png"; }

    RecordingOwner owner;
};

TEST_F(SkinStrip, TheBuiltInHeadsLieElevenApartWithTheDefaultHeadFadedInTheMiddle)
{
    SkinTrade& s = Make();
    ASSERT_EQ(s.items.size(), 25u);
    EXPECT_EQ(s.selectedItem->type, 0);
    EXPECT_FLOAT_EQ(s.scrollOffset, 11.0f) << "the offset is only brought within one step";
    const float natural = s.items[0]->sprite->naturalSize.x;
    for (size_t k = 0; k < s.items.size(); ++k) {
        SkinItem* item = s.items[k].get();
        // Item 12 lies at the scroll offset and the others in steps of 11 from it. With an offset
        // of 11, item 11 lands on 11 + 11 * (11 - 12) = 0. The cast keeps k - 12 signed; in size_t
        // it would wrap for the first twelve heads.
        const float x = s.scrollOffset + 11.0f * (static_cast<int>(k) - 12);
        EXPECT_FLOAT_EQ(X(item), x) << k;
        EXPECT_FLOAT_EQ(item->sprite->position.y, 11.0f);
        // Heads fade evenly with distance and are gone 60 units from the middle. Inside one step
        // of the middle they fade a second time, down to 0 at the centre.
        float opacity = std::max(0.0f, 1.0f - std::fabs(x) / 60.0f);
        if (std::fabs(x) < 11.0f)
            opacity *= std::fabs(x) / 11.0f;
        EXPECT_NEAR(item->sprite->opacity, opacity, 1e-6f) << k;
        // The fainter a head, the larger it is: opacity 0 gives 10/22 of the natural width, while
        // the neighbour at x = 11, with opacity of about 0.82, gives about 5.9/22.
        EXPECT_NEAR(item->sprite->size.x, natural * (10.0f - 5.0f * opacity) / 22.0f, 1e-5f) << k;
    }
    SkinItem* middle = s.items[11].get();
    EXPECT_EQ(middle->type, 0);
    EXPECT_EQ(X(middle), 0.0f);
    EXPECT_EQ(middle->sprite->opacity, 0.0f);
    EXPECT_NEAR(middle->sprite->size.x, natural * 10.0f / 22.0f, 1e-5f);
    EXPECT_EQ(s.items[12]->type, 1);
    EXPECT_NEAR(s.items[12]->sprite->opacity, 1.0f - 11.0f / 60.0f, 1e-6f);
    EXPECT_EQ(s.items[12]->color.r, 0.35f) << "built-in heads are drawn grey";
}

TEST_F(SkinStrip, SavedCustomHeadsJoinTheStripUnlessABotWearsThemAndTheSavedOneIsSelected)
{
    Setting& saved = *context->setting;
    saved.customSkins = {4, 9, 11};
    // A bot hides a custom head only when both its type and its number match: the first bot wears
    // custom head 9, the second wears built-in head 3. That leaves 25 + 3 - 1 = 27 items.
    saved.customBots = {CustomBot{25, 9, true}, CustomBot{3, 11, false}};
    saved.selectedSkin = 25;
    saved.selectedSkinExt = 11;
    SkinTrade& s = Make();
    ASSERT_EQ(s.items.size(), 27u);
    EXPECT_NE(ItemOfType(25, 4), nullptr);
    EXPECT_EQ(ItemOfType(25, 9), nullptr) << "a custom bot's face stays off the strip";
    ASSERT_NE(ItemOfType(25, 11), nullptr) << "a bot of a built-in head with number 11 does not count";
    EXPECT_EQ(s.selectedItem, ItemOfType(25, 11));
    EXPECT_FLOAT_EQ(X(s.selectedItem), 0.0f);
    EXPECT_EQ(s.selectedItem->color.r, 1.0f) << "custom heads in their own colours";

    // Number 12 is not among the saved custom heads, and further down type 31 is no head at all.
    // Both must fall back to type 0 instead of leaving nothing selected.
    saved.selectedSkinExt = 12;
    Make();
    EXPECT_EQ(strip->selectedItem->type, 0) << "a saved head that is gone selects the default head";
    saved.selectedSkin = 31;
    Make();
    EXPECT_EQ(strip->selectedItem->type, 0);
}

TEST_F(SkinStrip, ATapSelectsAtOnceSlidesToTheMiddleAndReportsWhenTheSlideEnds)
{
    Make();
    Open();
    // Taken before the tap, because the slide moves every head and x = 11 then belongs to another
    // one.
    SkinItem* right = At(11.0f);
    ASSERT_NE(right, nullptr);
    Down(b2Vec2(11.0f, 11.0f));
    Frame();
    MoveTo(b2Vec2(13.0f, 11.5f));  // within the tap's 3 units
    Frame();
    Up(b2Vec2(13.0f, 11.5f));
    Frame();
    // The selection changes in the frame of the release, while the owner is told only when the
    // centring tween ends. Code that needs the final choice must wait for the report.
    EXPECT_EQ(strip->selectedItem, right);
    EXPECT_TRUE(owner.picks.empty()) << "heard of at the end of the slide";
    EXPECT_NE(strip->centringTweenId, 0);
    Frames(30);
    EXPECT_EQ(strip->centringTweenId, 0);
    ASSERT_EQ(owner.picks.size(), 1u);
    EXPECT_EQ(owner.picks[0], right);
    EXPECT_NEAR(X(right), 0.0f, 1e-4f);
}

TEST_F(SkinStrip, ADragPicksTheNearestHeadAsItGoesAndTheReleaseSnapsIt)
{
    Make();
    Open();
    // The strip's shift is measured from this touch point at x = -30, so the small move to the
    // right that follows does not add to it.
    Down(b2Vec2(-30.0f, 11.0f));
    Frame();
    MoveTo(b2Vec2(-27.5f, 11.0f));
    Frame();
    EXPECT_FALSE(strip->dragging) << "2.5 sideways is still a tap";
    MoveTo(b2Vec2(-33.5f, 11.0f));  // 3.5 left of the touch: a drag
    Frame();
    EXPECT_TRUE(strip->dragging);
    // Shifted by 3.5, the default head is at -3.5 and its right neighbour at 11 - 3.5 = 7.5, so
    // the nearest head has not changed.
    EXPECT_TRUE(owner.picks.empty()) << "the default head is still the nearest";
    MoveTo(b2Vec2(-38.5f, 11.0f));  // 8.5 left in all: the head right of the middle comes nearest
    Frame();
    ASSERT_EQ(owner.picks.size(), 1u);
    SkinItem* picked = owner.picks[0];
    EXPECT_EQ(picked->type, 1);
    // 11 - 8.5 = 2.5, against -8.5 for the default head.
    EXPECT_NEAR(X(picked), 2.5f, 1e-4f);
    Up(b2Vec2(-38.5f, 11.0f));
    Frame();
    Frames(30);
    // The same head is reported twice: once when it became the nearest during the drag, and once
    // when the snap after the release ended.
    ASSERT_EQ(owner.picks.size(), 2u);
    EXPECT_EQ(owner.picks[1], picked);
    EXPECT_NEAR(X(picked), 0.0f, 1e-4f);
}

TEST_F(SkinStrip, ATouchDuringASlideStopsItAndItsReleaseSnapsTheNearest)
{
    Make();
    Open();
    Down(b2Vec2(22.0f, 11.0f));
    Frame();
    Up(b2Vec2(22.0f, 11.0f));
    Frame();
    // Five frames leave the slide of two steps unfinished, so the touch below catches it moving.
    Frames(5);
    ASSERT_NE(strip->centringTweenId, 0);
    SkinItem* sliding = strip->selectedItem;
    const float stoppedAt = X(sliding);
    // Looked up only now, since the gaps move with the heads.
    const b2Vec2 gap = EmptySpot();
    Down(gap);
    Frame();
    EXPECT_EQ(strip->centringTweenId, 0);
    // A touch that stops a slide counts as a drag at once, without first moving 3 units. That is
    // why its release snaps the strip even though the finger never moved.
    EXPECT_TRUE(strip->dragging);
    Frames(3);
    EXPECT_FLOAT_EQ(X(sliding), stoppedAt) << "the slide stays stopped";
    Up(gap);
    Frame();
    Frames(30);
    // The head nearest to the stopping place need not be the one first tapped, so the check asks
    // the strip which head it chose.
    EXPECT_NEAR(X(strip->selectedItem), 0.0f, 1e-4f);
    EXPECT_EQ(owner.picks.back(), strip->selectedItem);
}

TEST_F(SkinStrip, ATouchAboveTheBandClosesTheStripAndDoesNothingElse)
{
    Make();
    Open();
    SkinItem* before = strip->selectedItem;
    // The x is that of a head and only the height differs, so this also shows that a touch above
    // the band picks nothing.
    Down(b2Vec2(11.0f, 25.0f));
    Frame();
    EXPECT_NE(strip->closeTweenId, 0);
    // The strip counts as open until the closing fade has ended, so closeTweenId is what tells
    // that it is on its way out.
    EXPECT_TRUE(strip->open);
    Frames(30);
    EXPECT_FALSE(strip->open);
    EXPECT_EQ(strip->openProgress, 0.0f);
    EXPECT_EQ(strip->selectedItem, before);
    EXPECT_TRUE(owner.picks.empty());
}

TEST_F(SkinStrip, TheAddButtonAsksForAPhotoAndANewHeadComesLastLeftOfTheDefault)
{
    Make();
    Open();
    Down(b2Vec2(5.0f, 18.0f));
    Frame();
    Up(b2Vec2(5.0f, 18.0f));
    Frame();
    EXPECT_EQ(owner.photoRequests, 1);
    // The button only asks the owner for a photo. Here the test plays the owner's part and hands
    // over the number of the new head.
    strip->AddNewCustomSkin(6);
    EXPECT_EQ(strip->items.size(), 26u);
    EXPECT_EQ(strip->selectedItem->type, 0) << "the selection stays";
    // One more head shifts the layout, so the strip has to correct its offset to keep the selected
    // head in the middle.
    EXPECT_FLOAT_EQ(X(strip->selectedItem), 0.0f);
    SkinItem* left = At(-11.0f);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->type, 25) << "the new head is the default head's left neighbour";
    EXPECT_EQ(left->number, 6);
}

TEST_F(SkinStrip, RemovingTheSelectedCustomHeadDeletesItsFileAndSavesAtOnce)
{
    Setting& saved = *context->setting;
    // Number 3 is listed twice on purpose, and each entry makes its own item: 25 + 3 = 28.
    saved.customSkins = {3, 5, 3};
    saved.selectedSkin = 25;
    saved.selectedSkinExt = 3;
    // Only the file's existence is checked, so three bytes that are no picture will do.
    ASSERT_TRUE(testsupport::WriteBytes(CustomFile(3), {1, 2, 3}));
    ASSERT_TRUE(testsupport::WriteBytes(CustomFile(5), {1, 2, 3}));
    Make();
    ASSERT_EQ(strip->items.size(), 28u);
    Open();
    Down(b2Vec2(-5.0f, 18.0f));
    Frame();
    Up(b2Vec2(-5.0f, 18.0f));
    Frame();

    EXPECT_FALSE(platform::FileSystem::Exists(CustomFile(3)));
    EXPECT_TRUE(platform::FileSystem::Exists(CustomFile(5)));
    EXPECT_EQ(strip->items.size(), 27u);
    EXPECT_EQ(strip->selectedItem->type, 0);
    EXPECT_FLOAT_EQ(X(strip->selectedItem), 0.0f);
    // The fall back to the default head is reported in the frame of the release, without the wait
    // for a slide that a tap has.
    ASSERT_EQ(owner.picks.size(), 1u);
    EXPECT_EQ(owner.picks[0]->type, 0);
    // Read from disk while the strip is still open, which shows that the removal saves by itself
    // and does not wait for closing.
    const Setting file = SavedFile();
    EXPECT_EQ(file.customSkins, (std::vector<int>{3, 5})) << "the last entry of the number goes";
    EXPECT_EQ(file.selectedSkin, 0);
    EXPECT_EQ(file.selectedSkinExt, 0);
}

TEST_F(SkinStrip, RemovingAHeadWhoseFileIsGoneStillDropsItsNumberAndTheButtonIsOnlyForCustomHeads)
{
    context->setting->customSkins = {8};
    Make();
    Open();
    // A built-in head is selected: the remove button neither answers nor draws.
    Down(b2Vec2(-5.0f, 18.0f));
    Frame();
    Up(b2Vec2(-5.0f, 18.0f));
    Frame();
    EXPECT_EQ(context->setting->customSkins, (std::vector<int>{8}));

    // Called directly because the button refuses while a built-in head is selected. No picture was
    // written for number 8, so there is no file to delete, yet the number must leave both the
    // settings and the save.
    strip->RemoveCustomSkin(8);
    EXPECT_TRUE(context->setting->customSkins.empty());
    EXPECT_TRUE(SavedFile().customSkins.empty());
}

TEST_F(SkinStrip, FacesComeFromTheHeadPicturesAndUnknownTypesGiveNone)
{
    GameImageManager* images = context->imageManager;
    std::unique_ptr<GameSprite> head = SkinItem::GetSkin(static_cast<SkinType>(3), 0);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->frames.front(), images->FindLastImage("game_images/skin/stick/head/head3"));
    // 26 and -1 lie just outside the known types at either end. They give no sprite, so callers
    // must be ready for null.
    EXPECT_EQ(SkinItem::GetSkin(static_cast<SkinType>(26), 0), nullptr);
    EXPECT_EQ(SkinItem::GetSkin(static_cast<SkinType>(-1), 0), nullptr);
    std::unique_ptr<GameSprite> custom = SkinItem::GetSkin(SKIN_TYPE_CUSTOM, 7);
    ASSERT_NE(custom, nullptr) << "an unknown custom head shows the default picture";
    EXPECT_EQ(custom->frames.front(), images->defaultImage);
    EXPECT_EQ(SkinItem::StripPictureName(25, 7), "CustomSkin7");
    // Strip pictures are numbered from 1, so type 0 uses stick1 and type 24 uses stick25, while
    // the head pictures above use the type itself.
    EXPECT_EQ(SkinItem::StripPictureName(0, 0), "game_images/skin_trade/stick1");
    EXPECT_EQ(SkinItem::StripPictureName(24, 0), "game_images/skin_trade/stick25");
    EXPECT_EQ(SkinItem::StripPictureName(-3, 0), "framework_images/blank");
}

}  // namespace
