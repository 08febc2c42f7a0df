// One LAN endpoint as its own program, for the test that runs a host and joiners in network
// namespaces of its own making:
//   lan_peer host   --netns-outer ID --netns-own ID --joiners N
//   lan_peer join   --netns-outer ID --netns-own ID --host 192.168.77.1
//   lan_peer announce --netns-outer ID --netns-own ID --frames N   (a room of co-op waves, map 4)
//   lan_peer lobby  --netns-outer ID --netns-own ID --frames N     (prints every room it takes)
// ID is the text of /proc/self/ns/net. The peer refuses to run unless it sits in the namespace
// the test made for it (own) and that namespace is not the machine's (outer): the game's LAN
// ports and its interface choice must never meet a real network from a test. Every run is
// bounded in frames and ends by itself; a lobby also ends, with its summary, when the test
// stops it (SIGTERM) once every announcer is done. A host says "host on ..." once joiners can
// connect, a lobby "lobby listening" once it hears rooms: the test waits for those lines.
#include "app/ui/SafeDelete.h"
#include "net/transport/UDPClient.h"
#include "net/transport/UDPConnection.h"
#include "net/transport/ServerInfo.h"
#include "net/transport/UDPServer.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Forty seconds at sixty frames a second: room for a joiner that vanished without a word to be
// noticed by the keep-alive probes (about ten seconds).
constexpr int kFrames = 60 * 40;
// A joiner started while its host is still opening the room tries again for this long.
constexpr auto kConnectFor = std::chrono::seconds(30);

std::atomic<bool> g_stopped{false};
extern "C" void OnStop(int) { g_stopped.store(true); }

std::string Arg(int argc, char** argv, char const* name)
{
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    }
    return std::string();
}

std::string OwnNamespace()
{
    char link[128] = {};
    ssize_t const n = readlink("/proc/self/ns/net", link, sizeof link - 1);
    return n > 0 ? std::string(link, static_cast<size_t>(n)) : std::string();
}

void Frame() { std::this_thread::sleep_for(std::chrono::milliseconds(16)); }

bool DrainSafeDelete()
{
    for (int i = 0; i < 200 && !SAFE_DELETE->objects.empty(); ++i) {
        SAFE_DELETE->Update();
        Frame();
    }
    return SAFE_DELETE->objects.empty();
}

struct Host : UDPServerDelegate {
    UDPServer* server = nullptr;
    int goodbyes = 0;

    void WelcomeNewClient(int id) override
    {
        std::printf("host welcomes %d\n", id);
        if (UDPConnection* connection = server->FindConnection(id)) {
            UDPData onboard;
            onboard.sender = server->Id();
            onboard.type = Onboard;
            onboard.ints = {id};
            connection->Send(onboard, "");
        }
    }
    void GoodbyeClient(int id) override
    {
        std::printf("host goodbye %d\n", id);
        ++goodbyes;
    }

    int Run(int joiners)
    {
        server = new UDPServer(this);
        if (!server->Start()) {
            std::printf("host start failed\n");
            delete server;
            return 1;
        }
        std::printf("host on %s broadcast %s\n", server->OwnAddress().c_str(), server->BroadcastAddress().c_str());
        std::fflush(stdout);
        for (int frame = 0; frame < kFrames && goodbyes < joiners; ++frame) {
            server->WelcomeNewClients();
            for (auto& record : server->GetData()) {
                UDPConnection* from = server->FindConnection(record->sender);
                bool const fast = record->source != 0;
                std::printf("host got %s %d %s\n", fast ? "udp" : "tcp", record->sender, record->text.c_str());
                if (from == nullptr)
                    continue;
                UDPData reply;
                reply.sender = server->Id();
                if (fast) {
                    reply.type = Sync;
                    reply.ints = {1, 12, 250000};
                    from->SendFast(reply, "0,1,2");
                } else {
                    reply.type = ServerAction;
                    from->Send(reply, "1,1*1");
                }
            }
            std::fflush(stdout);
            Frame();
        }
        SAFE_DELETE->AddSafeObject(server);
        bool const drained = DrainSafeDelete();
        std::printf("host done %d goodbyes%s\n", goodbyes, drained ? "" : ", threads still running");
        return goodbyes == joiners && drained ? 0 : 1;
    }
};

int Join(char const* hostAddress)
{
    auto* client = new UDPClient();
    if (!client->Connect(hostAddress)) {
        std::printf("join failed\n");
        return 1;
    }
    auto const connectUntil = std::chrono::steady_clock::now() + kConnectFor;
    int tries = 1;
    bool gotTcp = false, gotUdp = false;
    for (int frame = 0; frame < kFrames && !(gotTcp && gotUdp); ++frame) {
        if (!client->IsConnected()) {
            // Refused before any word from the host: its room is not open yet.
            if (client->ReceivedData() || std::chrono::steady_clock::now() >= connectUntil)
                break;
            SAFE_DELETE->AddSafeObject(client);
            client = new UDPClient();
            if (!client->Connect(hostAddress)) {
                std::printf("join failed\n");
                break;
            }
            ++tries;
            Frame();
            continue;
        }
        for (auto& record : client->GetData()) {
            if (record->type == Onboard) {
                std::printf("joiner %d onboard from %d\n", client->OwnId(), client->HostId());
                UDPData request;
                request.type = PlayerAction;
                client->Send(request, "2,0,1,2,3,0,0,0,7*");
            } else if (record->type == ServerAction) {
                gotTcp = true;
                std::printf("joiner %d got tcp %s\n", client->OwnId(), record->text.c_str());
            } else if (record->type == Sync && record->source != 0) {
                gotUdp = true;
                std::printf("joiner %d got udp %s\n", client->OwnId(), record->text.c_str());
            }
        }
        // A touch every frame until the host's snapshot comes back.
        if (client->OwnId() >= 0 && !gotUdp) {
            UDPData touch;
            touch.type = PlayerAction;
            client->SendFast(touch, "1,0*10.500,3.000,1.200,1,4.250,-2.000,0,0,0.000,0.000,0");
        }
        std::fflush(stdout);
        Frame();
    }
    int const id = client->OwnId();
    SAFE_DELETE->AddSafeObject(client);
    bool const drained = DrainSafeDelete();
    std::printf("joiner %d done after %d connect tries%s\n", id, tries, gotTcp && gotUdp && drained ? "" : " incomplete");
    return gotTcp && gotUdp && drained ? 0 : 1;
}

// A host that only announces its room, every 30 frames as the modes do.
int Announce(int frames)
{
    Host host;
    auto* server = new UDPServer(&host);
    host.server = server;
    if (!server->Start()) {
        std::printf("announce start failed\n");
        delete server;
        return 1;
    }
    std::printf("announcing on %s\n", server->BroadcastAddress().c_str());
    for (int frame = 0; frame < frames; ++frame) {
        if (frame % 30 == 0)
            server->SendBroadcastData("2,4");
        server->WelcomeNewClients();
        Frame();
    }
    SAFE_DELETE->AddSafeObject(server);
    return DrainSafeDelete() ? 0 : 1;
}

// A lobby: takes the rooms every 10 frames and prints each with the take it came in. At the
// end it tells, per address, in how many takes it was heard and the most times in one take.
int Lobby(int frames)
{
    auto* client = new UDPClient();
    if (!client->Listen()) {
        std::printf("lobby listen failed\n");
        delete client;
        return 1;
    }
    std::printf("lobby listening\n");
    std::map<std::string, int> takes, most;
    for (int frame = 0; frame < frames; ++frame) {
        // Stopped: one last take of what came before the stop.
        bool const last = g_stopped.load();
        if (frame % 10 == 0 || last) {
            std::map<std::string, int> inTake;
            for (ServerInfo const& room : client->TakeRooms()) {
                std::printf("lobby room %s v%d mode %d map %d\n", room.address.c_str(), room.version, room.gameMode,
                            room.mapId);
                ++inTake[room.address];
            }
            for (auto const& entry : inTake) {
                ++takes[entry.first];
                most[entry.first] = std::max(most[entry.first], entry.second);
            }
        }
        if (last)
            break;
        Frame();
    }
    for (auto const& entry : takes)
        std::printf("lobby heard %s in %d takes, at most %d a take\n", entry.first.c_str(), entry.second,
                    most[entry.first]);
    SAFE_DELETE->AddSafeObject(client);
    return DrainSafeDelete() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc < 2)
        return 2;
    std::string const role = argv[1];
    std::string const outer = Arg(argc, argv, "--netns-outer");
    std::string const own = Arg(argc, argv, "--netns-own");
    std::string const here = OwnNamespace();
    if (outer.empty() || own.empty() || here.empty() || here == outer || here != own) {
        std::printf("refusing: not in the network namespace this test made (here %s)\n", here.c_str());
        return 3;
    }
    if (role == "host")
        return Host().Run(std::max(1, std::atoi(Arg(argc, argv, "--joiners").c_str())));
    if (role == "join")
        return Join(Arg(argc, argv, "--host").c_str());
    int const frames = std::max(1, std::min(60 * 60, std::atoi(Arg(argc, argv, "--frames").c_str())));
    if (role == "announce")
        return Announce(frames);
    if (role == "lobby") {
        std::signal(SIGTERM, OnStop);
        return Lobby(frames);
    }
    return 2;
}
