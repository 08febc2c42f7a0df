// The coin and gem wallets: payments and refusals with their sounds and toasts, the wiggle of
// the free button, the free button's request, the video reward and the box that follows the
// balance's width one frame late.

#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/ToastMessageItem.h"
#include "tests/modes/hud_scene.h"
#include "widgets/CoinBag.h"
#include "widgets/GemBag.h"
#include "widgets/HudSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts coin and gem requests apart, so a request sent to the wrong delegate method shows up.
class Owner : public CoinBagDelegate, public GemBagDelegate {
public:
    void RequestFreeCoin() override { ++coinRequests; }
    void RequestFreeGem() override { ++gemRequests; }
    int coinRequests = 0;
    int gemRequests = 0;
};

class Wallets : public hud_test::HudScene {
protected:
    // The toasts member is complete before this body runs, and the destructor's body clears the
    // global pointer before the member is destroyed, so the pointer never outlives its object.
    Wallets() { TOAST_MESSAGE = &toasts; }
    ~Wallets() override { TOAST_MESSAGE = nullptr; }

    // The texts of the toasts not sent away.
    std::vector<std::string> Toasts() const
    {
        std::vector<std::string> out;
        for (ToastMessageItem* item : toasts.items) {
            // A toast being sent away stays in the list with a running hide action; only those
            // without one count as showing.
            if (item->hideAction == 0)
                out.push_back(item->text);
        }
        return out;
    }
    static std::vector<std::string> Sounds()
    {
        // Reading also clears the record, so each call returns just the sounds since the call
        // before.
        std::vector<std::string> out = PlayedSounds();
        platform::AudioEngine::ClearCalls();
        return out;
    }
    void DrawAt(WalletBag& bag, float opacity)
    {
        // The bag takes its opacity from the alpha of the colour set on the graphic, so this is
        // how a test fades it.
        context->graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity));
        bag.Draw(context->graphic, b2Vec2(0.0f, 20.0f), 3.2f);
    }

    ToastMessage toasts;
    Owner owner;
    CoinBag coins{&owner};
    GemBag gems{&owner};
};

// One payment and all its effects: the result, the balance, the sounds, the toasts and whether the
// free button starts to wiggle.
struct PayCase {
    const char* name;
    bool coin;       // the coin bag, else the gem bag
    int balance;
    int price;
    bool showPrice;  // coin bag only
    bool paid;
    int balanceAfter;
    std::vector<std::string> sounds;
    std::vector<std::string> toasts;
    bool signals;
};

TEST_F(Wallets, PaymentsAndRefusalsAsATable)
{
    // A price equal to the balance is paid, one coin more is refused. A negative price is refused
    // without sound, toast or signal, so it cannot raise the balance. A price of 0 succeeds in
    // both bags, but only the coin bag plays its sound.
    const PayCase cases[] = {
        {"coins_exact", true, 100, 100, true, true, 0, {"gold"}, {}, false},
        {"coins_one_short", true, 100, 101, true, false, 100, {"blink2"}, {"Need 101 coins to buy"}, true},
        {"coins_short_no_price", true, 100, 250, false, false, 100, {"blink2"}, {"Not enough coins"}, true},
        {"coins_free_still_rings", true, 5, 0, true, true, 5, {"gold"}, {}, false},
        {"coins_negative_refused", true, 100, -50, true, false, 100, {}, {}, false},
        {"gems_exact", false, 3, 3, false, true, 0, {"gem"}, {}, false},
        {"gems_short", false, 2, 3, false, false, 2, {"blink2"}, {"Not enough gems"}, true},
        {"gems_free_silent", false, 0, 0, false, true, 0, {}, {}, false},
        {"gems_negative_refused", false, 10, -1, false, false, 10, {}, {}, false},
    };
    for (const PayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both balances start equal, so the one that must not change can be compared with the same
        // number.
        setting()->coin = c.balance;
        setting()->gem = c.balance;
        Sounds();
        WalletBag& bag = c.coin ? static_cast<WalletBag&>(coins) : gems;
        // Ends the signal and toasts of the case before; otherwise the refusal in gems_short would
        // still be signalling in gems_free_silent.
        bag.StopSignal();
        toasts.HideAll();

        const bool paid = c.coin ? coins.Pay(c.price, c.showPrice) : gems.Pay(c.price);

        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(c.coin ? setting()->coin : setting()->gem, c.balanceAfter);
        EXPECT_EQ(c.coin ? setting()->gem : setting()->coin, c.balance) << "the other balance stays";
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(Toasts(), c.toasts);
        EXPECT_EQ(bag.IsSignalling(), c.signals);
    }
    EXPECT_FALSE(SaveFileExists()) << "the caller saves a payment it keeps";
}

TEST_F(Wallets, TheSignalWigglesTheFreeButtonForThreeSwellsOnce)
{
    setting()->coin = 0;
    GameSprite* sprite = coins.freeButton->sprite;
    ASSERT_NE(sprite, nullptr);
    const b2Vec2 rest = sprite->size;
    EXPECT_FLOAT_EQ(rest.x, 12.0f);
    // The picture is 160 x 112, so a width of 12 gives a height of 8.4.
    EXPECT_NEAR(rest.y, 12.0f * 112.0f / 160.0f, 1e-4f) << "in the picture's proportion";

    ASSERT_FALSE(coins.Pay(10, true));
    // The tween's id is kept to tell later whether the second refusal started a new one.
    const int firstHeightTween = coins.heightTween;
    // A tween starts moving at the first tick after the one it was added in.
    Frames(21);
    // The three swells share 120 frames, 40 each, so the first peaks after 20, at 12 * 1.25 = 15.
    // The extra frame is the one in which the tween does not move yet.
    EXPECT_NEAR(sprite->size.x, 15.0f, 0.05f) << "a quarter wider at the top of a swell";
    EXPECT_NEAR(sprite->size.y, 1.25f * rest.y, 0.05f);
    Frames(5);
    EXPECT_LT(sprite->angle, -0.2f) << "swung toward the balance";

    // A second refusal toasts and sounds again but does not restart the wiggle.
    Frames(34);
    // Drops the sound of the first refusal, so that the next check sees only the second.
    Sounds();
    ASSERT_FALSE(coins.Pay(10, false));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"blink2"}));
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"Not enough coins"})) << "the new toast sends the first away";
    EXPECT_EQ(coins.heightTween, firstHeightTween);

    // 21 + 5 + 34 frames have passed, so this makes 120 and the signal is in its last frame; one
    // more ends it. Had the second refusal restarted the wiggle, it would run for about 60 frames
    // longer.
    Frames(60);
    EXPECT_TRUE(coins.IsSignalling());
    Frames(1);
    EXPECT_FALSE(coins.IsSignalling()) << "120 frame units after the first refusal";
    EXPECT_FLOAT_EQ(sprite->angle, 0.0f);
    EXPECT_FLOAT_EQ(sprite->size.x, rest.x);
    EXPECT_FLOAT_EQ(sprite->size.y, rest.y);
    Frames(10);
    EXPECT_FLOAT_EQ(sprite->angle, 0.0f) << "no tween is left behind";
}

TEST_F(Wallets, FadingInStopsTheSignalSteadyOrFadingOutDoesNot)
{
    setting()->gem = 0;
    // Drawn before the payment so that the bag already remembers 0.5, and the same opacity
    // afterwards does not count as fading in.
    DrawAt(gems, 0.5f);
    ASSERT_FALSE(gems.Pay(5));
    DrawAt(gems, 0.5f);
    DrawAt(gems, 0.3f);
    EXPECT_TRUE(gems.IsSignalling());
    // Each draw is compared with the one just before it: 0.4 is still below the first 0.5 but
    // above 0.3, so it counts as fading in and ends the signal.
    DrawAt(gems, 0.4f);
    EXPECT_FALSE(gems.IsSignalling());
    EXPECT_FLOAT_EQ(gems.freeButton->sprite->size.x, 12.0f);
}

TEST_F(Wallets, TheFreeButtonAsksTheOwnerAndEndsTheSignal)
{
    setting()->coin = 0;
    setting()->gem = 0;
    // Both bags are empty, so a price of 1 is refused and the signal is running when the button is
    // tapped.
    for (WalletBag* bag : {static_cast<WalletBag*>(&coins), static_cast<WalletBag*>(&gems)}) {
        DrawAt(*bag, 1.0f);
        bag == &coins ? (void)coins.Pay(1, true) : (void)gems.Pay(1);
        ASSERT_TRUE(bag->IsSignalling());
        Frames(20);
        // Read after the frames, so the tap goes to where the button is at that moment.
        const b2Vec2 at = bag->freeButton->sprite->position;
        Tap(at, [bag] { hud::PollButton(bag->freeButton.get(), GAME_CONTEXT->input); });
        EXPECT_FALSE(bag->IsSignalling());
    }
    EXPECT_EQ(owner.coinRequests, 1);
    EXPECT_EQ(owner.gemRequests, 1);
    EXPECT_EQ(setting()->coin, 0) << "asking pays nothing yet";
}

TEST_F(Wallets, AVideoRewardIsSavedAtOnce)
{
    // Starting above zero shows that the reward is added and does not replace the balance: 20 +
    // 500 = 520 and 1 + 15 = 16.
    setting()->coin = 20;
    setting()->gem = 1;
    coins.TakeRewardCoin();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"gold"}));
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"+ 500 coins"}));
    gems.TakeRewardGem();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"gem"}));
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"+ 15 gems"}));

    // Unlike a payment, which its caller has to save, a reward is already in the file here without
    // any further call.
    Setting saved;
    saved.Load("setting.dat");
    EXPECT_EQ(saved.coin, 520);
    EXPECT_EQ(saved.gem, 16);
}

TEST_F(Wallets, TheBoxFollowsTheBalanceWidthOneFrameLate)
{
    // The box's two straight strips are (content width - 3) wide.
    auto stripWidth = [this] {
        // Each call draws the bag once and so moves it on by one frame; an extra call would use up
        // the late frame that the checks below look for. -1 means that no strip was drawn.
        const auto strips = Only(DrawnBy([this](GameGraphic* g) {
                                     g->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
                                     coins.Draw(g, b2Vec2(0.0f, 20.0f), 3.2f);
                                 }),
                                 "game_images/mask");
        return strips.empty() ? -1.0f : strips[0].extent.x;
    };
    setting()->coin = 99;
    const float first = stripWidth();
    // With a text width of 0, the content is the paddings, the icon's room, the gap and the 12
    // wide button; the last 3 come off for the strips.
    EXPECT_NEAR(first, 0.0f + 0.4f + 3.0f + WalletBag::kButtonGap + 12.0f - 3.0f, 0.11f) << "no text measured before";
    const float twoDigits = stripWidth();
    EXPECT_GT(twoDigits, first);
    setting()->coin = 100;
    // This draw still uses the width measured for 99 and measures 100 for the next one.
    EXPECT_NEAR(stripWidth(), twoDigits, 1e-4f) << "the frame the number grows";
    EXPECT_GT(stripWidth(), twoDigits) << "the frame after";
}

}  // namespace
