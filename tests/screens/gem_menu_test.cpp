// The gem menu on its own: the cards each mode's offer shows and where, what a tap on a card
// does with the gem wallet, the fades that keep input out, and a tap beside the cards.

#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/ToastMessage.h"
#include "tests/screens/menu_scene.h"
#include "screens/wallets/GemMenu.h"
#include "widgets/GemBag.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class GemMenuTest : public menu_test::MenuScene {
protected:
    GemMenuTest()
    {
        TOAST_MESSAGE = &toasts;
        GEM_BAG = &wallet;
        setting()->gem = 10;
        menu = std::make_unique<GemMenu>(&screen);
    }
    ~GemMenuTest() override
    {
        menu.reset();
        GEM_BAG = nullptr;
        TOAST_MESSAGE = nullptr;
    }
    // Set up with `offer`, faded in and still.
    void Open(std::vector<GemInfo> const& offer)
    {
        menu->SetGems(offer);
        menu->Show();
        Frames(static_cast<int>(GemMenu::kFadeTime) + 1, [this] { Step(); });
        ASSERT_EQ(menu->showTween, 0);
    }
    // The menu's frame as the main screen runs it: input, then drawing (which places the
    // wallet and its free button).
    void Step()
    {
        menu->Update(context->input);
        menu->Draw(context->graphic);
    }
    void TapAt(b2Vec2 at) { Tap(at, [this] { Step(); }); }
    std::vector<int> ShownTypes() const
    {
        std::vector<int> types;
        for (GemItem* card : menu->shown)
            types.push_back(card->type);
        return types;
    }
    // The texts the menu draws that can be seen (a price is measured unseen first).
    std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (auto const& label : Labels([this](GameGraphic* g) { menu->Draw(g); }))
            if (label.colour.a > 0)
                out.push_back(label.text);
        return out;
    }

    ToastMessage toasts;
    GemBag wallet{nullptr};
    std::unique_ptr<GemMenu> menu;
};

TEST_F(GemMenuTest, EachModeShowsItsOfferInItsOrder)
{
    struct Case {
        const char* mode;
        std::vector<GemInfo> offer;
        std::vector<int> types;
        std::vector<b2Vec2> centres;  // of the frames
        bool wallet;
        std::vector<std::string> prices;
    } const cases[] = {
        {"waves",
         {{GEM_HEALTH_POTION, 5}, {GEM_MANA_POTION, 3}, {GEM_CUSTOM, 0}},
         {8, 9, 4},
         {{-20.5f, 4.0f}, {0.0f, 0.0f}, {20.5f, -4.0f}},
         true,
         {"cost ", "5", "cost ", "3", "free"}},
        {"story", {{GEM_HEALTH_POTION, 5}, {GEM_MANA_POTION, 3}}, {8, 9}, {{-10.25f, 2.0f}, {10.25f, -2.0f}}, true,
         {"cost ", "5", "cost ", "3"}},
        {"practice", {{GEM_SPEED, -1}}, {3}, {{0.0f, 0.0f}}, false, {"watch video"}},
        {"practice with custom bots", {{GEM_CUSTOM, 0}}, {4}, {{0.0f, 0.0f}}, false, {"free"}},
        {"demo", {}, {}, {}, false, {}},
        // A kind without a card is left out; one listed twice shows twice at the later cost.
        // (It is the same card: drawn twice where the later place puts it.)
        {"odd offer", {{42, 1}, {GEM_SNIPER, 2}, {GEM_SNIPER, -1}}, {2, 2}, {{10.25f, -2.0f}, {10.25f, -2.0f}}, true,
         {"watch video", "watch video"}},
    };
    for (Case const& c : cases) {
        menu->SetGems(c.offer);
        EXPECT_EQ(ShownTypes(), c.types) << c.mode;
        EXPECT_EQ(menu->gemCounterWanted, c.wallet) << c.mode;
        ASSERT_EQ(menu->shown.size(), c.centres.size()) << c.mode;
        for (size_t i = 0; i < c.centres.size(); ++i) {
            GemItem* card = menu->shown[i];
            EXPECT_NEAR(card->frame->position.x, c.centres[i].x, 1e-4f) << c.mode << " card " << i;
            EXPECT_NEAR(card->frame->position.y, c.centres[i].y, 1e-4f) << c.mode << " card " << i;
            // The tag hangs under the frame, its right edge on the card's centre line.
            EXPECT_NEAR(card->priceTag->position.x + card->priceTag->size.x * 0.5f, c.centres[i].x, 1e-4f);
            EXPECT_LT(card->priceTag->position.y, card->frame->position.y - card->frame->size.y * 0.5f);
            // The touch area reaches from the frame's top to the tag's bottom.
            const GameSprite* hit = card->hitButton->sprite;
            EXPECT_NEAR(hit->position.y + hit->size.y * 0.5f, card->frame->position.y + card->frame->size.y * 0.5f,
                        1e-4f);
            EXPECT_NEAR(hit->position.y - hit->size.y * 0.5f,
                        card->priceTag->position.y - card->priceTag->size.y * 0.5f, 1e-4f);
            // A card paid by a video wears the other frame.
            menu->visible = true;
            menu->progress = 1.0f;
            DrawnBy([this](GameGraphic* g) { menu->Draw(g); });
            EXPECT_EQ(card->frame->frameIndex, card->cost < 0 ? 1 : 0) << c.mode;
        }
        menu->visible = true;
        menu->progress = 1.0f;
        std::vector<std::string> prices;
        for (std::string const& text : Texts()) {
            // A number that is not the wallet's balance is a price.
            const bool number = !text.empty() && std::isdigit(static_cast<unsigned char>(text[0])) &&
                                text != std::to_string(setting()->gem);
            if (text == "cost " || text == "free" || text == "watch video" || number)
                prices.push_back(text);
        }
        EXPECT_EQ(prices, c.prices) << c.mode;
        const auto drawn = DrawnBy([this](GameGraphic* g) { menu->Draw(g); });
        EXPECT_EQ(Only(drawn, "game_images/gem/free_gem").size(), c.wallet ? 1u : 0u) << c.mode;
    }
}

TEST_F(GemMenuTest, CardLabels)
{
    struct Case {
        int type;
        int wave;
        const char* label;
    } const cases[] = {
        {GEM_SKIP, 2, "To Wave 3"},         {GEM_SKIP, 3, "To Wave 3"},
        {GEM_SKIP, 7, "To Wave 7"},         {GEM_LEVEL_UP, 7, "+30% Strength"},
        {GEM_MORE_SUPPLY, 0, "More Foods"}, {GEM_MORE_BARRIER, 0, "Protector Ring"},
        {GEM_X2_SCORE, 0, "x2 Score"},
    };
    for (Case const& c : cases) {
        setting()->waveModeScore = c.wave;
        EXPECT_STREQ(menu->Card(c.type)->Label(), c.label);
    }
}

TEST_F(GemMenuTest, ATappedCardIsPaidThenReported)
{
    struct Case {
        const char* what;
        GemInfo card;
        int gems;
        Calls heard;
        int gemsAfter;
        bool saved;
        std::vector<std::string> sounds;
    } const cases[] = {
        {"priced, enough gems", {GEM_HEALTH_POTION, 5}, 5, {"gem paid"}, 0, true, {"button", "gem"}},
        {"priced, one short", {GEM_HEALTH_POTION, 5}, 4, {}, 4, false, {"button", "blink2"}},
        {"free", {GEM_CUSTOM, 0}, 0, {"gem paid"}, 0, true, {"button"}},
        {"for a video", {GEM_SPEED, -1}, 0, {"gem video"}, 0, false, {"button"}},
    };
    for (Case const& c : cases) {
        screen.calls.clear();
        screen.values.clear();
        platform::AudioEngine::ClearCalls();
        platform::FileSystem::Remove(dir.Path() + "setting.dat");
        setting()->gem = c.gems;
        Open({c.card});
        TapAt(b2Vec2(0.0f, 0.0f));
        EXPECT_EQ(screen.calls, c.heard) << c.what;
        if (!c.heard.empty()) {
            EXPECT_EQ(screen.values[0], static_cast<float>(c.card.type)) << c.what;
        }
        EXPECT_EQ(setting()->gem, c.gemsAfter) << c.what;
        EXPECT_EQ(SaveFileExists(), c.saved) << c.what;
        EXPECT_EQ(PlayedSounds(), c.sounds) << c.what;
        EXPECT_TRUE(menu->visible) << c.what << ": the screen closes the menu, not the card";
    }
}

TEST_F(GemMenuTest, ATouchBesideTheCardsClosesAndNoTouchCountsWhileFading)
{
    menu->SetGems({{GEM_HEALTH_POTION, 5}});
    menu->Show();
    EXPECT_TRUE(menu->visible);
    // Fading in: neither the card nor the space beside it answers.
    TapAt(b2Vec2(0.0f, 0.0f));
    TapAt(b2Vec2(30.0f, -20.0f));
    EXPECT_TRUE(screen.calls.empty());
    Frames(30);
    // The wallet's box (not its free button) is no control: a touch there closes the menu.
    SetFinger(0, 1, b2Vec2(-4.0f, 20.0f), b2Vec2(-4.0f, 20.0f));
    Frame([this] {
        menu->Update(context->input);
        EXPECT_EQ(context->input->fingers[0].state, 0) << "the closing touch is taken";
    });
    EXPECT_EQ(screen.calls, Calls{"resume gem"});
}

TEST_F(GemMenuTest, AStoppedFadeForgetsItsNumber)
{
    menu->SetGems({});
    menu->Show();
    Frames(10);
    menu->Hide();
    EXPECT_EQ(menu->showTween, 0);
    EXPECT_NE(menu->hideTween, 0);
    EXPECT_EQ(menu->progress, 1.0f) << "a fade-out starts from full opacity";
    Frames(10);
    menu->Show();
    EXPECT_EQ(menu->hideTween, 0);
    Frames(31);
    EXPECT_TRUE(menu->visible) << "the stopped fade-out does not hide it";
    EXPECT_EQ(menu->showTween, 0);
    // An empty offer: any touch closes.
    TapAt(b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(screen.calls, Calls{"resume gem"});
    menu->Hide();
    Frames(31);
    EXPECT_FALSE(menu->visible);
}

TEST_F(GemMenuTest, SlidingAwayHidesIt)
{
    Open({{GEM_CUSTOM, 0}});
    menu->Slide(b2Vec2(0.0f, 60.0f), true);
    TapAt(b2Vec2(0.0f, 0.0f));
    EXPECT_TRUE(screen.calls.empty()) << "no input while sliding";
    Frames(31);
    EXPECT_FALSE(menu->visible);
    EXPECT_EQ(menu->slideTween, 0);
    menu->Slide(b2Vec2(0.0f, 0.0f), false);
    EXPECT_TRUE(menu->visible);
}

}  // namespace
