#pragma once

#include "fighters/held/RDItemTypeEnum.h"

#include <box2d/box2d.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

class GameProcess;
class RagdollWorld;

// Test runs only: the items a versus host lays for the LAN runs, and the item lines of the
// event log on both sides.
//
// TAMBERK_LAN_TEST_ITEMS names the kinds, "sword,gun,bomb" or "all"; the older
// TAMBERK_LAN_TEST_SWORD (set to anything) means "sword". A host lays one item of each kind
// at seeded places beside its fighter when its room opens, and lays a kind again a second
// after the last one of it is gone (used up, shot, eaten, faded), beside one of the fighters
// then standing, so that every kind shows all along a fight and comes under their blows.
//
// While the event log is open, each frame writes the items that came or went:
//     host:   itemadd ID TYPE   / itemdrop ID TYPE   (the registry's replicas)
//     joiner: replica ID TYPE   / replicagone ID TYPE (the item replicas it shows)
class LanTestItems {
public:
    // Frames a used-up kind waits before it is laid again.
    static constexpr long kRelayDelay = 60;
    // The seed of the places; every run of a host lays the same kinds at the same places.
    static constexpr unsigned kSeed = 52;
    // How far beside a fighter an item lands, in world units: within a blow's reach.
    static constexpr float kSpread = 2.0f;

    // Reads a list of item names, comma-separated, or "all". Strict: an empty list, an empty
    // name or a name that is no item kind is refused, with why in error.
    static bool Parse(std::string const& text, std::vector<RDItemTypeEnum>& kinds, std::string& error);
    // The kinds the environment asks for; none (with a message on stderr) for a bad list.
    static std::vector<RDItemTypeEnum> FromEnvironment();
    // Every kind Parse knows, in the order "all" lays them.
    static std::vector<std::pair<char const*, RDItemTypeEnum>> const& Names();

    // Once a frame, after the mode's update: lays and re-lays on a versus host, writes the
    // item lines on a versus host or joiner. Nothing for other modes.
    static void Follow(GameProcess* mode);

    // --- the parts Follow puts together (tests call them directly) ---
    explicit LanTestItems(std::vector<RDItemTypeEnum> kinds);
    // Lays what is missing: every kind on the first call, then the kinds whose last item has
    // been gone for kRelayDelay frames. Each lands beside one of the places in around (where
    // the fighters stand), picked by the seeded sequence; nothing without a place.
    void Lay(RagdollWorld* world, long frame, std::vector<b2Vec2> const& around);
    // Writes what came and went since the last call. present maps object id to item type.
    void Log(long frame, std::map<int, int> const& present, char const* added, char const* gone);

    std::vector<RDItemTypeEnum> kinds;
    int laidCount = 0;

private:
    bool laidOnce_ = false;
    std::map<int, long> goneSince_;  // kind -> frame its last item was seen gone
    std::map<int, int> logged_;      // object id -> type, as last written
    std::mt19937 places_{kSeed};
};
