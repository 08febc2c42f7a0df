// The rate-us request on its own: modal from the notification on, answerable once faded in,
// each answer saved before anything else happens.

#include "app/GameNotification.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "tests/screens/menu_scene.h"
#include "screens/settings/RateView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class RateViewTest : public menu_test::MenuScene {
protected:
    RateViewTest() { view = std::make_unique<RateView>(); }
    // One frame as the main screen runs it: the view's input, the tweens, its drawing.
    void Step()
    {
        Frame([this] {
            view->Update(context->input);
            view->Draw(context->graphic);
        });
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            Step();
    }
    void TapAt(b2Vec2 at)
    {
        SetFinger(0, 1, at, at);
        Step();
        SetFinger(0, 2, at, at);
        Step();
    }
    // Asked for, and faded in to full opacity.
    void Raise()
    {
        context->notification->PostNotification(NOTIFICATION_RATE_REQUEST, nullptr);
        Steps(static_cast<int>(RateView::kShowDelay + RateView::kFadeTime) + 2);
        ASSERT_EQ(view->fadeInId, 0);
        ASSERT_FLOAT_EQ(view->viewAlpha, 1.0f);
    }
    b2Vec2 Centre(GameButton* button) const { return button->sprite->position; }

    std::unique_ptr<RateView> view;
};

TEST_F(RateViewTest, EachAnswerIsSavedAndFadesTheViewOut)
{
    struct Case {
        const char* what;
        GameButton* RateView::*button;
        int code;
        Calls bridge;
    } const cases[] = {
        {"rate it", &RateView::rateItButton, RateView::kRated, {"rate"}},
        {"no thanks", &RateView::noThanksButton, RateView::kNoThanks, {}},
        {"later", &RateView::laterButton, RateView::kLater, {}},
    };
    for (Case const& c : cases) {
        platform::DesktopJavaSide::Instance().Reset(platform::JavaSideSettings());
        setting()->rateCode = 0;
        Raise();
        TapAt(Centre(view.get()->*c.button));
        EXPECT_EQ(setting()->rateCode, c.code) << c.what;
        Setting saved;
        saved.Load("setting.dat");
        EXPECT_EQ(saved.rateCode, c.code) << c.what << ": saved at once";
        EXPECT_EQ(BridgeCalls(), c.bridge) << c.what;
        EXPECT_NE(view->fadeOutId, 0) << c.what;
        EXPECT_TRUE(view->shown) << c.what;
        Steps(static_cast<int>(RateView::kFadeTime) + 1);
        EXPECT_FALSE(view->shown) << c.what;
        EXPECT_EQ(view->fadeOutId, 0) << c.what;
    }
}

TEST_F(RateViewTest, ModalButSilentUntilFadedIn)
{
    context->notification->PostNotification(NOTIFICATION_RATE_REQUEST, nullptr);
    EXPECT_TRUE(view->shown);
    EXPECT_EQ(view->viewAlpha, 0.0f);
    Step();
    const b2Vec2 rateIt = Centre(view->rateItButton);
    // The delay, then the fade: every new touch is taken, none answers.
    int frame = 1;
    for (int at : {2, 60, 118, 124}) {
        for (; frame < at; ++frame)
            Step();
        frame += 2;
        SetFinger(0, 1, rateIt, rateIt);
        Frame([this] {
            view->Update(context->input);
            EXPECT_EQ(context->input->fingers[0].state, 0);
        });
        SetFinger(0, 2, rateIt, rateIt);
        Step();
    }
    EXPECT_EQ(setting()->rateCode, 0);
    EXPECT_GT(view->viewAlpha, 0.0f) << "fading in by now";
    Steps(10);
    // Faded in: a touch beside the panel is still swallowed and answers nothing.
    SetFinger(0, 1, b2Vec2(35.0f, -25.0f), b2Vec2(35.0f, -25.0f));
    Frame([this] {
        view->Update(context->input);
        EXPECT_EQ(context->input->fingers[0].state, 0);
    });
    EXPECT_EQ(setting()->rateCode, 0);
    EXPECT_TRUE(view->shown);
}

TEST_F(RateViewTest, RateItTakesTouchesJustOutsideItsText)
{
    Raise();
    GameSprite* rate = view->rateItButton->sprite;
    // The right edge 2.5 inside the panel's (x = 24), the bottom 11 below the centre (y = 3).
    EXPECT_NEAR(rate->position.x + rate->size.x * 0.5f, 21.5f, 1e-4f);
    EXPECT_NEAR(rate->position.y - rate->size.y * 0.5f, -8.0f, 1e-4f);
    TapAt(rate->position + b2Vec2(rate->size.x * 0.5f + 1.9f, 0.0f));
    EXPECT_EQ(setting()->rateCode, RateView::kRated);
}

TEST_F(RateViewTest, NothingButTheRequestRaisesIt)
{
    context->notification->PostNotification(NOTIFICATION_REWARD_RECEIVED, nullptr);
    EXPECT_FALSE(view->shown);
    SetFinger(0, 1, b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f));
    view->Update(context->input);
    EXPECT_EQ(context->input->fingers[0].state, 1) << "a hidden view takes no touch";
}

}  // namespace
