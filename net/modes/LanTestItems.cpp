/*
 * Lays test items around the fighters of a versus host and writes item changes to the event log on
 * both host and joiner. Follow is the entry point each frame: it keeps one LanTestItems for the
 * current mode, collects the fighters' places for Lay and the current items for Log. Parse and
 * FromEnvironment decide which kinds are laid. Lay remembers when a kind went missing, and Log
 * remembers what it last wrote, so both depend on being called again and again on the same object.
 */
#include "net/modes/LanTestItems.h"

#include "fighters/RagdollWorld.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItem.h"
#include "modes/GameProcess.h"
#include "net/replication/NetClient.h"
#include "net/modes/LanEventLog.h"
#include "net/modes/LanJoinerRoom.h"
#include "net/modes/versus/VersusGameClient.h"
#include "net/modes/versus/VersusFighters.h"
#include "net/modes/versus/VersusGameServer.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetItemManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

std::vector<std::pair<char const*, RDItemTypeEnum>> const& LanTestItems::Names()
{
    // Bullets are left out: they are a gun's shots, not items to pick up.
    static std::vector<std::pair<char const*, RDItemTypeEnum>> const names = {
        {"sword", ITEM_SWORD},           {"sabre", ITEM_SABRE},
        {"claw", ITEM_CLAW},             {"glove", ITEM_GLOVE},
        {"hammer", ITEM_HAMMER},         {"spear", ITEM_SPEAR},
        {"axe", ITEM_AXE},               {"sais", ITEM_SAIS},
        {"csword", ITEM_CSWORD},         {"small_axe", ITEM_SMALL_AXE},
        {"puma_claw", ITEM_PUMA_CLAW},   {"katana", ITEM_KATANA},
        {"navy_sword", ITEM_NAVY_SWORD}, {"lightsaber", ITEM_LIGHTSABER},
        {"fire_spear", ITEM_FIRE_SPEAR}, {"gun", ITEM_GUN},
        {"modern_gun", ITEM_MODERN_GUN}, {"sniper", ITEM_SNIPER},
        {"fire", ITEM_FIRE},             {"air", ITEM_AIR},
        {"lightning", ITEM_LIGHTNING},   {"lazer", ITEM_LAZER},
        {"ki_ball", ITEM_KI_BALL},       {"ice", ITEM_ICE},
        {"food", ITEM_FOOD},             {"potion", ITEM_POTION},
        {"shuriken", ITEM_SHURIKEN},     {"kunai", ITEM_KUNAI},
        {"tree_knife", ITEM_TREE_KNIFE}, {"rock", ITEM_ROCK},
        {"small_rock", ITEM_SMALL_ROCK}, {"bomb", ITEM_BOMB},
        {"bomb_frozen", ITEM_BOMB_FROZEN}, {"bomb_blash", ITEM_BOMB_BLASH},
    };
    return names;
}

// Walks the list one name at a time and stops at the first bad one. On refusal kinds is left
// empty, so a caller never gets half a list.
bool LanTestItems::Parse(std::string const& text, std::vector<RDItemTypeEnum>& kinds, std::string& error)
{
    kinds.clear();
    if (text == "all") {
        for (auto const& [name, type] : Names())
            kinds.push_back(type);
        return true;
    }
    size_t start = 0;
    while (true) {
        size_t const comma = text.find(',', start);
        // For "sword,gun" the first pass reads from 0 to the comma at 5 and the second from 6 to
        // the end. A trailing comma leaves an empty last name, which no entry matches, so it is
        // refused.
        std::string const name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto const& names = Names();
        auto const found = std::find_if(names.begin(), names.end(), [&](auto const& entry) { return name == entry.first; });
        if (found == names.end()) {
            error = name.empty() ? "an empty item name in \"" + text + "\""
                                 : "\"" + name + "\" is no item kind (\"all\" lays every kind)";
            kinds.clear();
            return false;
        }
        // A kind named twice is kept once, at its first place in the list.
        if (std::find(kinds.begin(), kinds.end(), found->second) == kinds.end())
            kinds.push_back(found->second);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

std::vector<RDItemTypeEnum> LanTestItems::FromEnvironment()
{
    std::vector<RDItemTypeEnum> kinds;
    char const* list = std::getenv("TAMBERK_LAN_TEST_ITEMS");
    // The older variable is looked at when the newer one is not set at all; a bad list in the
    // newer one does not fall back to it.
    if (list == nullptr)
        list = std::getenv("TAMBERK_LAN_TEST_SWORD") != nullptr ? "sword" : nullptr;
    if (list == nullptr)
        return kinds;
    std::string error;
    if (!Parse(list, kinds, error))
        std::fprintf(stderr, "TAMBERK_LAN_TEST_ITEMS refused: %s; no test items laid\n", error.c_str());
    return kinds;
}

LanTestItems::LanTestItems(std::vector<RDItemTypeEnum> kinds) : kinds(std::move(kinds)) {}

void LanTestItems::Lay(RagdollWorld* world, long frame, std::vector<b2Vec2> const& around)
{
    // Returning here leaves laidOnce_ false, so the first laying waits until there is a fighter to
    // lay beside.
    if (world == nullptr || RD_FACTORY == nullptr || around.empty())
        return;
    std::vector<RDItem*> const present = NetItemManager::CollectItems(world);
    // Dropped from a little above, beside a fighter: the places come from one seeded
    // sequence, so a rerun of the same fight lays the same.
    std::uniform_int_distribution<size_t> who(0, around.size() - 1);
    std::uniform_real_distribution<float> across(-kSpread, kSpread);
    std::uniform_real_distribution<float> above(1.0f, 3.0f);
    for (RDItemTypeEnum const kind : kinds) {
        bool const there = std::any_of(present.begin(), present.end(),
                                       [kind](RDItem const* item) { return item->itemType == kind; });
        // On the first laying each kind is due, even one that already lies in the world.
        bool due = !laidOnce_;
        if (there) {
            goneSince_.erase(kind);
        } else if (laidOnce_) {
            // try_emplace keeps the frame stored first, so later calls do not push the wait back:
            // a kind first missed at frame 100 is due at frame 160.
            auto const since = goneSince_.try_emplace(kind, frame).first;
            due = frame - since->second >= kRelayDelay;
        }
        if (!due)
            continue;
        // Up to 2 units to either side of the chosen fighter and 1 to 3 above. The draws are made
        // whether or not the item can then be created, so a failed creation does not shift the
        // places that follow.
        b2Vec2 const place = around[who(places_)] + b2Vec2(across(places_), above(places_));
        if (std::unique_ptr<RDItem> item = RD_FACTORY->CreateRDItem(kind, place)) {
            world->AddItem(std::move(item));
            ++laidCount;
        }
        // Erased even when nothing was created: the next call then starts a new wait, instead of
        // trying again on each frame.
        goneSince_.erase(kind);
    }
    laidOnce_ = true;
}

// Compares the items now present with those of the last call, by id and type. If id 7 changes from
// type 3 to type 5, it is written as gone with "7 3" and then as added with "7 5". The departures
// come first, so a reader of the log sees an id freed before it is used again.
void LanTestItems::Log(long frame, std::map<int, int> const& present, char const* added, char const* gone)
{
    for (auto const& [id, type] : logged_) {
        auto const now = present.find(id);
        if (now == present.end() || now->second != type)
            LanEventLog::Write(frame, gone, std::to_string(id) + " " + std::to_string(type));
    }
    for (auto const& [id, type] : present) {
        auto const before = logged_.find(id);
        if (before == logged_.end() || before->second != type)
            LanEventLog::Write(frame, added, std::to_string(id) + " " + std::to_string(type));
    }
    logged_ = present;
}

void LanTestItems::Follow(GameProcess* mode)
{
    // One state for the mode being followed; a new mode (a new room) starts afresh, also one
    // that happens to take the address of the last (its frames count from 1 again).
    static GameProcess* followed = nullptr;
    static long lastFrame = 0;
    static std::unique_ptr<LanTestItems> state;
    auto* host = dynamic_cast<VersusGameServer*>(mode);
    auto* joiner = host == nullptr ? dynamic_cast<VersusGameClient*>(mode) : nullptr;
    long const frame = host != nullptr ? host->frame
                       : joiner != nullptr && joiner->room != nullptr ? joiner->room->frame : 0;
    // The frame count falling, say from 500 to 1, gives away a new room at the old address.
    // Without a mode the state gets no kinds and the environment is not read, so a bad list is not
    // reported in the lobby.
    if (mode != followed || state == nullptr || frame < lastFrame) {
        followed = mode;
        state = std::make_unique<LanTestItems>(mode != nullptr ? FromEnvironment() : std::vector<RDItemTypeEnum>());
    }
    lastFrame = frame;
    if (host != nullptr) {
        // An empty list skips the laying but not the log lines below, which are written whenever
        // the event log is open.
        if (!state->kinds.empty() && host->ragdollWorld != nullptr) {
            std::vector<b2Vec2> around;
            for (Ragdoll* fighter : host->ragdollWorld->Ragdolls()) {
                auto* networked = dynamic_cast<NetRagdoll*>(fighter);
                // Only standing fighters on this room's registry give a place, so nothing is laid
                // beside a fallen one.
                if (networked != nullptr && networked->itemRegistry == host->itemRegistry && versus::IsStanding(networked))
                    around.push_back(networked->GetPosition());
            }
            state->Lay(host->ragdollWorld, host->frame, around);
        }
        if (LanEventLog::IsOpen() && host->itemRegistry != nullptr) {
            std::map<int, int> present;
            for (NetItem const* item : host->itemRegistry->items)
                present[item->objectId] = item->itemType;
            state->Log(host->frame, present, "itemadd", "itemdrop");
        }
    } else if (joiner != nullptr) {
        if (LanEventLog::IsOpen() && joiner->room != nullptr && joiner->room->netClient != nullptr) {
            std::map<int, int> present;
            // A joiner lays nothing. It reports the replicas it holds, and the cast picks the
            // items out from the other networked objects.
            for (NetObject* object : joiner->room->netClient->replicas) {
                if (auto const* item = dynamic_cast<NetItem const*>(object))
                    present[item->objectId] = item->itemType;
            }
            state->Log(joiner->room->frame, present, "replica", "replicagone");
        }
    }
}
