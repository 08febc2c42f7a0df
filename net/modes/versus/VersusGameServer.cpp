#include "net/modes/versus/VersusGameServer.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "fighters/RagdollWorld.h"
#include "fighters/RDWorldPlugin.h"
#include "fighters/body/RDBone.h"
#include "fighters/control/RDControlEasy.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItem.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/ActionBarSupport.h"
#include "modes/shared/BotInfo.h"
#include "modes/shared/SimpleInfoDisplayer.h"
#include "net/replication/NetControl.h"
#include "net/dialog/NetMode.h"
#include "net/modes/LanEventLog.h"
#include "net/modes/LanModeSupport.h"
#include "net/modes/versus/VersusFighters.h"
#include "net/modes/versus/VersusMessages.h"
#include "net/lobby/LobbyView.h"
#include "net/objects/NetItem.h"
#include "net/objects/power/NetPowerManager.h"
#include "net/objects/power/NetPowerPotion.h"
#include "scene/BattleScene.h"
#include "scene/space/ShipController.h"
#include "scene/space/SpaceShip.h"
#include "world_plugins/pickups/RDWPFood.h"
#include "world_plugins/pickups/RDWPWeapon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using lan::FrameFactor;
using lan::Saved;

}  // namespace

VersusGameServer::~VersusGameServer()
{
    // Every fighter of the room leaves with the room; none keeps a pointer to the registry
    // that is gone.
    lan::ReleaseFighters(ragdollWorld, itemRegistry, lan::Leaving::Everyone, ownFighter);
    delete lobbyView;
    lobbyView = nullptr;
    CloseHud();
    delete itemRegistry;
    itemRegistry = nullptr;
    delete room;
    room = nullptr;
    lan::RestoreLobbyFighter(playerRagdoll, ownFighter);
    lan::RemovePlugins(ragdollWorld, {foodPlugin_, weaponPlugin_});
}

void VersusGameServer::InitProcess()
{
    OpenShow();
    Setting const* saved = Saved();
    healthLevel = std::clamp(healthLevel, kMinRoomLevel, kMaxRoomLevel);
    strengthLevel = std::clamp(strengthLevel, kMinRoomLevel, kMaxRoomLevel);
    room = new LanHostRoom(this, *socketLayer, ragdollWorld, NetModeVersus);
    itemRegistry = new NetItemManager(room);
    room->registry = itemRegistry;

    // The host's own fighter takes the lobby fighter's place.
    SkinInfo const look = room->ownPicture.Look(saved, room->sockets);
    b2Vec2 const position = playerRagdoll != nullptr ? playerRagdoll->GetPosition() : b2Vec2(0.0f, 5.0f);
    ownFighter = room->SeatOwnFighter(versus::BuildHostFighter(physicWorld, itemRegistry, position, look), playerRagdoll,
                                      saved);
    VersusStats const stats = VersusStatsFor(healthLevel, strengthLevel);
    ownFighter->bone->ResetHealth(stats.health);
    ownFighter->bone->ResetMana(stats.mana);
    ownFighter->bone->SetStrength(stats.strength);

    OpenHud(ownFighter);

    lobbyView = new LobbyView(this, false);
    room->waitingRoom = lobbyView;
    room->StartServer();
    ownFighter->address = room->GetServerAddress();
    lobbyView->AddPlayer(ownFighter);
    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(gameSpeed);
}

void VersusGameServer::SetGameSpeed(float speed)
{
    if (!std::isfinite(speed))
        return;
    gameSpeed = std::clamp(speed, kMinGameSpeed, kMaxGameSpeed);
    if (room != nullptr)
        room->netServer->Action(PackModeAction(ServerGameSpeed, SpeedText(gameSpeed).c_str()).c_str(), 0);
}

void VersusGameServer::StartGame()
{
    if (started)
        return;
    room->StartGame(lobbyView, PackModeAction(ServerStartGame, ""));
    if (battleScene != nullptr) {
        foodPlugin_ = ragdollWorld->AddPlugin(std::make_unique<RDWPFood>(battleScene, true, true));
        auto weapon = std::make_unique<RDWPWeapon>(battleScene);
        weapon->StartRockDrops();
        weaponPlugin_ = ragdollWorld->AddPlugin(std::move(weapon));
    }
    versus::AnnounceStart(battleScene, GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr);
    started = true;
    LanEventLog::Write(frame, "start", std::to_string(CountStanding()));
}

// --- joiners ---

void VersusGameServer::WelcomeNewPlayer(int connectionId)
{
    NetServer* server = room->netServer;
    server->ActionTo(connectionId, PackModeAction(ServerWelcome, SpeedText(gameSpeed).c_str()).c_str(), 0);
    // A joiner that comes while the fight runs would otherwise never hear that it started,
    // and its power buttons would stay dead for the whole match.
    if (started)
        server->ActionTo(connectionId, PackModeAction(ServerStartGame, "").c_str(), 0);
    // The host's own custom picture is served from here once the picture of the own head can
    // be read as pixels (the picture stream plugs in at this point).
}

std::unique_ptr<NetRagdoll> VersusGameServer::CreateJoinerFighter(int, JoinRequest const& request)
{
    b2Vec2 const fixed = battleScene != nullptr ? battleScene->fixedPoint : b2Vec2(0.0f, 0.0f);
    return versus::BuildHostFighter(physicWorld, itemRegistry, fixed + b2Vec2(0.0f, 5.0f), request.skin);
}

void VersusGameServer::JoinerFighterReady(int connectionId, NetRagdoll* fighter)
{
    // The room has given it its touch control: only that one is ever replayed on.
    touches_[connectionId].control = static_cast<NetControl*>(fighter->control.get());
    VersusStats const stats = VersusStatsFor(healthLevel, strengthLevel);
    fighter->bone->ResetHealth(stats.health);
    fighter->bone->ResetMana(stats.mana);
    fighter->bone->SetStrength(stats.strength);
    powers->manager->AddPlayer(fighter);
    infoDisplayer->AddPlayer(fighter);
    lobbyView->AddPlayer(fighter);
}

void VersusGameServer::PlayerLeft(int connectionId, NetRagdoll* fighter)
{
    touches_.erase(connectionId);
    if (fighter != nullptr)
        lobbyView->RemovePlayer(fighter);
}

bool VersusGameServer::ModeMessage(int connectionId, NetRagdoll* fighter, char* text)
{
    NetData record;
    int32_t kind = 0;
    if (!record.UnpackData(text) || !ModeActionKind(record, kind) || kind < PlayerControlInput ||
        kind > PlayerTeleportTo)
        return false;
    // Before its join a connection has nothing to steer; what it asks for is let go.
    if (fighter == nullptr)
        return true;
    return ReadAction(connectionId, fighter, kind, record.text);
}

bool VersusGameServer::ReadAction(int connectionId, NetRagdoll* fighter, int32_t kind, char* text)
{
    switch (kind) {
    case PlayerControlInput: {
        auto found = touches_.find(connectionId);
        if (found == touches_.end())
            return true;
        JoinerTouches& touches = found->second;
        if (!fighter->controlEnabled || touches.control == nullptr || fighter->control.get() != touches.control)
            return true;
        // A real phone sends one text a frame; a burst beyond a few is no finger, only extra
        // control steps in one frame.
        if (++touches.thisFrame > kControlTextsPerFrame)
            return true;
        return touches.control->ApplyNetData(text);
    }
    case PlayerPowerUp:
        if (started && versus::IsStanding(fighter))
            PowerUpFighter(fighter);
        return true;
    case PlayerDefend:
        if (started && versus::IsStanding(fighter))
            DefendFighter(fighter);
        return true;
    case PlayerTeleportToggle:
        powers->manager->ToggleTeleport(fighter);
        return true;
    case PlayerTeleportTo: {
        float x = 0.0f, y = 0.0f;
        if (!ParseTeleport(text, x, y))
            return false;
        // Only an armed teleport takes a target: the hop is paid when it lands, and a target
        // sent without arming would be a free jump every frame.
        if (versus::IsStanding(fighter) && fighter->teleportFlag == 1)
            TeleportFighter(fighter, ClampToMap(b2Vec2(x, y)));
        return true;
    }
    default:
        return false;
    }
}

b2Vec2 VersusGameServer::ClampToMap(b2Vec2 target) const
{
    if (battleScene == nullptr)
        return target;
    // Space maps have no ground area to hold a target to: the deck's surroundings instead.
    float const half = std::max(battleScene->playableWidth * 0.5f, 10.0f);
    b2Vec2 const centre = battleScene->fixedPoint;
    return b2Vec2(std::clamp(target.x, centre.x - half, centre.x + half),
                  std::clamp(target.y, centre.y - 20.0f, centre.y + 60.0f));
}

int VersusGameServer::CountStanding() const
{
    int standing = 0;
    if (ragdollWorld == nullptr)
        return 0;
    // Only the fighters of this room: the lobby's switched-off fighter still has its health.
    for (Ragdoll* fighter : ragdollWorld->Ragdolls()) {
        if (versus::IsStanding(fighter) && static_cast<NetRagdoll*>(fighter)->itemRegistry == itemRegistry)
            ++standing;
    }
    return standing;
}

// --- the fight ---

void VersusGameServer::RagdollBeAttacked(Ragdoll* victim, b2Body*, float damage, b2Vec2 const&, HitType, void*)
{
    if (!lan::FeltHit(battleScene, victim, damage, ownFighter))
        return;
    if (victim->bone->Health() > 0.0f)
        return;
    if (victim->type == 1 && GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound("death", 1.0f, false);
    if (gameOver || CountStanding() >= 2)
        return;
    gameOver = true;
    room->netServer->Action(PackModeAction(ServerGameOver, "").c_str(), 0);
    ending.Begin();
    NetRagdoll* winner = nullptr;
    for (Ragdoll* fighter : ragdollWorld->Ragdolls()) {
        if (versus::IsStanding(fighter) && static_cast<NetRagdoll*>(fighter)->itemRegistry == itemRegistry)
            winner = static_cast<NetRagdoll*>(fighter);
    }
    LanEventLog::Write(frame, "gameover", std::to_string(winner != nullptr ? winner->objectId : -1));
}

void VersusGameServer::GoodbyeRagdoll(Ragdoll* fighter)
{
    auto* networked = dynamic_cast<NetRagdoll*>(fighter);
    if (networked == nullptr)
        return;
    // The waiting room keeps no row of a fighter that is about to be deleted.
    if (lobbyView != nullptr)
        lobbyView->RemovePlayer(networked);
    if (powers != nullptr) {
        powers->manager->GoodbyeRagdoll(networked);
        if (powers->potion->fighter == networked)
            powers->potion->fighter = nullptr;
    }
    if (infoDisplayer != nullptr)
        infoDisplayer->GoodbyeRagdoll(networked);
    if (lostView != nullptr && lostView->ragdoll == networked)
        lostView->ragdoll = nullptr;
    if (room != nullptr) {
        room->netServer->RemoveObject(networked);
        room->ForgetFighter(networked);
    }
    if (networked->ownerId >= 0)
        touches_.erase(networked->ownerId);
    if (networked == ownFighter)
        ownFighter = nullptr;
}

// --- the own player's buttons ---

void VersusGameServer::DidPowerUp()
{
    if (started && versus::IsStanding(ownFighter))
        PowerUpFighter(ownFighter);
}

void VersusGameServer::DidDefend()
{
    if (started && versus::IsStanding(ownFighter))
        DefendFighter(ownFighter);
}

void VersusGameServer::DidTeleport(b2Vec2 const& point)
{
    if (versus::IsStanding(ownFighter) && ownFighter->teleportFlag == 1)
        TeleportFighter(ownFighter, point);
}

void VersusGameServer::DidTeleportActive()
{
    if (ownFighter != nullptr)
        powers->manager->ToggleTeleport(ownFighter);
}

void VersusGameServer::PowerUpFighter(NetRagdoll* fighter) { powers->manager->PowerUp(fighter); }

void VersusGameServer::DefendFighter(NetRagdoll* fighter) { powers->manager->Defend(fighter); }

void VersusGameServer::TeleportFighter(NetRagdoll* fighter, b2Vec2 const& target)
{
    powers->manager->Teleport(fighter, target);
}

// --- the frame ---

void VersusGameServer::Update()
{
    float const step = FrameFactor();
    lobbyView->Update(Touches());
    if (lostView->ragdoll != nullptr)
        lostView->Update(Touches());
    for (auto& entry : touches_)
        entry.second.thisFrame = 0;
    if (itemRegistry != nullptr)
        itemRegistry->Update(ragdollWorld);
    room->Update(step, battleScene != nullptr ? static_cast<int>(battleScene->nextMap) : 0);
    frame = room->frame;
    if (room->serverOpen && ownFighter != nullptr && ownFighter->address.empty())
        ownFighter->address = room->GetServerAddress();
    if (!started && startWithJoiners > 0 && room->JoinedCount() >= startWithJoiners)
        StartGame();

    lan::FollowOwnFighter(playerRagdoll, ownFighter);
    // A fighter's record carries whether a ship holds it: the joiners fly their own copy of
    // the ship under it.
    lan::MarkShipRiders(ragdollWorld, shipController);
    infoDisplayer->Update();
    powers->Update(Touches());
    ending.Update(step, gameSpeed, processDelegate, battleScene, ownFighter);
    LogPoses();
}

void VersusGameServer::SufDrawLayer(GameGraphic* graphic)
{
    if (graphic == nullptr || powers == nullptr)
        return;
    powers->Draw(graphic);
    // The cards come with the fight: under the waiting room's strip they would show through.
    if (!lobbyView->visible)
        lan::DrawCards(graphic, infoDisplayer.get());
    lobbyView->Draw(graphic);
    lan::CoverFilmWhileLost(battleScene, lostView, processDelegate);
}

void VersusGameServer::LogPoses()
{
    if (!LanEventLog::IsOpen() || frame % LanEventLog::kHostPoseEvery != 0)
        return;
    for (Ragdoll* fighter : ragdollWorld->Ragdolls()) {
        auto* networked = dynamic_cast<NetRagdoll*>(fighter);
        if (networked != nullptr && networked->active && networked->itemRegistry == itemRegistry)
            LanEventLog::Write(frame, "pose", versus::PoseLine(networked));
    }
    for (NetItem* item : itemRegistry->items) {
        if (item->sourceItem != nullptr)
            LanEventLog::Write(frame, "item", versus::ItemLine(item->objectId, item->itemType, item->sourceItem->GetPosition()));
    }
}
