// The weapon button: frame, icon, count and add frame as the count and type ask, in the
// caller's colour; the add frame stays where it was made.

#include "tests/store/store_scene.h"
#include "widgets/WeaponItem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Draws single weapon buttons in the store scene and checks what was recorded: pictures through
// DrawnBy and Only, texts through Labels.
class WeaponItems : public store_test::StoreScene {
protected:
    // Draws the item once and keeps the labels' strings in the order they were recorded; a button
    // that writes no count gives an empty vector.
    std::vector<std::string> Texts(WeaponItem& item)
    {
        std::vector<std::string> out;
        for (platform::DrawRecord const& r : Labels([&](GameGraphic* g) { item.Draw(g); }))
            out.push_back(r.text);
        return out;
    }
};

struct DrawCase {
    const char* name;
    RDItemTypeEnum type;
    int count;
    bool addFrame;
    std::vector<std::string> texts;
    float iconRise;  // of the icon's centre above the button's, world units (size 9)
    bool drawsAddFrame;
};

// None owned reads "--" rather than 0, while the unlimited and the empty weapon have no text at
// all. The icon is expected one unit up in the two cases that show a text and level with the
// button in the two that do not.
TEST_F(WeaponItems, CountsIconsAndAddFrameAsATable)
{
    const DrawCase cases[] = {
        {"none_owned", ITEM_GLOVE, 0, true, {"--"}, 1.0f, true},
        {"one", ITEM_GLOVE, 1, false, {"1"}, 1.0f, false},
        {"unlimited", ITEM_SWORD, WeaponItem::kUnlimited, true, {}, 0.0f, true},
        {"empty_weapon", ITEM_NONE, 5, true, {}, 0.0f, false},
    };
    for (DrawCase const& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponItem item(c.type, c.count, b2Vec2(10.0f, 5.0f), 9.0f);
        // The empty weapon asks for the add frame too, with a count of 5, and must still draw
        // neither.
        item.EnableAddAction(c.addFrame);
        EXPECT_EQ(Texts(item), c.texts);
        const auto drawn = DrawnBy([&](GameGraphic* g) { item.Draw(g); });
        const std::string icon = std::string("game_images/weapon_trade/") + WeaponItem::IconName(c.type);
        const auto icons = Only(drawn, icon);
        // Stops here on a missing icon, as icons[0] is read next.
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_NEAR(icons[0].centre.y - 5.0f, c.iconRise, 0.02f);
        EXPECT_EQ(Only(drawn, "game_images/weapon_trade/frame_add").size(), c.drawsAddFrame ? 1u : 0u);
    }
    EXPECT_STREQ(WeaponItem::IconName(ITEM_NONE), "unknown");
}

// For the pictures the caller's alpha is scaled and the channels kept: 0.8 x 0.7 = 0.56, green
// still 0.5. The count has its channels scaled by 0.3, so green is 0.5 x 0.3 = 0.15, about 38 of
// 255.
TEST_F(WeaponItems, FrameAndIconAtSeventyPercentTheCountDarker)
{
    WeaponItem item(ITEM_KUNAI, 30, b2Vec2(0.0f, 0.0f), 9.0f);
    context->graphic->SetColor(GameColor(1.0f, 0.5f, 1.0f, 0.8f));
    const auto drawn = DrawnBy([&](GameGraphic* g) { item.Draw(g); });
    for (const char* picture : {"game_images/weapon_trade/frame", "game_images/weapon_trade/kunai"}) {
        const auto parts = Only(drawn, picture);
        ASSERT_EQ(parts.size(), 1u) << picture;
        EXPECT_NEAR(parts[0].a, 0.56f, 0.01f) << picture;
        EXPECT_NEAR(parts[0].g, 0.5f, 0.01f) << picture;
    }
    const auto labels = Labels([&](GameGraphic* g) { item.Draw(g); });
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NEAR(labels[0].colour.r, 0.3f * 255.0f, 2.0f) << "30% of the caller's red";
    EXPECT_NEAR(labels[0].colour.g, 0.15f * 255.0f, 2.0f);
    EXPECT_EQ(context->graphic->color.a, 0.8f) << "the caller's colour comes back";
}

TEST_F(WeaponItems, TheAddFrameStaysWhereItWasMade)
{
    WeaponItem item(ITEM_AXE, 3, b2Vec2(1.0f, 2.0f), 8.0f);
    item.EnableAddAction(true);
    GameSprite* first = item.addFrameSprite.get();
    item.EnableAddAction(true);
    EXPECT_EQ(item.addFrameSprite.get(), first) << "one frame only";
    // Moves the button alone. The frame keeps x = 1 until it is removed and made again, when it
    // takes the button's place of that moment, x = 20.
    item.button->sprite->position.Set(20.0f, 2.0f);
    EXPECT_FLOAT_EQ(item.addFrameSprite->position.x, 1.0f);
    item.EnableAddAction(false);
    EXPECT_EQ(item.addFrameSprite, nullptr);
    item.EnableAddAction(true);
    EXPECT_FLOAT_EQ(item.addFrameSprite->position.x, 20.0f);
    EXPECT_FLOAT_EQ(item.addFrameSprite->size.x, 8.0f);
}

TEST_F(WeaponItems, ATapGoesToTheDelegateIfAny)
{
    struct Picker : WeaponItemDelegate {
        void DidSelectWeapon(WeaponItem* item) override { picked = item; }
        WeaponItem* picked = nullptr;
    } picker;
    WeaponItem item(ITEM_GUN, 3, b2Vec2(0.0f, 0.0f), 8.0f);
    // No delegate is set yet, so this tap has nobody to tell and must simply pass.
    Tap(b2Vec2(0.0f, 0.0f), [&] { hud::PollButton(item.button.get(), GAME_CONTEXT->input); });
    item.delegate = &picker;
    Tap(b2Vec2(0.0f, 0.0f), [&] { hud::PollButton(item.button.get(), GAME_CONTEXT->input); });
    EXPECT_EQ(picker.picked, &item);
}

}  // namespace
