/*
 * Turns the LAN command-line options into the fields of a LanLaunch and holds the socket layer the
 * LAN lobby runs on. ParseLanOption handles one option at a time and writes into the struct it is
 * given; CheckLanLaunch follows once they are all read, because options may come in any order and
 * one alone cannot show a missing partner. MultiplayerGame later reads the global LAN_LAUNCH to
 * open or join a room.
 */
#include "net/modes/LanLaunch.h"

#include "net/transport/NetUtility.h"
#include "platform/net/SocketLayer.h"
#include "net/transport/UDPServer.h"
#include "net/modes/versus/VersusMessages.h"

#include <cstdlib>
#include <cstring>

LanLaunch LAN_LAUNCH;

namespace {

SocketLayer* g_lanLayer = nullptr;

// The whole text has to be a decimal number within low and high: "12" passes, "12x" stops at the x
// and is refused. A number too large for long is clamped by strtol to the end of long's range, so
// the range check refuses it as well. On failure out keeps its old value.
bool ReadNumber(char const* text, long low, long high, int& out)
{
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    long const value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

int ParseLanOption(std::string const& name, char const* value, std::string& wanted, LanLaunch& launch)
{
    if (name == "--lan-host") {
        // Hosting and joining exclude each other whichever comes first: each of the two branches
        // tests the flag that the other one sets.
        if (launch.join) {
            wanted = "a room to host or to join, not both (--lan-join was given)";
            return -1;
        }
        struct Room {
            char const* name;
            NetMode mode;
        };
        for (Room const room : {Room{"versus", NetModeVersus}, Room{"waves", NetModeCoopWave},
                                Room{"extreme", NetModeCoopExtreme}}) {
            if (value != nullptr && std::strcmp(value, room.name) == 0) {
                launch.host = true;
                launch.hostMode = room.mode;
                // The count covers the option and its value, so the reader skips both.
                return 2;
            }
        }
        wanted = "versus, waves or extreme";
        return -1;
    }
    if (name == "--lan-levels") {
        std::string const text = value != nullptr ? value : "";
        size_t const comma = text.find(',');
        int a = 0, b = 0;
        // Split at the first comma: "3,7" gives 3 and 7, while "3,7,9" leaves "7,9" for the second
        // number and is refused. Both are read into locals first, so a bad second number leaves
        // the levels as they were.
        if (comma != std::string::npos && ReadNumber(text.substr(0, comma).c_str(), kMinRoomLevel, kMaxRoomLevel, a) &&
            ReadNumber(text.substr(comma + 1).c_str(), kMinRoomLevel, kMaxRoomLevel, b)) {
            launch.levels[0] = a;
            launch.levels[1] = b;
            launch.levelsGiven = true;
            return 2;
        }
        wanted = "two whole numbers from 1 to 50 joined by a comma (health level, strength level)";
        return -1;
    }
    if (name == "--lan-start") {
        if (ReadNumber(value, 1, static_cast<long>(UDPServer::kMaxConnections), launch.startWithJoiners))
            return 2;
        wanted = "a whole number of joiners from 1 to " + std::to_string(UDPServer::kMaxConnections);
        return -1;
    }
    if (name == "--lan-join") {
        if (launch.host) {
            wanted = "a room to host or to join, not both (--lan-host was given)";
            return -1;
        }
        launch.join = true;
        // The address is optional: the next argument is taken only when it is no option.
        if (value == nullptr || std::strncmp(value, "--", 2) == 0)
            return 1;
        if (!NetUtility::IsPrivateIP(value)) {
            wanted = "a numeric private IPv4 address (10.x.x.x, 172.16-31.x.x or 192.168.x.x), or nothing";
            return -1;
        }
        launch.joinAddress = value;
        return 2;
    }
    if (name == "--event-log") {
        if (value != nullptr && *value != '\0') {
            launch.eventLog = value;
            return 2;
        }
        wanted = "a file name";
        return -1;
    }
    return 0;
}

bool CheckLanLaunch(LanLaunch const& launch, std::string& problem)
{
    // startWithJoiners needs no flag of its own because ParseLanOption accepts 1 and up, so 0
    // means not given. The levels need levelsGiven, since "1,1" equals their default. When both
    // options lack a host, the message names --lan-start.
    if (!launch.host && (launch.startWithJoiners > 0 || launch.levelsGiven)) {
        problem = std::string(launch.startWithJoiners > 0 ? "--lan-start" : "--lan-levels") +
                  " sets up a room this game hosts: give it with --lan-host";
        return false;
    }
    return true;
}

char const* LanOptionsUsage()
{
    return "  --lan-host ROOM      host a LAN room (versus, waves or extreme) on the --map map, past the menus\n"
           "  --lan-levels A,B     the room's health and strength levels, 1 to 50 each (default 1,1)\n"
           "  --lan-start N        start the fight once N joiners are in (else on the host's play)\n"
           "  --lan-join [ADDRESS] join the first room heard, or the host at that private IPv4 address\n"
           "  --event-log FILE     write what the LAN game sees, one line per event\n";
}

SocketLayer& LanSocketLayer() { return g_lanLayer != nullptr ? *g_lanLayer : SocketLayer::System(); }

// The layer is borrowed, so it has to outlive its use by the lobbies; null goes back to the
// system's sockets.
void SetLanSocketLayer(SocketLayer* layer) { g_lanLayer = layer; }
