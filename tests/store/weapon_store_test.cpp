// The weapon store: the catalogue against the save data, the grid's geometry, sliding in and
// out, picking a weapon, the info panel, and the touches it takes.

#include "store/WeaponInfoDisplayer.h"
#include "store/WeaponStore.h"
#include "tests/store/store_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records the types picked and marks each item equipped itself, so the store treats a picked
// weapon as part of the loadout from then on.
class Picker : public WeaponStoreDelegate {
public:
    void DidEquipWeapon(WeaponItem* item) override
    {
        picked.push_back(item->type);
        item->equipped = true;
    }
    std::vector<int> picked;
};

class Store : public store_test::StoreScene {
protected:
    void Step(WeaponStore& store) { Frame([&] { store.Update(context->input); }); }
    // Runs the slide-in to its end. Tests that tap a weapon need this, since touches during the
    // slide are taken but not acted on.
    void Open(WeaponStore& store)
    {
        store.Show();
        Frames(32, [&] { store.Update(context->input); });
    }
    Picker picker;
};

struct SavedCase {
    const char* name;
    // Type and count in turn: {14, 12, 15, 3} is 12 claws and 3 gloves.
    std::vector<int> weapons;
    std::vector<int> equipped;
    int gloves, claws, kunai;
    bool gloveEquipped;
};

// A weapon without a saved pair starts from its default, 30 for gloves and kunai and 0 for claws.
// Saved 14, 1, 14, 2 leaves 2 claws, a lone 14 changes nothing, and type 27, not in the catalogue,
// is skipped together with its count of 99.
TEST_F(Store, TheCatalogueReadsAndRewritesTheSavedWeapons)
{
    const SavedCase cases[] = {
        {"first_run", {}, {15, 24, 0}, 30, 0, 30, true},
        {"saved_counts", {14, 12, 15, 3}, {14}, 3, 12, 30, false},
        {"unknown_type_dropped", {27, 99, 24, 5}, {}, 30, 0, 5, false},
        {"odd_number_ignored", {14}, {}, 30, 0, 30, false},
        {"later_pair_wins", {14, 1, 14, 2}, {}, 30, 2, 30, false},
    };
    for (SavedCase const& c : cases) {
        SCOPED_TRACE(c.name);
        setting()->weapons = c.weapons;
        setting()->equipWeapons = c.equipped;
        // Building the store is enough: the constructor reads both lists and writes the weapons
        // list back in full, 23 pairs making 46 numbers.
        WeaponStore store(nullptr);
        ASSERT_EQ(store.items.size(), 23u);
        EXPECT_EQ(store.FindItem(ITEM_GLOVE)->count, c.gloves);
        EXPECT_EQ(store.FindItem(ITEM_CLAW)->count, c.claws);
        EXPECT_EQ(store.FindItem(ITEM_KUNAI)->count, c.kunai);
        EXPECT_EQ(store.FindItem(ITEM_GLOVE)->equipped, c.gloveEquipped);
        ASSERT_EQ(setting()->weapons.size(), 46u) << "every weapon's pair, in catalogue order";
        EXPECT_EQ(setting()->weapons[0], ITEM_GLOVE);
        EXPECT_EQ(setting()->weapons[45], store.items.back()->count);
        EXPECT_EQ(CountIn(setting()->weapons, 27), -1);
    }
    WeaponStore store(nullptr);
    EXPECT_EQ(store.FindItem(ITEM_GLOVE)->unitPrice, 3) << "from the factory's weapon table";
    EXPECT_EQ(store.FindItem(ITEM_GLOVE)->damage, 25);
}

// Weapons are 8 wide, one unit apart, four to a column, so 23 of them need six columns: 6 x 8 + 5
// = 53 wide and 4 x 8 + 3 = 35 high.
TEST_F(Store, TheGridSlidesInFromTheLeftEdge)
{
    WeaponStore store(&picker);
    EXPECT_FLOAT_EQ(store.gridWidth, 53.0f);
    EXPECT_FLOAT_EQ(store.gridHeight, 35.0f);
    // Closed: the right edge one unit left of the view (80 x 60).
    EXPECT_FLOAT_EQ(store.gridCentre.x + store.gridWidth / 2.0f, -41.0f);
    EXPECT_FLOAT_EQ(store.gridCentre.y - store.gridHeight / 2.0f, -29.0f);
    Open(store);
    EXPECT_FLOAT_EQ(store.gridCentre.x - store.gridWidth / 2.0f, -39.0f) << "open: one unit inside the left edge";
    // The first weapon top right, columns filled top to bottom from the right.
    EXPECT_NEAR(At(store.items[0].get()).x, -39.0f + 53.0f - 4.0f, 1e-4f);
    EXPECT_NEAR(At(store.items[0].get()).y, -29.0f + 35.0f - 4.0f, 1e-4f);
    EXPECT_NEAR(At(store.items[3].get()).y, At(store.items[0].get()).y - 27.0f, 1e-4f);
    EXPECT_NEAR(At(store.items[4].get()).x, At(store.items[0].get()).x - 9.0f, 1e-4f);
    // One unit right of and above the open grid's top right corner, (14, 6).
    EXPECT_FLOAT_EQ(store.infoAnchor.x, 15.0f);
    EXPECT_FLOAT_EQ(store.infoAnchor.y, 7.0f);
}

TEST_F(Store, PickingEquipsOnlyWeaponsNotEquippedAndAlwaysShowsInfo)
{
    WeaponStore store(&picker);
    Open(store);
    WeaponItem* glove = store.FindItem(ITEM_GLOVE);
    WeaponItem* claw = store.FindItem(ITEM_CLAW);
    Tap(At(glove), [&] { store.Update(context->input); });
    EXPECT_TRUE(picker.picked.empty()) << "the glove is in the loadout already";
    ASSERT_EQ(store.infoDisplayers.size(), 1u);
    EXPECT_EQ(store.infoDisplayers[0]->item, glove);

    Frames(31, [&] { store.Update(context->input); });
    Tap(At(claw), [&] { store.Update(context->input); });
    EXPECT_EQ(picker.picked, (std::vector<int>{ITEM_CLAW}));
    EXPECT_EQ(store.selectedItem, claw);
    ASSERT_EQ(store.infoDisplayers.size(), 2u);
    // New panels go to the back, so index 0 is still the glove's, closing while the claw's comes
    // in.
    EXPECT_NE(store.infoDisplayers[0]->closeTweenId, 0) << "the old panel goes as the new one comes";
    Frames(32, [&] { store.Update(context->input); });
    EXPECT_EQ(store.infoDisplayers.size(), 1u) << "a closed panel is deleted";

    // The panel: the pack's cost (3 coins x 10) and the damage.
    std::vector<std::string> texts;
    // Index 0 is now the claw's panel; none owned shows as "--", as on the button.
    for (platform::DrawRecord const& r : Labels([&](GameGraphic* g) { store.infoDisplayers[0]->Draw(g); }))
        texts.push_back(r.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"x", "--", "Cost: ", "40", "Damage: ", "+", "40"}));
}

struct TouchCase {
    const char* name;
    b2Vec2 at;  // relative to the open grid's bottom-left corner (-39, -29)
    bool staysOpen;
};

// The grid's touch area reaches one unit past its border: 0.5 to the left keeps the store open,
// 1.2 closes it. The info panel lies outside the grid, so touching it closes the store as well.
TEST_F(Store, TouchesOutsideTheGridCloseItAndNothingBelowSeesThem)
{
    const TouchCase cases[] = {
        {"gap_between_weapons", {8.5f, 4.0f}, true},
        {"within_a_unit_of_the_border", {-0.5f, 10.0f}, true},
        {"just_beyond", {-1.2f, 10.0f}, false},
        {"on_the_info_panel", {60.0f, 30.0f}, false},
    };
    for (TouchCase const& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponStore store(&picker);
        Open(store);
        const b2Vec2 p = b2Vec2(-39.0f, -29.0f) + c.at;
        SetFinger(0, 1, p, p);
        store.Update(context->input);
        EXPECT_EQ(context->input->fingers[0].state, 0) << "taken";
        context->input->ResetInput();
        // The closing tween starts in the same update as the touch; shown is checked after the
        // slide has had time to end.
        EXPECT_EQ(store.closeTweenId != 0, !c.staysOpen);
        Frames(31, [&] { store.Update(context->input); });
        EXPECT_EQ(store.shown, c.staysOpen);
    }
    WeaponStore store(&picker);
    store.Show();
    // Right of the open grid's edge at x = 14, where a touch would close the store once it is
    // open.
    SetFinger(0, 1, b2Vec2(30.0f, 25.0f), b2Vec2(30.0f, 25.0f));
    store.Update(context->input);
    EXPECT_EQ(context->input->fingers[0].state, 0) << "taken while sliding in too";
    EXPECT_EQ(store.closeTweenId, 0) << "but not acted on";
}

}  // namespace
