// The room creation dialog drawn with real GL on SDL's offscreen driver over two fighters, at
// the size of a phone held sideways (80 x 60 world units). Set TAMBERK_TEST_SHOTS to a folder
// to keep the pictures for a look.

#include "PhoneScreenshot.h"

#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameSlider.h"
#include "net/dialog/ServerModeSelection.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class RoomDialogScreenshot : public phone_shot::PhoneScreenshot {
protected:
    void SetUp() override
    {
        PhoneScreenshot::SetUp();
        if (HasFatalFailure())
            return;
        StartFight();
        AddFighter(-20.0f, -1, GameColor(0.15f, 0.15f, 0.15f, 1.0f));
        AddFighter(20.0f, -2, GameColor(0.8f, 0.2f, 0.2f, 1.0f));
        Settle(30);
    }

    void AddFighter(float x, int group, GameColor colour)
    {
        Dress(new Ragdoll(StandingBone(physics, b2Vec2(x, -15.5f), group, 1e9f)), colour, world);
    }

    // The fight and the dialog over it, saved as name and read back into shot.
    bool Shoot(char const* name, ServerModeSelection& dialog, platform::Image& shot)
    {
        return PhoneScreenshot::Shoot(name, shot, [&](GameGraphic* graphic) {
            world->Draw(graphic);
            dialog.Draw(graphic);
        });
    }

    static void Tick(int frames)
    {
        for (int i = 0; i < frames; ++i)
            GameActionManager::Process();
    }

};

TEST_F(RoomDialogScreenshot, OpenVersusDialogOverAFight)
{
    ServerModeSelection dialog(nullptr);
    dialog.Open();
    Tick(16);
    dialog.ButtonClickEventHandler(dialog.versusIcon);
    dialog.firstSlider->SetValue(50.0f);
    dialog.secondSlider->SetValue(20.0f);
    platform::Image shot;
    ASSERT_TRUE(Shoot("room_dialog.png", dialog, shot));

    // The chosen icon is tinted green, the others dimmed; confirm green, close red.
    auto greenish = [](const uint8_t* c) { return c[1] > c[0] + 40 && c[1] > c[2] + 40; };
    auto reddish = [](const uint8_t* c) { return c[0] > c[1] + 60 && c[0] > c[2] + 60; };
    EXPECT_GT(CountViewPixels(shot, b2Vec2(5, -22), b2Vec2(11, -14), greenish), 40) << "confirm";
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-11, -22), b2Vec2(-5, -14), reddish), 40) << "close";
    // The knobs' stars: the first at the right end of its track (50), the second at 20, that
    // is 19 of 49 steps from the left end (x = 3 - 19 + 38 * 19 / 49).
    auto star = [](const uint8_t* c) { return c[0] > 200 && c[1] > 160 && c[2] < 110; };
    EXPECT_GT(CountViewPixels(shot, b2Vec2(20, 1.5f), b2Vec2(24, 4.5f), star), 10) << "first knob";
    EXPECT_EQ(CountViewPixels(shot, b2Vec2(-18, 1.5f), b2Vec2(-14, 4.5f), star), 0) << "first knob";
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-3, -5.5f), b2Vec2(0.5f, -2.5f), star), 10) << "second knob";
    auto light = [](const uint8_t* c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; };
    // The labels' white text stands left of the tracks.
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-35, 2), b2Vec2(-21, 4), light), 5) << "setting label";
    // The header.
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-12, 24), b2Vec2(12, 26), light), 10) << "header";
}

TEST_F(RoomDialogScreenshot, HalfwayThroughTheFadeTheDialogIsHalfSeen)
{
    ServerModeSelection dialog(nullptr);
    dialog.Open();
    Tick(16);
    platform::Image open;
    ASSERT_TRUE(Shoot("room_dialog_open.png", dialog, open));
    // At level 1 the knob stands at the track's left end, the minus sign beside it, not under
    // it; at level 50 the same on the right with the plus sign. (The signs stand where the
    // last slider drawn, the second, put them.)
    auto box = [](GameSprite const* s) {
        return std::pair{s->position - 0.5f * s->size, s->position + 0.5f * s->size};
    };
    auto apart = [&](GameSprite const* a, GameSprite const* b) {
        auto [al, au] = box(a);
        auto [bl, bu] = box(b);
        return au.x <= bl.x || bu.x <= al.x || au.y <= bl.y || bu.y <= al.y;
    };
    EXPECT_TRUE(apart(dialog.minusSign, dialog.secondSlider->knob)) << "the minus sign under the knob";
    dialog.secondSlider->SetValue(50.0f);
    platform::Image full;
    ASSERT_TRUE(Shoot("room_dialog_level50.png", dialog, full));
    EXPECT_TRUE(apart(dialog.plusSign, dialog.secondSlider->knob)) << "the plus sign under the knob";
    dialog.secondSlider->SetValue(1.0f);
    dialog.ButtonClickEventHandler(dialog.closeButton);
    Tick(8);
    platform::Image fading;
    ASSERT_TRUE(Shoot("room_dialog_fading.png", dialog, fading));
    // The close button's red (above its cross) over the sky: weaker while fading than when open.
    uint8_t const* a = ViewPixel(open, b2Vec2(-8.0f, -14.8f));
    uint8_t const* b = ViewPixel(fading, b2Vec2(-8.0f, -14.8f));
    int const openRed = a[0] - a[2];
    int const fadingRed = b[0] - b[2];
    EXPECT_GT(openRed, fadingRed + 20);
    EXPECT_GT(fadingRed, 0);
    Tick(8);
    EXPECT_FALSE(dialog.visible);
}

}  // namespace
