// What a joiner shows of a host's player fighters and bots, fed the host's records one a line:
// fighter records (kind 1) for the player fighter with its powers, ship and weapon bag, and
// bot-control records (kind 3), taken as a joiner's client takes them: a record of an id the
// client lists updates that control, any other makes the bot control of the fighter it names
// (the fighters are listed). After each record a joiner frame runs: powers, ships, tweens, bag
// and bots. Everything shown must stay finite; a bot record of the wrong shape must change
// nothing; every control the client lists drives a fighter; the bag may never write a count
// into this phone's save above what it owns.
#include "app/ui/GameActionManager.h"
#include "app/data/Setting.h"
#include "fuzz/LanFixture.h"
#include "fuzz/NoSockets.h"
#include "app/ui/SafeDelete.h"
#include "net/replication/NetClient.h"
#include "modes/shared/WeaponBag.h"
#include "net/objects/bag/NetWBag.h"
#include "net/objects/bots/NetBotControl.h"
#include "net/objects/power/NetPowerItem.h"
#include "net/objects/power/NetPowerManager.h"
#include "net/objects/ships/NetShip.h"
#include "net/objects/ships/NetShipController.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using lanfuzz::Battle;
using lanfuzz::Finite;
using lanfuzz::Parsed;

namespace {

// Gloves 30, kunai none, sabres 5, shuriken 2, swords 4: owned weapons the bag offers.
std::vector<int> const kOwned = {15, 30, 24, 0, 3, 5, 1, 2, 2, 4};

class Requests : public NetWBagDelegate {
public:
    void DidUseBagWeapon(RDItemTypeEnum, int) override {}
};

bool BotShown(NetBotControl const* bot)
{
    return Finite(bot->strikingPosition) && Finite(bot->aimPoint) && Finite(bot->blastCentre) &&
           Finite(bot->lastPosition) && std::isfinite(bot->aimingStrength) && std::isfinite(bot->warningStrength) &&
           std::isfinite(bot->blastTimer) && std::isfinite(bot->aimingPhase) && std::isfinite(bot->ringStartSize) &&
           std::isfinite(bot->ringEndSize);
}

// The joiner mode's part in making replicas: bot controls only, as the joiners make them.
class BotMaker : public NetClientDelegate {
public:
    NetObject* CreateNetObject(NetData const& record) override
    {
        return record.ints[1] == NetObjectBotControl ? NetBotControl::CreateReplica(record, client) : nullptr;
    }
    NetClient* client = nullptr;
};

std::vector<float> BotValues(NetBotControl const* bot)
{
    return {bot->strikingPosition.x, bot->strikingPosition.y, bot->aimPoint.x,   bot->aimPoint.y,
            bot->blastCentre.x,      bot->blastCentre.y,      bot->aimingStrength, bot->warningStrength,
            bot->blastTimer,         static_cast<float>(bot->active)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lanfuzz::StartOnce();
    Setting* setting = GAME_CONTEXT->setting;
    setting->weapons = kOwned;
    setting->equipWeapons = {15, 24, 3, 1, 2};
    Battle battle;
    NetRagdoll* player = battle.fighters[0];
    NetPowerManager powers;
    NetPowerItem* power = powers.AddPlayer(player);
    LAN_CHECK(power != nullptr && power->replica);
    NetShipController ships;
    Requests requests;
    NetWBag bag(&requests, player);
    bag.InitListPosition();
    lanfuzz::NoSockets sockets;
    BotMaker maker;
    auto client = std::make_unique<NetClient>(&maker, sockets);
    maker.client = client.get();
    client->replicas = {battle.fighters[0], battle.fighters[1]};
    auto const listedBots = [&client] {
        std::vector<NetBotControl*> bots;
        for (NetObject* object : client->replicas) {
            if (object->kind == NetObjectBotControl)
                bots.push_back(static_cast<NetBotControl*>(object));
        }
        return bots;
    };

    for (std::string const& line : lanfuzz::Lines(data, size)) {
        Parsed parsed(line);
        if (!parsed.ok || parsed.record.ints.size() < 2)
            continue;
        if (parsed.record.ints[1] == NetObjectBotControl) {
            auto* listed = dynamic_cast<NetBotControl*>(client->FindNetObject(parsed.record.ints[0]));
            std::vector<float> const before = listed != nullptr ? BotValues(listed) : std::vector<float>();
            client->SyncData(line.c_str());
            if (listed != nullptr && (parsed.record.ints.size() < 3 || parsed.record.text == nullptr))
                LAN_CHECK(BotValues(listed) == before);
            client->SyncDisplay(line.c_str(), 0.0, 0.5, 1.0);
            // A control replaces the control of the fighter it drives, and the client lists
            // only controls a fighter still has: one freed under the list is never applied to.
            for (NetBotControl* bot : listedBots())
                LAN_CHECK((battle.fighters[0]->control.get() == bot || battle.fighters[1]->control.get() == bot) &&
                          BotShown(bot));
        } else {
            NetRagdoll* fighter = battle.fighters[parsed.record.ints[0] == 1 ? 1 : 0];
            fighter->ApplyNetData(parsed.record);
            LAN_CHECK(Battle::Placed(fighter));
        }

        // One joiner frame.
        powers.Update();
        ships.BoardShips(battle.world->GetRagdollList());
        ships.Update();
        GameActionManager::Process();
        bag.Update(GAME_CONTEXT->input);
        for (NetBotControl* bot : listedBots()) {
            if (bot->active)
                bot->Update(GAME_CONTEXT);
        }
        LAN_CHECK(Battle::Placed(battle.fighters[0]) && Battle::Placed(battle.fighters[1]));
        LAN_CHECK(Finite(power->blastCentre) && std::isfinite(power->blastTimer) && Finite(power->lastPosition));
        LAN_CHECK(power->teleportEffects.size() <= 64);
        LAN_CHECK(ships.ships.size() <= 2);
        for (NetShip const* ship : ships.ships)
            LAN_CHECK(Finite(ship->position) && Finite(ship->leaveDirection) && Finite(ship->start));
        for (NetBotControl* bot : listedBots())
            LAN_CHECK(BotShown(bot) && bot->teleportEffects.size() <= 64);
        for (size_t i = 0; i + 1 < kOwned.size(); i += 2) {
            int const saved = WeaponBag::FindCount(setting->weapons, kOwned[i]);
            LAN_CHECK(saved >= 0 && saved <= kOwned[i + 1]);
        }
    }
    // The ships let their riders go before the battle frees them; the client's endpoint, which
    // never opened, goes at once.
    for (Ragdoll* fighter : battle.world->GetRagdollList())
        ships.GoodbyeRagdoll(fighter);
    client.reset();
    SAFE_DELETE->Update();
    return 0;
}

// The seeds: a host player fighter's records as it boards a ship, powers up, teleports and
// picks a bag weapon, and bot records as the tests' AI writes them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char const* folder = lanfuzz::SeedFolder();
    if (folder == nullptr)
        return 0;
    lanfuzz::StartOnce();
    Battle battle;
    NetRagdoll* host = battle.fighters[0];
    std::string const still = host->GetNetData();
    host->onShip = true;
    std::string const aboard = host->GetNetData();
    host->onShip = false;
    host->GetBone()->SetKiAura(true);
    host->lastAttackPower = 3.0f;
    std::string const boosted = host->GetNetData();
    host->teleportFlag = 2;
    std::string const teleported = host->GetNetData();
    host->bagWeaponType = 1;
    host->bagWeaponCount = 1;
    std::string const picked = host->GetNetData();
    std::string const bot = "7,3,1*0,0,10,0,1,0,0,0,0\n7,3,1*0,0,12,3,0,1,0,0,0\n7,3,1*0,0,0,0,0,0,4,5,1";
    lanfuzz::WriteSeed(folder, "ship", still + "\n" + aboard + "\n" + aboard + "\n" + still);
    lanfuzz::WriteSeed(folder, "powers", still + "\n" + boosted + "\n" + teleported + "\n" + still);
    lanfuzz::WriteSeed(folder, "bag", still + "\n" + picked + "\n" + still);
    lanfuzz::WriteSeed(folder, "bot", bot + "\n7,3,1*0,0,0,0,0,0,4,5,0.5");
    // Two controls naming one fighter, each again with the next snapshot.
    std::string const twice = "7,3,1*0,0,10,0,1,0,0,0,0\n8,3,1*0,0,12,3,1,0,0,0,0";
    lanfuzz::WriteSeed(folder, "two_bots", twice + "\n" + twice);
    std::exit(0);
}
