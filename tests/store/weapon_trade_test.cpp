// The character screen's loadout: slots from the saved loadout, buying packs with and without
// coins, emptying and filling slots through the store, and the counts through the save file.

#include "store/WeaponTrade.h"
#include "tests/store/store_scene.h"
#include "world_plugins/hit/ScoreEffect.h"

#include <gtest/gtest.h>

namespace {

// Ignores the buy call; the tests read coins and counts from the settings, the store and the slots
// instead.
class Screen : public WeaponTradeDelegate {
public:
    void DidBuyWeapon(int) override {}
};

class Loadout : public store_test::StoreScene {
protected:
    void Step() { Frame([this] { trade->Update(context->input); }); }
    void TapAt(b2Vec2 p) { Tap(p, [this] { trade->Update(context->input); }); }
    // Builds a new trade from the settings as they are now, so a test sets coins, weapons and
    // loadout first. An earlier trade is freed, and slots or items taken from it dangle.
    WeaponTrade* Make()
    {
        trade = std::make_unique<WeaponTrade>(&screen);
        trade->store->ApplySetting();
        trade->InitListPosition();
        return trade.get();
    }
    // Declared before trade, so it outlives the trade that was given its address.
    Screen screen;
    std::unique_ptr<WeaponTrade> trade;
};

struct SlotsCase {
    const char* name;
    std::vector<int> saved;
    std::vector<int> shown;
};

// At least three slots show, empty ones as type 0. A saved type that is not known leaves its slot
// empty rather than moving the next one up: {27, 24} gives {0, 24, 0}.
TEST_F(Loadout, SlotsFollowTheSavedLoadout)
{
    const SlotsCase cases[] = {
        {"empty", {}, {0, 0, 0}},
        {"first_run", {15, 24, 0}, {15, 24, 0}},
        {"five", {15, 24, 0, 2, 3}, {15, 24, 0, 2, 3}},
        {"unknown_type", {27, 24}, {0, 24, 0}},
        {"repeated", {15, 15}, {15, 15, 0}},
    };
    for (SlotsCase const& c : cases) {
        SCOPED_TRACE(c.name);
        setting()->equipWeapons = c.saved;
        Make();
        EXPECT_EQ(trade->EquippedTypes(), c.shown);
        // 1.5 from the view's left and bottom edges (80 x 60), 1.5 apart.
        const WeaponTradeSlot* last = trade->slots.back().get();
        // Slots are 8 wide: the first centre is at -40 + 1.5 + 4 = -34.5 and each next one 9.5
        // further, so the last of three is at -15.5 and the last of five at 3.5.
        EXPECT_FLOAT_EQ(last->position.x, 4.0f - 40.0f + 1.5f + (c.shown.size() - 1) * 9.5f);
        EXPECT_FLOAT_EQ(last->position.y, 4.0f - 30.0f + 1.5f);
        for (std::unique_ptr<WeaponTradeSlot> const& slot : trade->slots) {
            const bool filled = slot->weaponType != ITEM_NONE;
            EXPECT_EQ(slot->item->addFrameSprite != nullptr, filled);
        }
    }
}

struct BuyCase {
    const char* name;
    int coins;
    bool bought;
    int coinsAfter;
    int glovesAfter;
};

// A pack is 10 gloves for 30 coins, on top of the 30 gloves a first run owns. The price may take
// the last coin; one coin short changes neither coins nor count.
TEST_F(Loadout, BuyingAPackWithAndWithoutCoins)
{
    const BuyCase cases[] = {
        {"enough", 100, true, 70, 40},
        {"exactly", 30, true, 0, 40},
        {"short", 29, false, 29, 30},
    };
    for (BuyCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a saved pair the gloves start at 30 again; otherwise the 40 from the case before
        // would carry over.
        setting()->weapons.clear();
        setting()->coin = c.coins;
        Make();
        WeaponTradeSlot* gloves = trade->slots[0].get();
        TapAt(gloves->position);
        EXPECT_EQ(setting()->coin, c.coinsAfter);
        EXPECT_EQ(gloves->item->count, c.glovesAfter);
        EXPECT_EQ(trade->store->FindItem(ITEM_GLOVE)->count, c.glovesAfter);
        // At once in memory, so that any save while the screen is open keeps coins and units
        // together.
        EXPECT_EQ(CountIn(setting()->weapons, ITEM_GLOVE), c.glovesAfter);
        ASSERT_EQ(trade->scoreEffect->items.size(), c.bought ? 1u : 0u);
        if (c.bought) {
            EXPECT_EQ(trade->scoreEffect->items[0]->value, -30);
            EXPECT_NEAR(trade->scoreEffect->items[0]->position.y, gloves->position.y + 4.0f + 2.0f, 0.2f);
        } else {
            EXPECT_FALSE(toasts.items.empty()) << "the coin bag says why";
        }
        EXPECT_FALSE(SaveFileExists()) << "the character screen saves when done";
    }
}

TEST_F(Loadout, EmptyingAndFillingASlotThroughTheStore)
{
    Make();
    WeaponTradeSlot* gloves = trade->slots[0].get();
    TapAt(gloves->deleteButton->sprite->position + b2Vec2(0.0f, 2.5f));  // the widened touch area
    // Emptying leaves a 0 in place, so the kunai stays in the second slot.
    EXPECT_EQ(trade->EquippedTypes(), (std::vector<int>{0, 24, 0}));
    EXPECT_FALSE(trade->store->FindItem(ITEM_GLOVE)->equipped);
    EXPECT_EQ(trade->store->FindItem(ITEM_GLOVE)->count, 30) << "the units stay owned";
    EXPECT_EQ(gloves->item->addFrameSprite, nullptr);

    TapAt(gloves->position);
    ASSERT_TRUE(trade->store->shown) << "an empty slot opens the store";
    Frames(32, [this] { Step(); });
    // The claw, owned none, then the glove again: the second pick replaces the first.
    TapAt(At(trade->store->FindItem(ITEM_CLAW)));
    EXPECT_EQ(trade->EquippedTypes(), (std::vector<int>{14, 24, 0}));
    EXPECT_EQ(gloves->item->count, 0);
    // The store stays open after a pick and goes on filling the same slot; the weapon replaced is
    // no longer equipped and may be picked again.
    TapAt(At(trade->store->FindItem(ITEM_GLOVE)));
    EXPECT_EQ(trade->EquippedTypes(), (std::vector<int>{15, 24, 0}));
    EXPECT_FALSE(trade->store->FindItem(ITEM_CLAW)->equipped);
    TapAt(At(trade->store->FindItem(ITEM_KUNAI)));
    EXPECT_EQ(trade->EquippedTypes(), (std::vector<int>{15, 24, 0})) << "an equipped weapon is not picked twice";

    // The store takes every touch while open: the slot under it does not buy.
    const int coins = setting()->coin;
    TapAt(trade->slots[1]->position);
    EXPECT_EQ(setting()->coin, coins);
}

TEST_F(Loadout, CountsRoundTripThroughTheSaveFile)
{
    setting()->coin = 1000;
    Make();
    // Each pack costs 30: one of gloves and two of kunai take 90 coins and lift the starting 30
    // units of each to 40 and 50.
    TapAt(trade->slots[0]->position);  // 10 gloves
    TapAt(trade->slots[1]->position);  // 10 kunai
    TapAt(trade->slots[1]->position);
    // What the character screen's Done writes.
    setting()->equipWeapons = trade->EquippedTypes();
    ASSERT_TRUE(setting()->Save("setting.dat"));

    // Clears the lists in memory, so what is checked below can have come from the file alone.
    context->setting->weapons.clear();
    context->setting->equipWeapons.clear();
    Setting reloaded = Reloaded();
    EXPECT_EQ(reloaded.coin, 1000 - 30 - 60);
    *context->setting = reloaded;
    Make();
    EXPECT_EQ(trade->store->FindItem(ITEM_GLOVE)->count, 40);
    EXPECT_EQ(trade->store->FindItem(ITEM_KUNAI)->count, 50);
    EXPECT_EQ(trade->slots[1]->item->count, 50);
    EXPECT_EQ(trade->EquippedTypes(), (std::vector<int>{15, 24, 0}));
}

TEST_F(Loadout, DrawnInTheMenuViewWhateverTheCamera)
{
    Make();
    // A camera 30 units off the menu's view, which must neither shift the slots nor be left
    // changed.
    context->camera->centre.Set(30.0f, 0.0f);
    context->camera->UpdateCamera();
    const auto frames = Only(DrawnBy([this](GameGraphic* g) { trade->Draw(g); }), "game_images/weapon_trade/frame");
    // One frame for each slot, the empty third included; the closed store adds none.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NEAR(frames.back().centre.x, trade->slots[0]->position.x, 0.05f) << "slots drawn last first";
    EXPECT_FLOAT_EQ(context->camera->centre.x, 30.0f) << "the caller's camera comes back";
}

}  // namespace
