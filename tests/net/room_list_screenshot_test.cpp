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
#include "net/ServerModeSelection.h"
#include "net/lobby/ServerItem.h"
#include "net/lobby/ServerList.h"
#include "net/lobby/ServerListDelegate.h"
#include "net/modes/MultiplayerGame.h"
#include "platform/net/MemoryNetwork.h"
#include "screens/play/MainActionMenu.h"

#include <gtest/gtest.h>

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
        list.Update();
        context->input->ResetInput();
    }
    for (int i = 0; i < 40; ++i) {
        GameActionManager::Process();
        list.Update();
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
    b2Vec2 const hip = screen->GetPlayer()->bone->hip->GetPosition();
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
}

}  // namespace
