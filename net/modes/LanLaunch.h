#pragma once

#include "net/dialog/NetMode.h"

#include <string>

class SocketLayer;

// A LAN room chosen on the command line, past the menus (for players who script a room, and
// for the tests): host one, or join one, as soon as the LAN lobby opens. Used once a run.
struct LanLaunch {
    bool host = false;          // --lan-host versus|waves|extreme
    NetMode hostMode = NetModeVersus;
    int levels[2] = {1, 1};     // --lan-levels A,B: the room dialog's two levels, 1 to 50
    int startWithJoiners = 0;   // --lan-start N: the fight starts once N joiners are in
    bool levelsGiven = false;   // --lan-levels was on the command line
    bool join = false;          // --lan-join [ADDRESS]
    std::string joinAddress;    // empty: the first compatible room heard
    std::string eventLog;       // --event-log FILE
    bool used = false;          // the lobby has acted on it
    bool refusalSaid = false;   // a room of the named host that cannot be joined was logged

    bool Wanted() const { return host || join; }
};

// The run's choice, filled while the options are read.
extern LanLaunch LAN_LAUNCH;

// Reads one LAN option into `launch` as the game's option reader does: the count of
// arguments taken, 0 for another option, -1 for a refused value with `wanted` saying what
// the option takes.
int ParseLanOption(std::string const& name, char const* value, std::string& wanted, LanLaunch& launch);
// Once every option is read: whether they make sense together (`--lan-start` and
// `--lan-levels` set up a hosted room, so only with `--lan-host`); false with `problem` saying why.
bool CheckLanLaunch(LanLaunch const& launch, std::string& problem);
// The usage lines of the LAN options.
char const* LanOptionsUsage();

// The sockets of the LAN lobby the main screen builds: the system's, unless a program that
// builds main screens for its tests gives an in-memory network instead (its lobbies must not
// open the LAN ports of the machine's own network).
SocketLayer& LanSocketLayer();
void SetLanSocketLayer(SocketLayer* layer);
