/*
 * Runs a joined match as a display of what the host decides. The room takes in the host's records
 * and calls back here to build replicas, set the speed and start or end the fight. The own
 * player's buttons go the other way, as requests that change nothing locally. InitProcess has to
 * run before Update, which uses the room, the ships and the HUD unchecked. GoodbyeRagdoll keeps
 * the parts that hold fighter pointers in step with the world.
 */
#include "net/modes/versus/VersusGameClient.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/ActionBarSupport.h"
#include "modes/shared/BotInfo.h"
#include "modes/shared/SimpleInfoDisplayer.h"
#include "net/modes/LanEventLog.h"
#include "net/modes/LanHostRoom.h"
#include "net/modes/LanModeSupport.h"
#include "net/modes/versus/VersusFighters.h"
#include "net/modes/versus/VersusMessages.h"
#include "net/objects/NetItem.h"
#include "net/objects/power/NetPowerManager.h"
#include "net/objects/power/NetPowerPotion.h"
#include "net/objects/melee/NetMeleeItem.h"
#include "net/objects/ships/NetShipController.h"
#include "scene/BattleScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using lan::FrameFactor;
using lan::Saved;

}  // namespace

VersusGameClient::VersusGameClient(GameProcessDelegate* delegate, char const* host)
    : hostAddress(host != nullptr ? host : "")
{
    // Set in the body because an inherited member cannot stand in the initializer list.
    processDelegate = delegate;
}

VersusGameClient::~VersusGameClient()
{
    // The HUD goes first, since it was opened on the room's fighter. The ships are nulled before
    // the room is deleted, so a GoodbyeRagdoll arriving during that deletion would skip them.
    CloseHud();
    delete ships;
    ships = nullptr;
    delete room;
    room = nullptr;
}

void VersusGameClient::InitProcess()
{
    OpenShow();
    ships = new NetShipController();
    room = new LanJoinerRoom(this, this, *socketLayer, hostAddress);
    // The own fighter exists only once the room is open, so the HUD has to be opened after this
    // call.
    room->Open(Saved());
    // Replicas come with their bodies switched off: the power items push only live bodies.
    OpenHud(room->ownFighter);
}

// --- the host's messages ---

void VersusGameClient::Onboard(int) { room->SendJoin(Saved()); }

void VersusGameClient::ActionFromServer(char* text)
{
    NetData record;
    int32_t kind = 0;
    // Text that does not unpack or carries no mode action is dropped without touching the match.
    if (text == nullptr || !record.UnpackData(text) || !ModeActionKind(record, kind))
        return;
    switch (kind) {
    // Both messages carry a speed: the welcome brings a newcomer the current one, the other each
    // later change. If the text does not parse, the old speed stays.
    case ServerWelcome:
    case ServerGameSpeed: {
        float speed = 0.0f;
        if (!ParseSpeed(record.text, speed))
            return;
        gameSpeed = speed;
        if (processDelegate != nullptr)
            processDelegate->ChangeGameSpeed(gameSpeed);
        return;
    }
    case ServerStartGame:
        versus::AnnounceStart(battleScene, GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr);
        // Opens the power and defend buttons. The host also sends this message to a joiner
        // arriving in mid-fight, right after the welcome.
        started = true;
        LanEventLog::Write(room->frame, "start");
        return;
    case ServerGameOver:
        ++gameOvers;
        // Only starts the ending; Update advances it frame by frame.
        ending.Begin();
        LanEventLog::Write(room->frame, "gameover");
        return;
    default:
        return;
    }
}

std::unique_ptr<NetRagdoll> VersusGameClient::BuildReplica(NetData const&, int type, SkinInfo const& look)
{
    // Replicas share the lobby fighter's group, as the own fighter does: nothing collides on
    // a joiner, the host decides every contact.
    int const group = playerRagdoll != nullptr && playerRagdoll->bone != nullptr ? playerRagdoll->bone->Group() : -1;
    // The origin is a placeholder until the host's records place the replica.
    return versus::BuildReplicaFighter(physicWorld, room->itemRegistry, group, type, b2Vec2(0.0f, 0.0f), look);
}

void VersusGameClient::RagdollBeAttacked(Ragdoll* victim, b2Body*, float damage, b2Vec2 const&, HitType, void*)
{
    // The code below uses the victim and its bone unchecked, so it relies on FeltHit returning
    // true only for a victim that has both.
    if (!lan::FeltHit(battleScene, victim, damage, OwnFighter()))
        return;
    // Only the sound is decided here. Whether a death ends the match is the host's decision and
    // arrives as ServerGameOver.
    if (victim->type == 1 && victim->bone->Health() <= 0.0f && GAME_CONTEXT != nullptr &&
        GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound("death", 1.0f, false);
}

void VersusGameClient::ReplicaAdded(NetRagdoll* replica)
{
    // Every replica gets an info card, but only type 1, the type the host's player fighters are
    // built with, joins the power manager.
    infoDisplayer->AddRagdoll(replica);
    if (replica->type == 1)
        powers->manager->AddPlayer(replica);
}

// Has to run while the fighter still exists: each holder drops its pointer here. The null checks
// let it run before the HUD opens and after it has closed.
void VersusGameClient::GoodbyeRagdoll(Ragdoll* fighter)
{
    // The ship under it flies off before the fighter is freed.
    if (ships != nullptr && dynamic_cast<NetRagdoll*>(fighter) != nullptr)
        ships->GoodbyeRagdoll(fighter);
    if (infoDisplayer != nullptr && dynamic_cast<NetRagdoll*>(fighter) != nullptr)
        infoDisplayer->GoodbyeRagdoll(fighter);
    if (lostView != nullptr && lostView->ragdoll == fighter)
        lostView->ragdoll = nullptr;
    if (powers != nullptr) {
        powers->manager->GoodbyeRagdoll(fighter);
        // The own fighter gone: the HUD that follows it stops at once.
        if (fighter == powers->potion->fighter)
            powers->potion->fighter = nullptr;
    }
    if (room != nullptr)
        room->GoodbyeRagdoll(fighter);
}

// --- the own player's buttons ---

void VersusGameClient::SendAction(int32_t kind, char const* text, bool fast)
{
    // Before the room exists a press is simply lost. All four buttons pass false for fast.
    if (room != nullptr)
        room->Send(PackModeAction(kind, text), fast);
}

void VersusGameClient::DidPowerUp()
{
    // Spares the host a pointless request; the host tests again that the fight runs and the
    // fighter stands.
    if (started)
        SendAction(PlayerPowerUp, "", false);
}

void VersusGameClient::DidDefend()
{
    if (started)
        SendAction(PlayerDefend, "", false);
}

// The temporary string lives until the whole call has ended, so its c_str() stays valid. The host
// takes the target only while the teleport is armed, and clamps it to the map.
void VersusGameClient::DidTeleport(b2Vec2 const& point) { SendAction(PlayerTeleportTo, TeleportText(point.x, point.y).c_str(), false); }

void VersusGameClient::DidTeleportActive() { SendAction(PlayerTeleportToggle, "", false); }

// --- the frame ---

void VersusGameClient::Update()
{
    if (lostView->ragdoll != nullptr)
        lostView->Update(Touches());
    // The network step comes before the ships, cards and items, so these work on the replicas it
    // leaves behind.
    room->NetUpdate();
    ships->BoardShips(room->RoomFighters());
    ships->Update();
    infoDisplayer->Update();
    room->UpdateItems();
    powers->Update(Touches());
    room->RemoteControl(Touches());
    ending.Update(FrameFactor(), gameSpeed, processDelegate, battleScene, room->ownFighter);
    LogPoses();
}

void VersusGameClient::LogPoses()
{
    long const frame = room->frame;
    // The remainder test thins the log: if kPoseEvery were 10, frames 10, 20 and 30 would be
    // written and those between skipped.
    if (!LanEventLog::IsOpen() || frame % LanEventLog::kPoseEvery != 0 || room->netClient == nullptr)
        return;
    for (NetObject* object : room->netClient->replicas) {
        if (NetRagdoll* fighter = NetRagdoll::FromObject(object))
            LanEventLog::Write(frame, "pose", versus::PoseLine(fighter));
        else if (auto* melee = dynamic_cast<NetMeleeItem*>(object))
            LanEventLog::Write(frame, "item", versus::ItemLine(melee->objectId, melee->itemType, melee->position));
    }
}

void VersusGameClient::SufDrawLayer(GameGraphic* graphic)
{
    if (graphic == nullptr || powers == nullptr)
        return;
    // Later calls draw over earlier ones: ships lowest, then the power HUD, then the cards.
    ships->DrawShips(graphic);
    powers->Draw(graphic);
    lan::DrawCards(graphic, infoDisplayer.get());
    lan::CoverFilmWhileLost(battleScene, lostView, processDelegate);
}

