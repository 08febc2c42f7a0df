// The versus messages, one a line: a line starting with "S" is a host message as a joiner
// reads it (its kind, the game speed of a welcome or a speed change), any other a joiner's
// message as the host reads it (a join request with its look and level, or an action: the
// ControlInput record or a TeleportTo target). Each message taken must hold its bounds (a
// custom picture only with sides a joiner may reserve, every index within its table) and
// write back to a message that reads the same. The joiner's messages are then handed, in
// order, to a versus host's room as the messages of one adopted connection (the room runs on
// a socket layer that opens nothing), and the host runs a frame after each: the connection
// has at most one fighter, and every fighter of the room stays finite and on the field.
#include "app/ui/SafeDelete.h"
#include "fuzz/LanFixture.h"
#include "fuzz/NoSockets.h"
#include "net/pictures/ImageReceiver.h"
#include "net/replication/NetControl.h"
#include "net/modes/LanHostRoom.h"
#include "net/modes/versus/VersusGameServer.h"
#include "net/modes/versus/VersusMessages.h"
#include "net/objects/NetRecordFields.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

using lanfuzz::Battle;
using lanfuzz::Parsed;

namespace {

constexpr int kConnection = 3;

// A versus host whose room has adopted connection kConnection.
struct VersusHost {
    explicit VersusHost(Battle& battle) : world(battle.world), silent(battle.world->worldDelegate)
    {
        // The world tells the host of hits and of fighters it removes, as the main screen does.
        world->worldDelegate = host->WorldDelegate();
        host->socketLayer = &sockets;
        host->physicWorld = battle.physics;
        host->ragdollWorld = battle.world;
        host->InitProcess();
        host->room->WelcomeNewPlayer(kConnection);
    }
    ~VersusHost()
    {
        world->worldDelegate = silent;
        host.reset();
        SAFE_DELETE->Update();
    }
    VersusHost(VersusHost const&) = delete;
    VersusHost& operator=(VersusHost const&) = delete;

    void Read(std::string const& line, Battle& battle)
    {
        std::string copy = line;
        host->room->ActionFromPlayer(kConnection, &copy[0]);
        host->Update();
        battle.world->Update(GAME_CONTEXT);
        int joinerFighters = 0;
        for (Ragdoll* fighter : battle.world->GetRagdollList()) {
            auto* networked = dynamic_cast<NetRagdoll*>(fighter);
            if (networked == nullptr || networked->itemRegistry != host->itemRegistry)
                continue;
            joinerFighters += networked->ownerId == kConnection ? 1 : 0;
            LAN_CHECK(Battle::Placed(networked));
        }
        LAN_CHECK(joinerFighters <= 1);
    }

    RagdollWorld* world;
    RDWorldDelegate* silent;
    lanfuzz::NoSockets sockets;
    std::unique_ptr<VersusGameServer> host = std::make_unique<VersusGameServer>();
};

void CheckJoinRequest(NetData const& record)
{
    JoinRequest request;
    if (!JoinRequest::Parse(record, request))
        return;
    SkinInfo const& skin = request.skin;
    LAN_CHECK(skin.skinType >= 0 && skin.skinType <= JoinRequest::kCustomSkin);
    for (int32_t color : {skin.bodyColor, skin.eyeColor, skin.faceColor})
        LAN_CHECK(color >= 0 && color < JoinRequest::kColorCount);
    LAN_CHECK(skin.clothes >= 0 && skin.clothes < JoinRequest::kClothesCount);
    LAN_CHECK(request.level >= 1 && request.level <= JoinRequest::kMaxLevel);
    size_t bytes = 0;
    if (skin.skinType == JoinRequest::kCustomSkin)
        LAN_CHECK(skin.pictureWidth > 0 && skin.pictureHeight > 0 &&
                  ImageReceiver::PictureBytes(skin.pictureWidth, skin.pictureHeight, bytes));
    else
        LAN_CHECK(skin.pictureWidth == 0 && skin.pictureHeight == 0);
    Parsed back(request.Pack());
    JoinRequest again;
    LAN_CHECK(back.ok && JoinRequest::Parse(back.record, again));
    LAN_CHECK(again.Pack() == request.Pack());
}

void CheckSpeed(char const* text)
{
    float speed = 0.0f;
    if (text == nullptr || !ParseSpeed(text, speed))
        return;
    LAN_CHECK(speed >= kMinGameSpeed && speed <= kMaxGameSpeed);
    std::string const written = SpeedText(speed);
    float again = 0.0f;
    LAN_CHECK(ParseSpeed(written.c_str(), again) && SpeedText(again) == written);
}

void CheckTeleport(char const* text)
{
    if (text == nullptr)
        return;
    std::string copy = text;
    float x = 0.0f, y = 0.0f;
    if (!ParseTeleport(&copy[0], x, y))
        return;
    LAN_CHECK(std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= NetRecordFields::kMaxCoordinate &&
              std::fabs(y) <= NetRecordFields::kMaxCoordinate);
    std::string written = TeleportText(x, y);
    float ax = 0.0f, ay = 0.0f;
    LAN_CHECK(ParseTeleport(&written[0], ax, ay) && TeleportText(ax, ay) == TeleportText(x, y));
}

void CheckControlInput(char const* text)
{
    if (text == nullptr)
        return;
    std::string copy = text;
    NetControl::ControlInput input{};
    if (!NetControl::ParseControlInput(&copy[0], input))
        return;
    LAN_CHECK(input.zoom >= NetControl::kMinZoom && input.zoom <= NetControl::kMaxZoom);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Battle battle;
    VersusHost versus(battle);
    for (std::string const& line : lanfuzz::Lines(data, size)) {
        bool const fromHost = !line.empty() && line[0] == 'S';
        if (!fromHost)
            versus.Read(line, battle);
        Parsed parsed(fromHost ? line.substr(1) : line);
        if (!parsed.ok)
            continue;
        int32_t kind = -1;
        bool const action = ModeActionKind(parsed.record, kind);
        LAN_CHECK(!action || (parsed.record.ints.size() >= 2 && parsed.record.ints[0] == kModeActionMark &&
                              kind == parsed.record.ints[1]));
        if (fromHost) {
            if (action && (kind == ServerWelcome || kind == ServerGameSpeed))
                CheckSpeed(parsed.record.text);
            continue;
        }
        CheckJoinRequest(parsed.record);
        if (action && kind == PlayerControlInput)
            CheckControlInput(parsed.record.text);
        if (action && kind == PlayerTeleportTo)
            CheckTeleport(parsed.record.text);
    }
    return 0;
}

// The seeds: every message as its writer writes it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char const* folder = lanfuzz::SeedFolder();
    if (folder == nullptr)
        return 0;
    JoinRequest custom;
    custom.skin = SkinInfo{25, 1, 2, 3, 4, 64, 32};
    custom.level = 7;
    JoinRequest plain;
    plain.skin = SkinInfo{3, 40, 12, 7, 9, 0, 0};
    lanfuzz::WriteSeed(folder, "joiner",
                       custom.Pack() + "\n" + plain.Pack() + "\n" +
                           PackModeAction(PlayerControlInput, "1.500,-2.000,1.000,1,3.000,4.000,1,0,0.000,0.000,0") +
                           "\n" + PackModeAction(PlayerPowerUp, "") + "\n" + PackModeAction(PlayerDefend, "") + "\n" +
                           PackModeAction(PlayerTeleportToggle, "") + "\n" +
                           PackModeAction(PlayerTeleportTo, TeleportText(12.5f, -3.0f).c_str()));
    // A join, then teleports armed and aimed in and out of the field, a second join and powers.
    lanfuzz::WriteSeed(folder, "teleports",
                       plain.Pack() + "\n" + PackModeAction(PlayerTeleportToggle, "") + "\n" +
                           PackModeAction(PlayerTeleportTo, TeleportText(12.5f, -3.0f).c_str()) + "\n" +
                           PackModeAction(PlayerTeleportToggle, "") + "\n" +
                           PackModeAction(PlayerTeleportTo, TeleportText(9000.0f, 9000.0f).c_str()) + "\n" +
                           custom.Pack() + "\n" + PackModeAction(PlayerPowerUp, "") + "\n" +
                           PackModeAction(PlayerDefend, ""));
    lanfuzz::WriteSeed(folder, "host",
                       "S" + PackModeAction(ServerWelcome, SpeedText(1.0f).c_str()) + "\nS" +
                           PackModeAction(ServerGameSpeed, SpeedText(0.025f).c_str()) + "\nS" +
                           PackModeAction(ServerStartGame, "") + "\nS" + PackModeAction(ServerGameOver, ""));
    std::exit(0);
}
