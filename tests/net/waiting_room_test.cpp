// The host's waiting room on the HUD test scene (screen space is world space there): its
// rows as players come and go, its play and solo buttons, the slide that ends it, and the
// room number it shows.

#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "net/lobby/LobbyView.h"
#include "net/lobby/LobbyViewDelegate.h"
#include "net/lobby/NetPlayerInfo.h"
#include "net/objects/NetRagdoll.h"
#include "tests/modes/hud_scene.h"
#include "tests/net/LobbyToasts.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Host : LobbyViewDelegate {
    std::string address = "192.168.77.5";
    int played = 0;
    std::string GetServerAddress() override { return address; }
    void DidPlayGame() override { ++played; }
};

class WaitingRoom : public hud_test::HudScene {
protected:
    NetRagdoll* AddNetFighter(float x, int group)
    {
        auto bone = std::make_unique<RDBone>();
        bone->CreateRagdollBone(physics, b2Vec2(x, 4.5f), 2.0f, group, RDBoneDef());
        auto* fighter = new NetRagdoll(nullptr);
        fighter->SetBone(std::move(bone));
        fighter->SetSkin(std::make_unique<RDSkin>());
        world->AddRagdoll(std::unique_ptr<Ragdoll>(fighter));
        return fighter;
    }

    void Step(LobbyView& view) { view.Update(GAME_CONTEXT->input); }
    void TapOn(LobbyView& view, GameButton* button)
    {
        Tap(button->sprite->position, [&] { Step(view); });
    }
    std::vector<std::string> Toasts() const { return toasts.Texts(); }
    static float X(GameButton const* button) { return button->sprite->position.x; }

    lobby_toasts::LobbyToasts toasts;
    Host host;
};

TEST_F(WaitingRoom, SoloIsOfferedUntilTheSecondPlayerAndNeverComesBack)
{
    LobbyView view(&host, true);
    NetRagdoll* own = AddNetFighter(-10.0f, -1);
    view.AddPlayer(own);
    Step(view);
    float const plate = view.plate->position.x;
    EXPECT_TRUE(view.soloOffered);
    EXPECT_FLOAT_EQ(X(view.playButton), plate - 8.0f);
    EXPECT_FLOAT_EQ(X(view.soloButton), plate + 8.0f);

    NetRagdoll* joiner = AddNetFighter(10.0f, -2);
    view.AddPlayer(joiner);
    EXPECT_FALSE(view.soloOffered);
    EXPECT_FLOAT_EQ(X(view.playButton), plate);

    view.RemovePlayer(joiner);
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_FALSE(view.soloOffered);
    // Play alone is refused; where solo stood nothing answers any more.
    TapOn(view, view.playButton);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"No one join yet"});
    TapOn(view, view.soloButton);
    Frames(40, [&] { Step(view); });
    EXPECT_EQ(view.slide, 0);
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(host.played, 0);
}

TEST_F(WaitingRoom, RowsStandSideBySideCentredOnTheStrip)
{
    LobbyView view(&host, false);
    std::vector<NetRagdoll*> players;
    for (int i = 0; i < 3; ++i) {
        players.push_back(AddNetFighter(-10.0f + 10.0f * static_cast<float>(i), -1 - i));
        view.AddPlayer(players.back());
    }
    b2Vec2 const strip = view.strip->position;
    auto expectRows = [&](std::vector<float> const& xs) {
        ASSERT_EQ(view.rows.size(), xs.size());
        for (size_t i = 0; i < xs.size(); ++i) {
            EXPECT_FLOAT_EQ(view.rows[i]->position.x - strip.x, xs[i]) << i;
            EXPECT_FLOAT_EQ(view.rows[i]->position.y, strip.y + 2.5f) << i;
        }
    };
    expectRows({-10.0f, 0.0f, 10.0f});
    // A fighter without a row only lays the strip out again.
    NetRagdoll* stranger = AddNetFighter(20.0f, -9);
    view.RemovePlayer(stranger);
    expectRows({-10.0f, 0.0f, 10.0f});
    view.RemovePlayer(players[1]);
    expectRows({-5.0f, 5.0f});
    EXPECT_EQ(view.rows[0]->ragdoll, players[0]);
    EXPECT_EQ(view.rows[1]->ragdoll, players[2]);
    // The versus room never offers solo: play stands under the plate from the start.
    EXPECT_FLOAT_EQ(X(view.playButton), view.plate->position.x);
}

TEST_F(WaitingRoom, PlaySlidesTheStripAwayThenTheFightersMayStrike)
{
    LobbyView view(&host, false);
    NetRagdoll* own = AddNetFighter(-10.0f, -1);
    NetRagdoll* joiner = AddNetFighter(10.0f, -2);
    view.AddPlayer(own);
    view.AddPlayer(joiner);
    Step(view);
    EXPECT_TRUE(RDBoneTestAccess::Attack(own->GetBone()).noAttack);
    EXPECT_TRUE(RDBoneTestAccess::Attack(joiner->GetBone()).noAttack);

    TapOn(view, view.playButton);
    EXPECT_NE(view.slide, 0);
    EXPECT_TRUE(Toasts().empty());
    // A second tap while it slides is not taken; DidPlayGame follows once, 30 frame units on.
    Frames(10, [&] { Step(view); });
    TapOn(view, view.playButton);
    Frames(16, [&] { Step(view); });
    EXPECT_EQ(host.played, 0);
    EXPECT_TRUE(RDBoneTestAccess::Attack(own->GetBone()).noAttack);
    Frames(4, [&] { Step(view); });
    EXPECT_EQ(host.played, 1);
    EXPECT_FALSE(view.visible);
    EXPECT_FALSE(RDBoneTestAccess::Attack(own->GetBone()).noAttack);
    EXPECT_FALSE(RDBoneTestAccess::Attack(joiner->GetBone()).noAttack);
    // The play button's bottom edge reached the screen's top edge.
    GameSprite const* play = view.playButton->sprite;
    EXPECT_NEAR(play->position.y - play->size.y / 2.0f, WORLD_HEIGHT / 2.0f, 1e-3f);
    // Hidden for good: nothing draws, nothing is polled, the fighters stay free.
    Frames(40, [&] { Step(view); });
    EXPECT_FALSE(RDBoneTestAccess::Attack(own->GetBone()).noAttack);
    EXPECT_TRUE(DrawnBy([&](GameGraphic* g) { view.Draw(g); }).empty());
    EXPECT_EQ(host.played, 1);
}

TEST_F(WaitingRoom, SoloAloneStartsTheGameWithItsToast)
{
    LobbyView view(&host, true);
    view.AddPlayer(AddNetFighter(0.0f, -1));
    Step(view);
    TapOn(view, view.soloButton);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Solo fight"});
    EXPECT_NE(view.slide, 0);
    // A tween's first tick only starts it: 30 frame units of slide are 31 ticks.
    Frames(30, [&] { Step(view); });
    EXPECT_EQ(host.played, 0);
    Frame([&] { Step(view); });
    EXPECT_EQ(host.played, 1);
    EXPECT_FALSE(view.visible);
}

TEST_F(WaitingRoom, TheRoomNumberIsTheAddressesLastPartPaddedToThree)
{
    struct Case {
        char const* address;
        char const* text;  // null: no text at all
    } const cases[] = {
        {"10.0.0.5", "Room: 005"},
        {"192.168.1.25", "Room: 025"},
        {"192.168.1.255", "Room: 255"},
        {"", nullptr},
    };
    for (Case const& c : cases) {
        host.address = c.address;
        LobbyView view(&host, true);
        view.AddPlayer(AddNetFighter(0.0f, -1));
        Step(view);
        std::vector<std::string> texts;
        for (platform::DrawRecord const& label : Labels([&](GameGraphic* g) { view.Draw(g); }))
            texts.push_back(label.text);
        if (c.text == nullptr) {
            EXPECT_TRUE(texts.empty()) << c.address;
        } else {
            EXPECT_EQ(texts, std::vector<std::string>{c.text}) << c.address;
        }
        view.RemovePlayer(view.rows[0]->ragdoll);
    }
}

}  // namespace
