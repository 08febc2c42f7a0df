// The lobby's room list on the HUD test scene (screen space is world space there): rooms
// merged from the listener's batches, their expiry, selection by tap and by drag, joining,
// and the creation dialog it opens.

#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "net/dialog/ServerModeSelection.h"
#include "net/lobby/ServerItem.h"
#include "net/lobby/ServerList.h"
#include "net/lobby/ServerListDelegate.h"
#include "tests/modes/hud_scene.h"
#include "tests/net/LobbyToasts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Lobby : ServerListDelegate {
    std::vector<ServerInfo> selected;
    std::vector<ServerInfo> joined;
    std::vector<std::pair<NetMode, std::vector<int>>> created;
    void DidSelectServer(ServerInfo const& room) override { selected.push_back(room); }
    void DidCreateNewServer(NetMode mode, std::vector<int> settings) override
    {
        created.emplace_back(mode, std::move(settings));
    }
    void DidJoinServer(ServerInfo const& room) override { joined.push_back(room); }
    void* GetExtendVariable(ExtendVariable) override { return nullptr; }
};

// A room as the listener makes it from an announcement of host `last` (192.168.77.last).
ServerInfo Room(int last, char const* payload = "1,4", int version = NET_API_VERSION)
{
    return ServerInfo("192.168.77." + std::to_string(last), version, payload);
}

class RoomList : public hud_test::HudScene {
protected:
    RoomList() { list.Show(); }

    void Step() { list.Update(GAME_CONTEXT->input); }
    void Run(int frames) { Frames(frames, [this] { Step(); }); }
    void TapAt(b2Vec2 at) { Tap(at, [this] { Step(); }); }
    void TapOn(GameButton* button) { TapAt(button->sprite->position); }
    // Finger 0 down at `from`, moved through `path` one frame each, up where it ended.
    void Drag(b2Vec2 from, std::vector<b2Vec2> const& path)
    {
        SetFinger(0, 1, from, from);
        Frame([this] { Step(); });
        b2Vec2 last = from;
        for (b2Vec2 const& at : path) {
            SetFinger(0, 0, at, last);
            Frame([this] { Step(); });
            last = at;
        }
        SetFinger(0, 2, last, last);
        Frame([this] { Step(); });
    }
    std::vector<std::string> Addresses() const
    {
        std::vector<std::string> out;
        for (ServerItem const* room : list.rooms)
            out.push_back(room->room.address);
        return out;
    }
    std::string Selected() const { return list.selected != nullptr ? list.selected->room.address : ""; }
    float XOf(size_t i) const { return list.rooms[i]->mapPicture->position.x; }
    std::vector<std::string> Toasts() const { return toasts.Texts(); }

    lobby_toasts::LobbyToasts toasts;
    Lobby lobby;
    ServerList list{&lobby};
};

TEST_F(RoomList, TheFirstRoomIsSelectedAtOnceAndStandsLargestAtTheCentre)
{
    list.Refresh({});
    EXPECT_TRUE(list.rooms.empty());
    EXPECT_TRUE(lobby.selected.empty());

    // A batch is taken newest first.
    list.Refresh({Room(3), Room(2)});
    EXPECT_EQ(Addresses(), (std::vector<std::string>{"192.168.77.2", "192.168.77.3"}));
    ASSERT_EQ(lobby.selected.size(), 1u);
    EXPECT_EQ(lobby.selected[0].address, "192.168.77.2");
    EXPECT_EQ(Selected(), "192.168.77.2");
    list.Refresh({Room(4)});
    EXPECT_EQ(lobby.selected.size(), 1u);
    // Pictures 22 apart from the selected one, which is 24 wide and opaque; the others 16
    // wide, fading with their distance.
    struct Case {
        size_t index;
        float x, width, opacity;
    } const cases[] = {{0, 0.0f, 24.0f, 1.0f}, {1, 22.0f, 16.0f, 1.0f - 22.0f / 56.0f}, {2, 44.0f, 16.0f, 1.0f - 44.0f / 56.0f}};
    for (Case const& c : cases) {
        GameSprite const* picture = list.rooms[c.index]->mapPicture;
        EXPECT_FLOAT_EQ(picture->position.x, c.x) << c.index;
        EXPECT_FLOAT_EQ(picture->position.y, ServerList::kBandY) << c.index;
        EXPECT_FLOAT_EQ(picture->size.x, c.width) << c.index;
        EXPECT_NEAR(picture->opacity, c.opacity, 1e-5f) << c.index;
    }
}

TEST_F(RoomList, AnAnnouncingHostStaysAndASilentOneGoesAfter180FrameUnits)
{
    list.Refresh({Room(1), Room(2)});  // newest first: 2 is the first room, selected
    ASSERT_EQ(Selected(), "192.168.77.2");
    lobby.selected.clear();
    // Host 1 goes on announcing every 30 frame units; host 2 falls silent.
    int frame = 0;
    auto runTo = [&](int until) {
        for (; frame < until; ++frame) {
            if (frame % 30 == 29)
                list.Refresh({Room(1)});
            Frame([this] { Step(); });
        }
    };
    runTo(179);
    EXPECT_EQ(list.rooms.size(), 2u);
    runTo(180);
    EXPECT_EQ(Addresses(), std::vector<std::string>{"192.168.77.1"});
    // The selected room went: the first remaining one is selected and reported.
    EXPECT_EQ(Selected(), "192.168.77.1");
    ASSERT_EQ(lobby.selected.size(), 1u);
    EXPECT_EQ(lobby.selected[0].address, "192.168.77.1");
    EXPECT_FLOAT_EQ(XOf(0), 0.0f);
    runTo(1000);
    EXPECT_EQ(Addresses(), std::vector<std::string>{"192.168.77.1"});
    EXPECT_EQ(lobby.selected.size(), 1u);
}

TEST_F(RoomList, AHostThatRestartsWithOtherSettingsIsReplacedInPlace)
{
    list.Refresh({Room(3), Room(2), Room(1)});
    list.Refresh({Room(2, "2,6")});
    ASSERT_EQ(Addresses(), (std::vector<std::string>{"192.168.77.1", "192.168.77.2", "192.168.77.3"}));
    EXPECT_EQ(list.rooms[1]->room.gameMode, NetModeCoopWave);
    EXPECT_EQ(list.rooms[1]->room.mapId, 6);
    // The selected room replaced stays selected, the new record with it.
    TapAt(b2Vec2(XOf(1), ServerList::kBandY));
    Run(40);
    ASSERT_EQ(Selected(), "192.168.77.2");
    lobby.selected.clear();
    list.Refresh({Room(2, "3,6")});
    EXPECT_EQ(list.selected, list.rooms[1]);
    EXPECT_EQ(list.selected->room.gameMode, NetModeCoopExtreme);
    EXPECT_TRUE(lobby.selected.empty());
    EXPECT_FLOAT_EQ(XOf(1), 0.0f);
    // A host that now speaks another version is replaced too, and shown as such.
    list.Refresh({Room(2, "3,6", 53)});
    EXPECT_EQ(list.selected->room.version, 53);
    EXPECT_EQ(ServerItem::MapPictureName(list.selected->room), std::string("game_images/map/map_blank"));
}

TEST_F(RoomList, OnlyACompatibleRoomIsJoinedTheOthersAreRefusedWithAToast)
{
    TapOn(list.joinButton);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Room not found"});

    struct Case {
        ServerInfo room;
        char const* picture;
        char const* badge;
        bool joined;
    } const cases[] = {
        {Room(10, "1,4"), "game_images/map/map_grass", "game_images/map/mode_vsplayer", true},
        {Room(11, "3,11"), "game_images/map/map_city", "game_images/map/mode_story", true},
        {Room(12, "2,0"), "game_images/map/map_ship", "game_images/map/mode_vsInfinite", true},
        {Room(13, "1,4", 51), "game_images/map/map_blank", "framework_images/blank", false},
        // The own version with a game mode or a map this build does not know.
        {Room(14, "7,4"), "game_images/map/map_blank", "framework_images/blank", false},
        {Room(15, "1,40"), "game_images/map/map_blank", "framework_images/blank", false},
        {Room(16, "1,-1"), "game_images/map/map_blank", "framework_images/blank", false},
        {Room(17, "0,0"), "game_images/map/map_blank", "framework_images/blank", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.room.address);
        EXPECT_STREQ(ServerItem::MapPictureName(c.room), c.picture);
        EXPECT_STREQ(ServerItem::ModeBadgeName(c.room), c.badge);
        list.Refresh({c.room});
        TapAt(b2Vec2(list.rooms.back()->mapPicture->position.x, ServerList::kBandY));
        Run(40);
        ASSERT_EQ(Selected(), c.room.address);
        lobby.joined.clear();
        toasts.HideAll();
        Run(20);
        TapOn(list.joinButton);
        if (c.joined) {
            ASSERT_EQ(lobby.joined.size(), 1u);
            EXPECT_EQ(lobby.joined[0].address, c.room.address);
            EXPECT_EQ(lobby.joined[0].mapId, c.room.mapId);
            EXPECT_TRUE(Toasts().empty());
        } else {
            EXPECT_TRUE(lobby.joined.empty());
            EXPECT_EQ(Toasts(), std::vector<std::string>{"API does not match\nPlease update to newest version"});
        }
    }
}

TEST_F(RoomList, AnotherVersionNamesTheVersionItNeedsAndEveryRoomItsNumber)
{
    list.Refresh({Room(255), Room(25, "1,4", 51)});
    std::vector<std::string> texts;
    for (platform::DrawRecord const& label : Labels([&](GameGraphic* g) { list.Draw(g); }))
        texts.push_back(label.text);
    auto has = [&](std::string const& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(has("Require API: 5.1"));
    EXPECT_TRUE(has("room: 025"));
    EXPECT_TRUE(has("room: 255"));
    EXPECT_TRUE(has("API version: 5.2"));
    EXPECT_TRUE(has("Multiplayer (LAN only)"));
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](std::string const& t) { return t.rfind("Require", 0) == 0; }),
              1);
    EXPECT_EQ(ServerItem::RequiredApiText(-51), "Require API: -5.1");
}

TEST_F(RoomList, ATapSelectsAndGlidesADragSelectsTheRoomNearestTheCentre)
{
    list.Refresh({Room(4), Room(3), Room(2), Room(1)});
    ASSERT_EQ(Selected(), "192.168.77.1");
    lobby.selected.clear();
    platform::AudioEngine::ClearCalls();

    // A touch above or below the band of pictures does nothing.
    for (float y : {ServerList::kBandY + 8.0f, ServerList::kBandY - 8.0f}) {
        Drag(b2Vec2(22.0f, y), {b2Vec2(10.0f, y), b2Vec2(0.0f, y)});
        Run(40);
        EXPECT_EQ(Selected(), "192.168.77.1");
        EXPECT_FLOAT_EQ(XOf(0), 0.0f);
    }
    EXPECT_TRUE(PlayedSounds().empty());

    // Down on the second room, 2 units of wobble, up: a tap on it.
    Drag(b2Vec2(22.0f, ServerList::kBandY), {b2Vec2(24.0f, ServerList::kBandY)});
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"button"});
    ASSERT_EQ(lobby.selected.size(), 1u);
    EXPECT_EQ(lobby.selected[0].address, "192.168.77.2");
    EXPECT_NE(list.scrollGlide, 0);
    Run(40);
    EXPECT_EQ(list.scrollGlide, 0);
    EXPECT_NEAR(XOf(1), 0.0f, 1e-4f);

    // Down on the selected room, 4 units right and then 40 left: the carousel follows the
    // finger, and the room nearest the centre on release is the fourth.
    Drag(b2Vec2(0.0f, ServerList::kBandY), {b2Vec2(4.0f, ServerList::kBandY), b2Vec2(-36.0f, ServerList::kBandY)});
    EXPECT_EQ(Selected(), "192.168.77.4");
    ASSERT_EQ(lobby.selected.size(), 2u);
    Run(40);
    EXPECT_NEAR(XOf(3), 0.0f, 1e-4f);
}

TEST_F(RoomList, ATouchDuringAGlideThatMissesEveryPictureStopsItAndDrags)
{
    list.Refresh({Room(3), Room(2), Room(1)});
    TapAt(b2Vec2(44.0f, ServerList::kBandY));
    ASSERT_EQ(Selected(), "192.168.77.3");
    Run(5);
    ASSERT_NE(list.scrollGlide, 0);
    float const stopped = XOf(2);
    // Between two pictures, inside the band.
    float const gap = (XOf(1) + list.rooms[1]->mapPicture->size.x / 2.0f + XOf(2) - list.rooms[2]->mapPicture->size.x / 2.0f) / 2.0f;
    // The finger lands before the glide's next tick moves the pictures.
    SetFinger(0, 1, b2Vec2(gap, ServerList::kBandY), b2Vec2(gap, ServerList::kBandY));
    Step();
    context->input->ResetInput();
    EXPECT_EQ(list.candidate, nullptr);
    EXPECT_EQ(list.scrollGlide, 0);
    EXPECT_TRUE(list.moved);
    EXPECT_NEAR(XOf(2), stopped, 1e-4f);
    // Lifted there, it glides the selected room back to the centre.
    SetFinger(0, 2, b2Vec2(gap, ServerList::kBandY), b2Vec2(gap, ServerList::kBandY));
    Frame([this] { Step(); });
    Run(40);
    EXPECT_EQ(Selected(), "192.168.77.3");
    EXPECT_NEAR(XOf(2), 0.0f, 1e-4f);

    // The same during a glide, with even a small move: it drags, and the release selects the
    // room nearest the centre.
    TapAt(b2Vec2(-44.0f, ServerList::kBandY));
    ASSERT_EQ(Selected(), "192.168.77.1");
    Run(5);
    float const between = (XOf(0) + list.rooms[0]->mapPicture->size.x / 2.0f + XOf(1) - list.rooms[1]->mapPicture->size.x / 2.0f) / 2.0f;
    SetFinger(0, 1, b2Vec2(between, ServerList::kBandY), b2Vec2(between, ServerList::kBandY));
    Step();
    context->input->ResetInput();
    ASSERT_EQ(list.candidate, nullptr);
    float const before = XOf(0);
    SetFinger(0, 0, b2Vec2(between + 1.0f, ServerList::kBandY), b2Vec2(between, ServerList::kBandY));
    Frame([this] { Step(); });
    EXPECT_NEAR(XOf(0), before + 1.0f, 1e-4f);
    size_t nearest = 0;
    for (size_t i = 1; i < list.rooms.size(); ++i) {
        if (std::fabs(XOf(i)) < std::fabs(XOf(nearest)))
            nearest = i;
    }
    SetFinger(0, 2, b2Vec2(between + 1.0f, ServerList::kBandY), b2Vec2(between + 1.0f, ServerList::kBandY));
    Frame([this] { Step(); });
    Run(40);
    EXPECT_EQ(list.selected, list.rooms[nearest]);
    EXPECT_NEAR(XOf(nearest), 0.0f, 1e-4f);
}

TEST_F(RoomList, ARoomGoneUnderAHeldTouchIsNeverSelectedOnRelease)
{
    // Expired: host 2 falls silent while the finger rests on its picture.
    list.Refresh({Room(2), Room(1)});
    lobby.selected.clear();
    SetFinger(0, 1, b2Vec2(22.0f, ServerList::kBandY), b2Vec2(22.0f, ServerList::kBandY));
    Frame([this] { Step(); });
    ASSERT_EQ(list.candidate, list.rooms[1]);
    int held = 0;
    while (list.rooms.size() == 2 && held++ < 400) {
        list.Refresh({Room(1)});
        Frame([this] { Step(); });
    }
    ASSERT_EQ(list.rooms.size(), 1u);
    EXPECT_EQ(list.candidate, nullptr);
    SetFinger(0, 2, b2Vec2(22.0f, ServerList::kBandY), b2Vec2(22.0f, ServerList::kBandY));
    Frame([this] { Step(); });
    EXPECT_EQ(Selected(), "192.168.77.1");
    EXPECT_TRUE(lobby.selected.empty());

    // Replaced: the touch follows the new room of that host.
    list.Refresh({Room(3)});
    SetFinger(0, 1, b2Vec2(22.0f, ServerList::kBandY), b2Vec2(22.0f, ServerList::kBandY));
    Frame([this] { Step(); });
    ASSERT_EQ(list.candidate, list.rooms[1]);
    list.Refresh({Room(3, "2,9")});
    EXPECT_EQ(list.candidate, list.rooms[1]);
    SetFinger(0, 2, b2Vec2(22.0f, ServerList::kBandY), b2Vec2(22.0f, ServerList::kBandY));
    Frame([this] { Step(); });
    ASSERT_EQ(lobby.selected.size(), 1u);
    EXPECT_EQ(lobby.selected[0].address, "192.168.77.3");
    EXPECT_EQ(lobby.selected[0].mapId, 9);
}

TEST_F(RoomList, AFloodOfAddressesIsCapped)
{
    std::vector<ServerInfo> batch;
    for (int i = 1; i <= 40; ++i)
        batch.push_back(Room(i));
    list.Refresh(batch);
    list.Refresh({Room(100), Room(101)});
    EXPECT_EQ(list.rooms.size(), ServerList::kMaxRooms);
    // Once some expire, new hosts are heard again.
    Run(181);
    EXPECT_TRUE(list.rooms.empty());
    EXPECT_EQ(list.selected, nullptr);
    list.Refresh({Room(100)});
    EXPECT_EQ(Addresses(), std::vector<std::string>{"192.168.77.100"});
}

TEST_F(RoomList, TheCreationDialogTakesTheTouchesAndItsConfirmationGoesToTheLobby)
{
    list.Refresh({Room(2), Room(1)});
    lobby.selected.clear();
    TapOn(list.createButton);
    EXPECT_TRUE(list.creationDialog->visible);
    Run(20);
    // Under the open dialog neither the carousel nor the join button answers.
    TapAt(b2Vec2(22.0f, ServerList::kBandY));
    TapOn(list.joinButton);
    Run(40);
    EXPECT_EQ(Selected(), "192.168.77.1");
    EXPECT_TRUE(lobby.selected.empty());
    EXPECT_TRUE(lobby.joined.empty());

    TapAt(list.creationDialog->versusIcon->sprite->position);
    TapAt(list.creationDialog->confirmButton->sprite->position);
    ASSERT_EQ(lobby.created.size(), 1u);
    EXPECT_EQ(lobby.created[0].first, NetModeVersus);
    EXPECT_EQ(lobby.created[0].second, (std::vector<int>{1, 1}));
}

TEST_F(RoomList, WhileItFadesOutNoRoomExpiresAndNoTouchCounts)
{
    list.Refresh({Room(1)});
    list.Hide();
    Run(29);
    EXPECT_TRUE(list.visible);
    EXPECT_GT(list.opacity, 0.0f);
    TapOn(list.joinButton);
    EXPECT_TRUE(lobby.joined.empty());
    Run(2);
    EXPECT_FALSE(list.visible);
    Run(200);
    EXPECT_EQ(list.rooms.size(), 1u);
    EXPECT_TRUE(DrawnBy([&](GameGraphic* g) { list.Draw(g); }).empty());
}

}  // namespace
