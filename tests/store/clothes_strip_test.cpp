// The costume strip: its layout, the saved costume in the middle, a drag that scrolls and
// snaps, and the owner's Done closing it.

#include "app/graphics/GameSprite.h"
#include "store/ClothesTrade.h"
#include "looks_scene.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Drives a real ClothesTrade through scripted finger input and frames, with a delegate that logs
// the type of each costume reported to it. Make builds the strip from the saved setting, so a test
// writes selectedClothes first and calls Make afterwards. Layout is then read from the item
// sprites, while scrolling, snapping and closing need frames to run before their results are
// checked.
class RecordingOwner : public ClothesTradeDelegate {
public:
    void DidSelectClothes(ClothesItem* item) override { picks.push_back(item->type); }
    std::vector<int> picks;
};

class ClothesStrip : public looks_test::StripScene<ClothesTrade> {
protected:
    void Make() { strip = std::make_unique<ClothesTrade>(&owner); }
    // Item types in strip order, left to right, which shows how the row is rotated around the
    // saved costume.
    std::vector<int> Types() const
    {
        std::vector<int> types;
        for (std::unique_ptr<ClothesItem> const& item : strip->items)
            types.push_back(item->type);
        return types;
    }

    RecordingOwner owner;
};

TEST_F(ClothesStrip, ThirteenCostumesLieElevenAndAHalfApartWithTheSavedOneInTheMiddle)
{
    Make();
    ASSERT_EQ(strip->items.size(), 13u);
    EXPECT_EQ(strip->selectedItem->type, 0);
    const float s = strip->scrollOffset;
    for (size_t k = 0; k < 13; ++k) {
        GameSprite* sprite = strip->items[k]->sprite.get();
        // The cast keeps k - 6 signed; in size_t the first six items would wrap to huge values.
        // Item 0 lies at s - 69.
        const float x = s + 11.5f * (static_cast<int>(k) - 6);
        EXPECT_FLOAT_EQ(sprite->position.x, x) << k;
        EXPECT_FLOAT_EQ(sprite->position.y, 9.0f);
        // Opacity falls linearly to nothing at 39.5 from the middle, and fades again inside 11.5,
        // so the middle item ends at 0 and at 10/15 of its natural size. At x = 11.5 it is about
        // 0.71.
        float opacity = std::max(0.0f, 1.0f - std::fabs(x) / 39.5f);
        if (std::fabs(x) < 11.5f)
            opacity *= std::fabs(x) / 11.5f;
        EXPECT_NEAR(sprite->opacity, opacity, 1e-6f) << k;
        EXPECT_NEAR(sprite->size.x, sprite->naturalSize.x * (10.0f - 5.0f * opacity) / 15.0f, 1e-5f) << k;
    }
    EXPECT_FLOAT_EQ(strip->selectedItem->sprite->position.x, 0.0f);

    context->setting->selectedClothes = 12;
    Make();
    EXPECT_EQ(Types(), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4}));
    // Type 12 sits at index 7, one step right of index 6, so the row shifts by one spacing to
    // centre it.
    EXPECT_FLOAT_EQ(strip->scrollOffset, -11.5f);
    EXPECT_EQ(strip->selectedItem->type, 12);
    EXPECT_FLOAT_EQ(strip->selectedItem->sprite->position.x, 0.0f);

    context->setting->selectedClothes = -4;
    Make();
    EXPECT_EQ(strip->selectedItem->type, 0) << "a saved costume out of range wears none";
}

TEST_F(ClothesStrip, ADragScrollsPickingAsItGoesAndTheReleaseSnapsTheNearestToTheMiddle)
{
    Make();
    Open();
    Down(b2Vec2(23.0f, 9.0f));  // on the costume two to the right
    Frame();
    MoveTo(b2Vec2(17.2f, 9.0f));  // 5.8 left: no costume at 5.8 and the right one at 5.7
    Frame();
    EXPECT_TRUE(strip->dragging);
    EXPECT_EQ(owner.picks, (std::vector<int>{1}));
    EXPECT_NEAR(strip->selectedItem->sprite->position.x, 5.7f, 1e-4f) << "the nearer of 5.8 and 5.7";
    Up(b2Vec2(17.2f, 9.0f));
    Frame();
    Frames(30);
    // The release reports the snapped costume again, even though it was already picked during the
    // drag.
    EXPECT_EQ(owner.picks, (std::vector<int>{1, 1}));
    EXPECT_NEAR(strip->selectedItem->sprite->position.x, 0.0f, 1e-4f);
}

TEST_F(ClothesStrip, DoneClosesTheOpenStripAndATapBelowTheBandDoesToo)
{
    Make();
    Open();
    strip->Close();
    EXPECT_NE(strip->closeTweenId, 0);
    Frames(31);
    EXPECT_FALSE(strip->open);
    Open();
    Down(b2Vec2(0.0f, -10.0f));
    Frame();
    Frames(31);
    EXPECT_FALSE(strip->open);
    EXPECT_TRUE(owner.picks.empty());
}

}  // namespace
