// The game's own command-line options: the launch choice of the screens and the LAN room.

#include "net/modes/LanEventLog.h"
#include "net/modes/LanLaunch.h"
#include "platform/Application.h"
#include "screens/LaunchChoice.h"

#include <string>

int platform::ParseGameOption(std::string const& name, char const* value, std::string& wanted)
{
    int const taken = ParseLaunchOption(name, value, wanted, LAUNCH_CHOICE);
    if (taken != 0)
        return taken;
    int const lan = ParseLanOption(name, value, wanted, LAN_LAUNCH);
    if (lan <= 0)
        return lan;
    if (name == "--event-log" && !LanEventLog::Open(LAN_LAUNCH.eventLog)) {
        wanted = "a file that can be written";
        return -1;
    }
    // A room on the command line goes past the menus to the LAN lobby.
    if (LAN_LAUNCH.Wanted())
        LAUNCH_CHOICE.mode = PROCESS_LAN;
    return lan;
}

bool platform::CheckGameOptions(std::string& problem)
{
    return CheckLanLaunch(LAN_LAUNCH, problem) && CheckLaunchChoice(LAUNCH_CHOICE, problem);
}

char const* platform::GameOptionsUsage()
{
    static const std::string usage = std::string(LaunchOptionsUsage()) + LanOptionsUsage();
    return usage.c_str();
}

// A LAN game keeps to the clock, also one reached through the menus: its peers run in real
// time. An event log is written only for such a game.
bool platform::GameKeepsRealTime() { return LAN_LAUNCH.Wanted() || !LAN_LAUNCH.eventLog.empty(); }
