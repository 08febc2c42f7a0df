// The lobby's room list drawn with real GL on SDL's offscreen driver, at the size of a phone
// held sideways (80 x 60 world units): empty, and with several rooms, one of another version
// and one of a mode this build does not know; then the whole lobby on the real main screen,
// with the player's fighter floating over the map. Set TAMBERK_TEST_SHOTS to a folder to keep
// the pictures for a look.

#include "LanRig.h"
#include "PhoneScreenshot.h"
#include "tests/screens/main_screen_shot.h"

#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "net/dialog/ServerModeSelection.h"
#include "net/lobby/ServerItem.h"
#include "net/lobby/ServerList.h"
#include "net/lobby/ServerListDelegate.h"
#include "net/modes/MultiplayerGame.h"
#include "platform/net/MemoryNetwork.h"
#include "screens/play/MainActionMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Lobby : ServerListDelegate {
    void DidSelectServer(ServerInfo const&) override {}
    void DidCreateNewServer(NetMode, std::vector<int>) override {}
    void DidJoinServer(ServerInfo const&) override {}
    void* GetExtendVariable(ExtendVariable) override { return nullptr; }
};

class RoomListScreenshot : public phone_shot::PhoneScreenshot {
protected:
    bool Shoot(char const* name, ServerList& list, platform::Image& shot)
    {
        return PhoneScreenshot::Shoot(name, shot, [&](GameGraphic* graphic) { list.Draw(graphic); });
    }

    Lobby lobby;
};

// The sky, where no picture covers it.
bool Sky(uint8_t const* c) { return c[2] > 180 && c[2] > c[0] + 60; }

TEST_F(RoomListScreenshot, EmptyThenSeveralRooms)
{
    ServerList list(&lobby);
    list.Show();
    platform::Image empty;
    ASSERT_TRUE(Shoot("room_list_empty.png", list, empty));
    auto light = [](uint8_t const* c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; };
    EXPECT_GT(CountViewPixels(empty, b2Vec2(-14.0f, 25.0f), b2Vec2(14.0f, 28.0f), light), 10) << "header";
    // The create button tinted blue, the join button green.
    auto blue = [](uint8_t const* c) { return c[2] > 225 && c[0] < 170 && c[1] < 170; };
    auto green = [](uint8_t const* c) { return c[1] > 225 && c[0] < 170 && c[2] < 170; };
    EXPECT_GT(CountViewPixels(empty, b2Vec2(-15.0f, -10.0f), b2Vec2(-7.0f, -2.0f), blue), 40) << "create";
    EXPECT_GT(CountViewPixels(empty, b2Vec2(7.0f, -10.0f), b2Vec2(15.0f, -2.0f), green), 40) << "join";

    // Newest first: the grass versus room comes first and is selected.
    list.Refresh({ServerInfo("192.168.77.30", NET_API_VERSION, "7,2"), ServerInfo("192.168.77.25", 51, "1,4"),
                  ServerInfo("192.168.77.12", NET_API_VERSION, "2,6"),
                  ServerInfo("192.168.77.7", NET_API_VERSION, "1,4")});
    // A tap on the cave co-op room, second, and its glide to the centre.
    for (int state : {1, 2}) {
        PutFinger(b2Vec2(22.0f, ServerList::kBandY), state);
        list.Update(GAME_CONTEXT->input);
        context->input->ResetInput();
    }
    for (int i = 0; i < 40; ++i) {
        GameActionManager::Process();
        list.Update(GAME_CONTEXT->input);
    }
    ASSERT_EQ(list.selected, list.rooms[1]);
    platform::Image rooms;
    ASSERT_TRUE(Shoot("room_list_rooms.png", list, rooms));
    // The empty sign is gone; the selected picture covers the centre of the band.
    EXPECT_EQ(CountViewPixels(rooms, b2Vec2(-8.0f, 12.0f), b2Vec2(8.0f, 16.0f), Sky), 0) << "selected room";
    // Its neighbour on the right, of another version, is the blank map, a light grey that
    // takes the sky's blue away.
    uint8_t const* blank = ViewPixel(rooms, b2Vec2(22.0f, 17.0f));
    uint8_t const* sky = ViewPixel(rooms, b2Vec2(0.0f, -20.0f));
    EXPECT_LT(blank[2] - blank[0], (sky[2] - sky[0]) / 2) << "blank map";
    EXPECT_GT(blank[0], sky[0] + 30) << "blank map";
    // Its "Require API: 5.1" across the middle reads on it: the darkest of the text against
    // the picture, as a ratio of relative luminance (0.05 added to each, as for print).
    auto luminance = [](uint8_t const* c) {
        auto linear = [](uint8_t v) {
            const float s = static_cast<float>(v) / 255.0f;
            return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * linear(c[0]) + 0.7152f * linear(c[1]) + 0.0722f * linear(c[2]);
    };
    float darkest = 1.0f;
    for (float y = 13.0f; y <= 15.0f; y += 0.1f)
        for (float x = 16.0f; x <= 28.0f; x += 0.1f)
            darkest = std::min(darkest, luminance(ViewPixel(rooms, b2Vec2(x, y))));
    EXPECT_GT((luminance(blank) + 0.05f) / (darkest + 0.05f), 2.5f) << "the version it needs, legible";
}

TEST_F(RoomListScreenshot, TheOpenDialogTakesTheListsPlace)
{
    ServerList list(&lobby);
    list.Show();
    list.Refresh({ServerInfo("192.168.77.7", NET_API_VERSION, "1,4")});
    list.ButtonClickEventHandler(list.createButton);
    for (int i = 0; i < 16; ++i)
        GameActionManager::Process();
    platform::Image shot;
    ASSERT_TRUE(Shoot("room_list_dialog.png", list, shot));
    // The room's picture has gone with the list; the dialog's confirm button shows.
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-8.0f, 10.0f), b2Vec2(8.0f, 18.0f), Sky), 300) << "room gone";
    auto green = [](uint8_t const* c) { return c[1] > c[0] + 40 && c[1] > c[2] + 40; };
    EXPECT_GT(CountViewPixels(shot, b2Vec2(5.0f, -22.0f), b2Vec2(11.0f, -14.0f), green), 40) << "confirm";
}

// The real main screen in the lobby, listening on an in-memory network of its own.
class LobbyScreenshot : public screentest::MainScreenShot {
protected:
    void SetUp() override
    {
        MainScreenShot::SetUp();
        ScreenMain::SetLanProcessMaker([this] {
            auto* lobby = new MultiplayerGame();
            lobby->socketLayer = &machine;
            return lobby;
        });
    }
    void TearDown() override
    {
        screen.reset();
        lanrig::DrainSafeDelete();
        MainScreenShot::TearDown();
        ScreenMain::SetLanProcessMaker(nullptr);
    }

    MemoryNetwork network;
    MemoryHost machine{network, "192.168.77.1"};
};

TEST_F(LobbyScreenshot, TheFighterFloatsOverTheMapBehindTheRoomList)
{
    if (HasFatalFailure())
        return;
    StartIn(PROCESS_LAN, 4);
    Ticks(120);
    auto* lobby = dynamic_cast<MultiplayerGame*>(screen->GetProcess());
    ASSERT_NE(lobby, nullptr);
    BattleScene* scene = screen->GetScene();
    b2Vec2 const hip = screen->GetPlayer()->bone->Hip()->GetPosition();
    EXPECT_NEAR(hip.x, scene->fixedPoint.x, 0.1f);
    EXPECT_NEAR(hip.y, scene->fixedPoint.y + MultiplayerGame::kFloatHeight, 0.8f);
    MainActionMenu* bar = screen->GetActionMenu();
    EXPECT_EQ(bar->gemButton->opacity, 1.0f) << "side buttons shown";
    EXPECT_EQ(bar->weaponButton->opacity, 1.0f);
    platform::Image shot;
    ASSERT_TRUE(Shot("lobby_floating.png", shot));
    auto dark = [](uint8_t const* c) { return c[0] < 90 && c[1] < 90 && c[2] < 90; };
    EXPECT_GT(CountPixels(shot, hip - b2Vec2(3, 4), hip + b2Vec2(3, 4), dark), 20) << "the fighter";
    EXPECT_FALSE(bar->gemShown) << "the lobby sells no gems";

    // A co-op room sells potions and lets the player arm: its side buttons come out beside
    // the pause button.
    lobby->DidCreateNewServer(NetModeCoopWave, {1, 1});
    ASSERT_NE(lobby->modeProcess, nullptr);
    EXPECT_TRUE(bar->gemShown);
    EXPECT_TRUE(bar->weaponShown);
    Ticks(40);
    platform::Image room;
    ASSERT_TRUE(Shot("lobby_coop_room.png", room));
    // Under the waiting room's strip along the top nothing of the fight's HUD shows through:
    // not the teal "wave" label of its bar, nor the green of its cards' health.
    auto teal = [](uint8_t const* c) { return c[1] > c[0] + 60 && c[2] > c[0] + 60; };
    auto green = [](uint8_t const* c) { return c[1] > c[0] + 60 && c[1] > c[2] + 60; };
    const b2Vec2 top = viewCentre + b2Vec2(0.0f, 15.0f);
    EXPECT_EQ(CountPixels(room, top + b2Vec2(-20.0f, -6.0f), top + b2Vec2(20.0f, -0.2f), teal), 0) << "the bar";
    EXPECT_EQ(CountPixels(room, top + b2Vec2(-20.0f, -6.0f), top + b2Vec2(20.0f, -0.2f), green), 0) << "the cards";
}

}  // namespace
