// The colour picker: where its pointer opens for indexes at and beyond the palette's ends,
// what a tap, a hold and a drag report, and when it closes.

#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "screens/ColorPalette.h"
#include "store/ColorPicker.h"
#include "looks_scene.h"

#include <climits>
#include <memory>
#include <vector>

namespace {

struct Report {
    void* source;
    GameColor colour;
    int index;
};

class RecordingOwner : public ColorPickerDelegate {
public:
    void DidSelectColor(void* source, GameColor const& colour, int index) override
    {
        reports.push_back(Report{source, colour, index});
    }
    std::vector<Report> reports;
};

class Picker : public looks_test::LooksScene {
protected:
    Picker()
    {
        savedPalette = COLOR_PALETTE;
        palette = std::make_unique<ColorPalette>();
        COLOR_PALETTE = palette.get();
        picker = std::make_unique<ColorPicker>(&owner);
    }
    ~Picker() override
    {
        picker.reset();
        COLOR_PALETTE = savedPalette;
    }
    // The centre of palette cell (column, row from the top) in the menu view: the palette is
    // 45 wide around (0, -7), 25 columns of 1.8.
    static b2Vec2 CellCentre(int column, int row)
    {
        const float k = 45.0f / 25.0f;
        return b2Vec2(-22.5f + k * (column + 0.5f), -7.0f + 7.0f * k - k * (row + 0.5f));
    }
    void Open(int index)
    {
        picker->Show(&source, index);
        Tick(31);
        ASSERT_EQ(picker->showTweenId, 0);
    }
    // One frame of finger 0 as the owner passes it on.
    void Feed()
    {
        picker->ProcessFinger1(&input->fingers[0]);
        Tick();
        NoFinger();
    }

    ColorPalette* savedPalette = nullptr;
    std::unique_ptr<ColorPalette> palette;
    RecordingOwner owner;
    std::unique_ptr<ColorPicker> picker;
    int source = 0;
};

TEST_F(Picker, ThePointerOpensOnTheIndexsCellAndIndexesOutsideThePaletteAreTakenAsItsEnds)
{
    ASSERT_NE(picker->palette, nullptr);
    EXPECT_NEAR(picker->palette->size.x, 45.0f, 1e-4f);
    EXPECT_NEAR(picker->palette->size.y, 45.0f * 14.0f / 25.0f, 1e-4f);
    struct Case {
        int index;
        int column, row;  // the cell the pointer lands on
    };
    const Case cases[] = {
        {0, 0, 0},  {349, 24, 13}, {27, 2, 1},  {24, 24, 0},         {325, 0, 13},
        {-1, 0, 0}, {-26, 0, 0},   {INT_MIN, 0, 0}, {350, 24, 13}, {INT_MAX, 24, 13},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.index);
        auto fresh = std::make_unique<ColorPicker>(&owner);
        fresh->Show(&source, c.index);
        const b2Vec2 want = CellCentre(c.column, c.row);
        // The cell's middle is taken in whole pixels (12 of a 25-pixel cell): within 0.04.
        EXPECT_NEAR(fresh->pointer->position.x, want.x, 0.04f);
        EXPECT_NEAR(fresh->pointer->position.y, want.y, 0.04f);
        const GameColor cell = palette->GetColor(c.column + 25 * c.row);
        EXPECT_EQ(fresh->pickedColor.r, cell.r);
        EXPECT_EQ(fresh->pickedColor.g, cell.g);
        EXPECT_EQ(fresh->pickedColor.b, cell.b);
        EXPECT_TRUE(fresh->shown);
        EXPECT_EQ(fresh->showAmount, 0.0f) << "fades in from nothing";
    }
    EXPECT_TRUE(owner.reports.empty()) << "opening tells nothing";
}

TEST_F(Picker, ShowWhileShownChangesNothing)
{
    Open(27);
    const b2Vec2 at = picker->pointer->position;
    int other = 0;
    picker->Show(&other, 300);
    EXPECT_EQ(picker->source, &source);
    EXPECT_EQ(picker->pointer->position, at);
    EXPECT_EQ(picker->showTweenId, 0);
}

TEST_F(Picker, ATapReportsItsCellOnceAndAHeldTouchReportsEveryFrame)
{
    Open(0);
    Down(CellCentre(7, 3));
    Feed();
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0].source, &source);
    EXPECT_EQ(owner.reports[0].index, 7 + 25 * 3);
    const GameColor cell = palette->GetColor(82);
    EXPECT_EQ(owner.reports[0].colour.r, cell.r);
    EXPECT_EQ(owner.reports[0].colour.g, cell.g);
    Feed();
    Feed();
    EXPECT_EQ(owner.reports.size(), 3u) << "held without moving";
    Up(CellCentre(7, 3));
    Feed();
    Feed();
    EXPECT_EQ(owner.reports.size(), 3u) << "nothing after the release";
    EXPECT_FALSE(picker->dragging);
}

TEST_F(Picker, ADragOffThePaletteKeepsTheNearestEdgeCellAndReleasingThereDoesNotClose)
{
    Open(0);
    Down(CellCentre(20, 10));
    Feed();
    MoveTo(b2Vec2(60.0f, -40.0f));  // beyond the bottom right corner
    Feed();
    EXPECT_EQ(owner.reports.back().index, 349);
    const b2Vec2 corner = CellCentre(24, 13);
    EXPECT_NEAR(picker->pointer->position.x, corner.x, 1e-3f);
    EXPECT_NEAR(picker->pointer->position.y, corner.y, 1e-3f);
    MoveTo(b2Vec2(-60.0f, 0.0f));  // left of the palette, level with row 3
    Feed();
    EXPECT_EQ(owner.reports.back().index, 0 + 25 * 3);
    Up(b2Vec2(-60.0f, 0.0f));
    Feed();
    EXPECT_EQ(picker->hideTweenId, 0);
    EXPECT_TRUE(picker->shown);
}

TEST_F(Picker, APointerOverhangingThePaletteStillTakesTheTouchAndATouchElsewhereCloses)
{
    Open(0);
    // The top left cell's pointer (8 wide) reaches beyond the palette's edge.
    const b2Vec2 overhang = CellCentre(0, 0) + b2Vec2(-2.5f, 2.5f);
    Down(overhang);
    Feed();
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0].index, 0) << "clamped onto the palette";
    Up(overhang);
    Feed();

    Down(b2Vec2(0.0f, 25.0f));
    Feed();
    EXPECT_NE(picker->hideTweenId, 0);
    EXPECT_EQ(owner.reports.size(), 1u);
    Tick(31);
    EXPECT_FALSE(picker->shown);
    EXPECT_EQ(picker->showAmount, 0.0f);
}

TEST_F(Picker, WithoutPalettePixelsTheColoursAreBlackButTheIndexesStillCount)
{
    // The picture loaded without keeping its pixels (the picker shares the palette's picture,
    // so it goes first).
    picker.reset();
    palette = std::make_unique<ColorPalette>(new GameImage(ColorPalette::kPicture, "palette", true, false));
    COLOR_PALETTE = palette.get();
    picker = std::make_unique<ColorPicker>(&owner);
    Open(0);
    Down(CellCentre(3, 2));
    Feed();
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0].index, 53);
    EXPECT_EQ(owner.reports[0].colour.r, 0.0f);
    EXPECT_EQ(owner.reports[0].colour.a, 1.0f);
}

}  // namespace
