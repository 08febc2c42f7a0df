#include "net/modes/coop/CoopHostRequests.h"

#include "fighters/body/RDBone.h"
#include "net/replication/NetControl.h"
#include "net/replication/NetData.h"
#include "net/objects/NetRagdoll.h"
#include "net/objects/bag/NetWBag.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace coop;

namespace {

constexpr int32_t kJoinMark = 2;
constexpr float kManaGem = 1000000.0f;

bool Alive(NetRagdoll* fighter) { return fighter->bone->Health() > 0.0f; }

}  // namespace

CoopHostRequests::CoopHostRequests(CoopHostRequestsDelegate* delegate) : delegate(delegate) {}

void CoopHostRequests::Update(float frameUnits)
{
    if (std::isfinite(frameUnits) && frameUnits > 0.0f)
        clock += frameUnits;
    for (auto& entry : players) {
        entry.second.controls = 0;
        entry.second.transitions = 0;
    }
}

void CoopHostRequests::LifeGranted(int32_t connectionId)
{
    auto const found = players.find(connectionId);
    if (found != players.end())
        found->second.boltOnItsWay = false;
}

void CoopHostRequests::GoodbyePlayer(int32_t connectionId) { players.erase(connectionId); }

bool CoopHostRequests::ActionFromPlayer(int32_t connectionId, char* text)
{
    if (text == nullptr || delegate == nullptr)
        return false;
    {
        // A look at the mark only; the join request is read whole by the mode.
        std::string copy = text;
        NetData peek;
        if (peek.UnpackData(copy.data()) && !peek.ints.empty() && peek.ints[0] == kJoinMark) {
            delegate->JoinRequestFromPlayer(connectionId, text);
            return true;
        }
    }
    PlayerMessage message;
    if (!ReadPlayerAction(text, message))
        return false;
    NetRagdoll* fighter = delegate->FindPlayer(connectionId);
    // A fighter answers only to the connection that steers it, never to the host's own id.
    if (fighter == nullptr || fighter->bone == nullptr || fighter->ownerId != connectionId || connectionId < 0)
        return false;
    return Act(message, fighter, players[connectionId]);
}

bool CoopHostRequests::AdmitControl(char const* text, PlayerState& state)
{
    std::string copy = text != nullptr ? text : "";
    NetControl::ControlInput input{};
    if (!NetControl::ParseControlInput(copy.data(), input))
        return false;
    bool const transition = input.slots[0].state != 0 || input.slots[1].state != 0;
    if (state.controls < kControlsPerFrame || (transition && state.transitions < kTransitionsPerFrame)) {
        ++state.controls;
        state.transitions += transition ? 1 : 0;
        return true;
    }
    return false;
}

bool CoopHostRequests::Act(PlayerMessage const& message, NetRagdoll* fighter, PlayerState& state)
{
    RDBone* bone = fighter->bone;
    switch (message.kind) {
    case ControlInput: {
        // Only the touch control the host installed for a joiner replays touches.
        auto* control = dynamic_cast<NetControl*>(fighter->control.get());
        if (!fighter->controlEnabled || control == nullptr || !AdmitControl(message.text, state))
            return false;
        return control->ApplyNetData(message.text);
    }
    case Revive:
        if (Alive(fighter) || (state.boltOnItsWay && clock - state.boltSent < kBoltTimeout))
            return false;
        state.boltOnItsWay = true;
        state.boltSent = clock;
        delegate->RevivePlayer(fighter);
        return true;
    case PowerUp:
        // A dead fighter's buttons take no touch; its aura would still push the living.
        if (!Alive(fighter))
            return false;
        delegate->PowerUpPlayer(fighter);
        return true;
    case BagWeapon:
        if (!NetWBagItem::IsValidChoice(message.weaponType, message.weaponCount))
            return false;
        fighter->bagWeaponType = message.weaponType;
        fighter->bagWeaponCount = message.weaponCount;
        return true;
    case Defend:
        delegate->DefendPlayer(fighter);
        return true;
    case GemHeal:
        // Healing the dead would be a revive without its price.
        if (!Alive(fighter) || clock - state.lastGemHeal < kGemInterval)
            return false;
        state.lastGemHeal = clock;
        bone->SetHealth(bone->MaxHealth());
        if (bone->Health() <= 0.0f)
            bone->DisableAllAction();
        return true;
    case GemMana:
        if (clock - state.lastGemMana < kGemInterval)
            return false;
        state.lastGemMana = clock;
        bone->SetMana(bone->Mana() + kManaGem);
        return true;
    case TeleportToggle:
        fighter->teleportFlag = fighter->teleportFlag == 0 ? 1 : 0;
        return true;
    case TeleportTo:
        // Only an armed teleport takes a target: the hop is paid when it lands, and a target
        // sent without arming would be a free jump every frame.
        if (fighter->teleportFlag != 1)
            return false;
        delegate->TeleportPlayer(fighter, message.target);
        return true;
    }
    return false;
}
