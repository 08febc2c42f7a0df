// The host's waiting room drawn with real GL on SDL's offscreen driver over the fighters it
// lists, at the size of a phone held sideways (80 x 60 world units). Set TAMBERK_TEST_SHOTS to
// a folder to keep the pictures for a look.

#include "PhoneScreenshot.h"

#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "net/lobby/LobbyView.h"
#include "net/lobby/LobbyViewDelegate.h"
#include "net/lobby/NetPlayerInfo.h"
#include "net/objects/NetRagdoll.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Host : LobbyViewDelegate {
    std::string GetServerAddress() override { return "192.168.77.7"; }
    void DidPlayGame() override {}
};

class WaitingRoomScreenshot : public phone_shot::PhoneScreenshot {
protected:
    void SetUp() override
    {
        PhoneScreenshot::SetUp();
        if (!HasFatalFailure())
            StartFight();
    }

    NetRagdoll* AddFighter(float x, int group, GameColor colour)
    {
        auto* fighter = new NetRagdoll(nullptr);
        fighter->SetBone(StandingBone(physics, b2Vec2(x, -15.5f), group, 1e9f));
        Dress(fighter, colour, world);
        return fighter;
    }

    // The fighters and the room over them.
    bool Shoot(char const* name, LobbyView& view, platform::Image& shot)
    {
        return PhoneScreenshot::Shoot(name, shot, [&](GameGraphic* graphic) {
            world->Draw(graphic);
            view.Draw(graphic);
        });
    }

    Host host;
};

// The play and solo buttons are white pictures tinted (0.5, 0.5, 1): a full blue that neither
// the sky nor the strip has.
bool Bluish(uint8_t const* c) { return c[2] > 225 && c[0] < 170 && c[1] < 170; }

TEST_F(WaitingRoomScreenshot, ACoopRoomAloneThenWithThreePlayers)
{
    LobbyView view(&host, true);
    view.AddPlayer(AddFighter(-20.0f, -1, GameColor(0.15f, 0.15f, 0.15f, 1.0f)));
    Settle(30);
    view.Update(GAME_CONTEXT->input);
    platform::Image alone;
    ASSERT_TRUE(Shoot("waiting_room_alone.png", view, alone));
    // The strip covers the top of the screen; the sky shows under it.
    uint8_t const* sky = ViewPixel(alone, b2Vec2(-35.0f, 0.0f));
    uint8_t const* strip = ViewPixel(alone, b2Vec2(-35.0f, 25.0f));
    EXPECT_GT(sky[2], strip[2] + 40) << "strip";
    // Play left of the plate's centre, solo right of it.
    float const buttonY = view.playButton->sprite->position.y;
    EXPECT_GT(CountViewPixels(alone, b2Vec2(-11.0f, buttonY - 1.0f), b2Vec2(-5.0f, buttonY + 1.0f), Bluish), 20);
    EXPECT_GT(CountViewPixels(alone, b2Vec2(5.0f, buttonY - 1.0f), b2Vec2(11.0f, buttonY + 1.0f), Bluish), 20);

    view.AddPlayer(AddFighter(0.0f, -2, GameColor(0.8f, 0.2f, 0.2f, 1.0f)));
    view.AddPlayer(AddFighter(20.0f, -3, GameColor(0.2f, 0.6f, 0.2f, 1.0f)));
    Settle(30);
    view.Update(GAME_CONTEXT->input);
    platform::Image three;
    ASSERT_TRUE(Shoot("waiting_room_three.png", view, three));
    // Solo is gone: only play, under the plate's centre.
    EXPECT_EQ(CountViewPixels(three, b2Vec2(8.0f, buttonY - 1.0f), b2Vec2(11.0f, buttonY + 1.0f), Bluish), 0);
    EXPECT_GT(CountViewPixels(three, b2Vec2(-3.0f, buttonY - 1.0f), b2Vec2(3.0f, buttonY + 1.0f), Bluish), 20);
    // The red joiner's head in the middle of the row, the green one on the right.
    float const headY = view.rows[1]->position.y;
    auto red = [](uint8_t const* c) { return c[0] > c[1] + 80 && c[0] > c[2] + 80; };
    auto green = [](uint8_t const* c) { return c[1] > c[0] + 50 && c[1] > c[2] + 40; };
    EXPECT_GT(CountViewPixels(three, b2Vec2(-3.0f, headY - 3.0f), b2Vec2(3.0f, headY + 3.0f), red), 10) << "red head";
    EXPECT_GT(CountViewPixels(three, b2Vec2(7.0f, headY - 3.0f), b2Vec2(13.0f, headY + 3.0f), green), 10)
        << "green head";
    EXPECT_EQ(CountViewPixels(three, b2Vec2(-13.0f, headY - 3.0f), b2Vec2(-7.0f, headY + 3.0f), red), 0);
}

TEST_F(WaitingRoomScreenshot, HalfwayThroughTheSlideTheStripHasMovedUp)
{
    LobbyView view(&host, false);
    view.AddPlayer(AddFighter(-20.0f, -1, GameColor(0.15f, 0.15f, 0.15f, 1.0f)));
    view.AddPlayer(AddFighter(20.0f, -2, GameColor(0.8f, 0.2f, 0.2f, 1.0f)));
    Settle(30);
    view.Update(GAME_CONTEXT->input);
    float const before = view.playButton->sprite->position.y;
    view.ButtonClickEventHandler(view.playButton);
    for (int i = 0; i < 8; ++i) {
        GameActionManager::Process();
        view.Update(GAME_CONTEXT->input);
    }
    float const during = view.playButton->sprite->position.y;
    EXPECT_GT(during, before + 5.0f);
    platform::Image shot;
    ASSERT_TRUE(Shoot("waiting_room_sliding.png", view, shot));
    EXPECT_EQ(CountViewPixels(shot, b2Vec2(-3.0f, before - 1.0f), b2Vec2(3.0f, before + 1.0f), Bluish), 0);
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-3.0f, during - 1.0f), b2Vec2(3.0f, during + 1.0f), Bluish), 20);
}

}  // namespace
