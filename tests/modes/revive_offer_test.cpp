// The revive offer: it comes up when the watched fighter dies, takes a price in gems, for free
// or for a video, and spends a life on a revive; refused payments, missing rewards and early
// taps change nothing.

#include "app/GameNotification.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "modes/shared/LostView.h"
#include "tests/modes/hud_scene.h"
#include "widgets/GemBag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the callbacks in order, so a test can compare the whole sequence; a completed revive must
// read show, hide, revive, with nothing doubled.
class Owner : public LostViewDelegate {
public:
    void LostViewDidShow() override { log.push_back("show"); }
    void LostViewDidHide() override { log.push_back("hide"); }
    void DidRevive() override { log.push_back("revive"); }
    std::vector<std::string> log;
};

// The main screen's side of the videos: a request is answered with the reward or not at all.
class VideoScreen : public NotificationDelegate {
public:
    // The reward is posted from inside the handler of the request itself, so with rewards set the
    // view can be paid while it is still dealing with the tap that asked.
    void NotificationCallback(int id, void*) override
    {
        if (id != NOTIFICATION_WATCH_VIDEO)
            return;
        ++requests;
        if (rewards)
            GAME_CONTEXT->notification->PostNotification(NOTIFICATION_REWARD_TAKEN, nullptr);
    }
    bool rewards = false;
    int requests = 0;
};

class ReviveOffer : public hud_test::HudScene {
protected:
    // The fixture's wallet becomes the global gem bag and the video screen starts observing before
    // a test creates its view.
    ReviveOffer()
    {
        fighter = AddFighter(0.0f, -1);
        GEM_BAG = &wallet;
        context->notification->AddObserver(&screen, NOTIFICATION_WATCH_VIDEO);
    }
    // The view goes first, while the owner it reports to and the wallet still exist. Deleting null
    // is harmless, so a test that has already deleted its view must set the pointer to null.
    ~ReviveOffer() override
    {
        delete view;
        context->notification->RemoveAllObservers(&screen);
        GEM_BAG = nullptr;
    }

    void Step() { view->Update(GAME_CONTEXT->input); }
    // The fighter dies and the offer finishes fading in.
    void DieAndWait(int frames = 91)
    {
        fighter->bone->SetHealth(0.0f);
        // The default of 91 frames covers 60 frame units in which nothing shows plus about 30 of
        // fading in. A smaller count leaves the offer half faded and deaf to taps.
        Frames(frames, [this] { Step(); });
    }
    void TapButton() { Tap(b2Vec2(0.0f, 0.0f), [this] { Step(); }); }

    Ragdoll* fighter = nullptr;
    GemBag wallet{nullptr};
    VideoScreen screen;
    Owner owner;
    // Owned by the fixture: each test creates its view with new, and the destructor deletes
    // whatever is left here.
    LostView* view = nullptr;
};

struct Case {
    const char* name;
    int cost;           // as SetCost; -1 the default video price
    int gems;           // in the wallet
    bool rewards;       // the video pays out
    int waitFrames;     // after the death before the tap
    bool revives;
    int gemsLeft;
    int videoRequests;
};

TEST_F(ReviveOffer, PricesAndAnswersAsATable)
{
    // Each refusal differs from a successful row in one respect. Three gems out of 5 leave 2,
    // while a wallet of 2 is refused and stays at 2; the last row has the gems of the first but
    // taps after 80 frames instead of 91.
    const Case cases[] = {
        {"gems_paid", 3, 5, false, 91, true, 2, 0},
        {"gems_short", 3, 2, false, 91, false, 2, 0},
        {"free", 0, 0, false, 91, true, 0, 0},
        {"video_rewarded", -1, 4, true, 91, true, 4, 1},
        {"video_never_paid", -1, 4, false, 91, false, 4, 1},
        {"tap_while_fading_in", 3, 5, false, 80, false, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fighter, which the previous row left dead. Without the healing the
        // new view would see a dead fighter on its first step.
        fighter->bone->SetHealth(100.0f);
        // Deleting the previous row's view logged another hide, which must not leak into this
        // row's sequence.
        owner.log.clear();
        setting()->gem = c.gems;
        screen.rewards = c.rewards;
        screen.requests = 0;
        view = new LostView(&owner, fighter);
        if (c.cost != -1)
            view->SetCost(c.cost);
        Frame([this] { Step(); });
        EXPECT_FALSE(view->isShown) << "a living fighter gets no offer";

        DieAndWait(c.waitFrames);
        TapButton();
        // Gives the fade-out time to finish, since the revive is reported after the hide. In the
        // refused rows the same wait shows that nothing happens late.
        Frames(60, [this] { Step(); });

        EXPECT_EQ(setting()->gem, c.gemsLeft);
        EXPECT_EQ(screen.requests, c.videoRequests);
        if (c.revives) {
            EXPECT_EQ(owner.log, (std::vector<std::string>{"show", "hide", "revive"}));
            EXPECT_FALSE(view->isShown);
            EXPECT_EQ(view->lifeCount, 2);
            EXPECT_FLOAT_EQ(view->fadeValue, 0.0f);
        } else {
            EXPECT_EQ(owner.log, (std::vector<std::string>{"show"}));
            EXPECT_TRUE(view->isShown) << "the offer stays up";
            EXPECT_EQ(view->lifeCount, 3);
        }
        delete view;
        view = nullptr;
        // Before the delete the last entry was revive or show, depending on the row, so a hide at
        // the end can only come from the destructor.
        EXPECT_EQ(owner.log.back(), "hide") << "going away tells the owner once more";
    }
}

TEST_F(ReviveOffer, FadesInAfterTheFallAndTakesNoTouchBefore)
{
    view = new LostView(&owner, fighter);
    fighter->bone->SetHealth(0.0f);
    Frame([this] { Step(); });
    ASSERT_TRUE(view->isShown);
    Frames(60, [this] { Step(); });
    EXPECT_LT(view->fadeValue, 0.05f) << "the first 60 frame units show nothing";
    // The action id is nonzero while the fade is pending or running and returns to 0 once the fade
    // value reaches 1.
    EXPECT_NE(view->showActionId, 0);
    Frames(31, [this] { Step(); });
    EXPECT_FLOAT_EQ(view->fadeValue, 1.0f);
    EXPECT_EQ(view->showActionId, 0);

    // Shown and idle: a touch anywhere is the offer's, not the fighter's.
    SetFinger(0, 1, b2Vec2(30.0f, 20.0f), b2Vec2(30.0f, 20.0f));
    // Update is called directly, without a whole frame, so the finger can be checked right after
    // the view has handled it. State 0 means the touch was consumed.
    view->Update(GAME_CONTEXT->input);
    EXPECT_EQ(context->input->fingers[0].state, 0);
}

TEST_F(ReviveOffer, AGemPriceOffersTheWalletsFreeGems)
{
    struct Asker : GemBagDelegate {
        void RequestFreeGem() override { ++requests; }
        int requests = 0;
    } asker;
    wallet.delegate = &asker;
    view = new LostView(&owner, fighter);
    view->SetCost(3);
    DieAndWait();
    DrawnBy([this](GameGraphic* g) { view->Draw(g); });
    // The tap aims at the position the wallet's button holds after the view has been drawn, so the
    // draw has to come first.
    Tap(wallet.freeButton->sprite->position, [this] { Step(); });
    EXPECT_EQ(asker.requests, 1);
    EXPECT_TRUE(view->isShown) << "asking for gems does not revive";
    // The asker is local to this test while the wallet belongs to the fixture and outlives it, so
    // the pointer is cleared before it dangles.
    wallet.delegate = nullptr;
}

TEST_F(ReviveOffer, ComesBackOnlyAfterTheFighterLivedAgain)
{
    view = new LostView(&owner, fighter);
    view->SetCost(0);
    DieAndWait();
    TapButton();
    Frames(60, [this] { Step(); });
    ASSERT_EQ(view->lifeCount, 2);
    Frames(10, [this] { Step(); });
    EXPECT_FALSE(view->isShown) << "still dead but waiting for the revive";

    // Any health above zero seen by one step ends the waiting; only then does the next death count
    // as a new one.
    fighter->bone->SetHealth(50.0f);
    Frame([this] { Step(); });
    EXPECT_FALSE(view->waitsForRevival);
    fighter->bone->SetHealth(0.0f);
    Frame([this] { Step(); });
    EXPECT_TRUE(view->isShown);
}

TEST_F(ReviveOffer, WithoutLivesOnlyTheTitleShows)
{
    view = new LostView(&owner, fighter);
    view->SetCost(0);
    view->lifeCount = 0;
    DieAndWait();
    // The price is free, so the missing lives are the only thing that can refuse this tap.
    TapButton();
    Frames(60, [this] { Step(); });
    EXPECT_TRUE(view->isShown);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"show"}));

    const auto drawn = DrawnBy([this](GameGraphic* g) { view->Draw(g); });
    EXPECT_TRUE(Only(drawn, "game_images/net/btn_revive").empty());
    EXPECT_TRUE(Only(drawn, "game_images/menu/life").empty());
}

TEST_F(ReviveOffer, HeartsPerLifeUpToTen)
{
    view = new LostView(&owner, fighter);
    DieAndWait();
    // The count is changed on a view that is already up, and drawing reads it afresh. Ten is the
    // last count that gets hearts; 11 draws none rather than a cut-off row.
    for (int lives : {1, 3, 10, 11}) {
        view->lifeCount = lives;
        const auto hearts = Only(DrawnBy([this](GameGraphic* g) { view->Draw(g); }), "game_images/menu/life");
        EXPECT_EQ(static_cast<int>(hearts.size()), lives <= 10 ? lives : 0) << lives;
        if (lives == 3) {
            // A row centred on the button, 4 apart.
            EXPECT_NEAR(hearts[0].centre.x, -4.0f, 0.05f);
            EXPECT_NEAR(hearts[2].centre.x, 4.0f, 0.05f);
        }
    }
}

TEST_F(ReviveOffer, RewardWhileHiddenOrFadingOutDoesNothing)
{
    view = new LostView(&owner, fighter);
    context->notification->PostNotification(NOTIFICATION_REWARD_TAKEN, nullptr);
    EXPECT_TRUE(owner.log.empty());
    view->SetCost(0);
    DieAndWait();
    TapButton();
    // A nonzero hide action means the free revive is already fading out. A second reward in this
    // window must not spend another life or report another revive.
    ASSERT_NE(view->hideActionId, 0);
    context->notification->PostNotification(NOTIFICATION_REWARD_TAKEN, nullptr);
    Frames(60, [this] { Step(); });
    EXPECT_EQ(owner.log, (std::vector<std::string>{"show", "hide", "revive"}));
    EXPECT_EQ(view->lifeCount, 2) << "one revive, one life";
}

}  // namespace
