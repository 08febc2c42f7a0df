#include "net/modes/MultiplayerGame.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "app/graphics/GameGraphic.h"
#include "widgets/ActionBarButtons.h"
#include "net/lobby/ServerItem.h"
#include "net/lobby/ServerList.h"
#include "modes/GameProcessDelegate.h"
#include "net/modes/LanEventLog.h"
#include "net/modes/LanLaunch.h"
#include "net/modes/LanTestItems.h"
#include "net/modes/coop/CoopWaveClient.h"
#include "net/modes/coop/CoopWaveServer.h"
#include "net/modes/versus/VersusGameClient.h"
#include "net/modes/versus/VersusGameServer.h"
#include "scene/BattleScene.h"
#include "scene/SceneMapEnum.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

float FrameFactor() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f; }

float SavedSpeed()
{
    Setting const* saved = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    return saved != nullptr && saved->speed > 0.0f ? saved->speed : 1.0f;
}

// The floating fighter bobs by this much with a period of 180 frame units.
constexpr float kFloatHeight = 4.2f;
constexpr float kFloatSwing = 0.675f;
constexpr float kFloatPeriod = 180.0f;

}  // namespace

MultiplayerGame::MultiplayerGame() : socketLayer(&LanSocketLayer()) {}

MultiplayerGame::~MultiplayerGame()
{
    // A new lobby follows when a room ends; the title menu when the player leaves.
    if (lobbyClient != nullptr || modeProcess != nullptr)
        LanEventLog::Write(0, "closed");
    delete modeProcess;
    modeProcess = nullptr;
    delete lobbyClient;
    lobbyClient = nullptr;
    delete roomList;
    roomList = nullptr;
    if (battleScene != nullptr && mapAtStart_ >= 0 && battleScene->nextMap != mapAtStart_)
        battleScene->ChangeMap(static_cast<SceneMapEnum>(mapAtStart_), false);
}

int MultiplayerGame::GetTimeTick() { return modeProcess != nullptr ? modeProcess->GetTimeTick() : 0; }

float MultiplayerGame::GetGameSpeed() { return modeProcess != nullptr ? modeProcess->GetGameSpeed() : SavedSpeed(); }

std::vector<GemInfo> MultiplayerGame::GetGems()
{
    return modeProcess != nullptr ? modeProcess->GetGems() : std::vector<GemInfo>();
}

bool MultiplayerGame::IsAllowWeapon() { return modeProcess != nullptr && modeProcess->IsAllowWeapon(); }

void MultiplayerGame::Refresh()
{
    if (modeProcess != nullptr)
        modeProcess->Refresh();
}

void MultiplayerGame::UseGem(GemType type)
{
    if (modeProcess != nullptr)
        modeProcess->UseGem(type);
}

void MultiplayerGame::InitProcess()
{
    pausable = true;
    savedGameSpeed = SavedSpeed();
    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(1.0f);
    lobbyClient = new NetClient(this, *socketLayer);
    listening_ = lobbyClient->client->Listen();
    listenTimer_ = listening_ ? 0.0f : kListenRetry;
    pollTimer_ = kPollPeriod;
    delete roomList;
    roomList = new ServerList(this);
    roomList->Show();
    if (battleScene != nullptr) {
        mapAtStart_ = battleScene->nextMap;
        battleScene->cameraCenter.x = battleScene->fixedPoint.x;
        battleScene->StopFloating();
    }
    if (playerRagdoll != nullptr && playerRagdoll->bone != nullptr)
        playerRagdoll->bone->DisableAllAction();
    LanEventLog::Write(0, "lobby");

    LaunchFromCommandLine();
}

void MultiplayerGame::LaunchFromCommandLine()
{
    // A room chosen on the command line opens as soon as the map is there, once a run.
    if (LAN_LAUNCH.used || !LAN_LAUNCH.Wanted() || lobbyClient == nullptr)
        return;
    if (battleScene != nullptr && battleScene->mapFadeAction != 0)
        return;
    if (LAN_LAUNCH.host) {
        LAN_LAUNCH.used = true;
        DidCreateNewServer(LAN_LAUNCH.hostMode, {LAN_LAUNCH.levels[0], LAN_LAUNCH.levels[1]});
    }
    // A join waits for the room's announcement: only it tells the room's mode and map.
}

void MultiplayerGame::SetGameSpeed(float speed)
{
    savedGameSpeed = speed;
    if (modeProcess != nullptr)
        modeProcess->SetGameSpeed(speed);
    else if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(1.0f);
}

void MultiplayerGame::SetGameZoom(float zoom)
{
    if (modeProcess != nullptr)
        modeProcess->SetGameZoom(zoom);
}

void MultiplayerGame::RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                                        void* source)
{
    if (modeProcess != nullptr)
        modeProcess->RagdollBeAttacked(victim, part, damage, point, type, source);
}

void MultiplayerGame::GoodbyeRagdoll(Ragdoll* fighter)
{
    if (modeProcess != nullptr)
        modeProcess->GoodbyeRagdoll(fighter);
}

void MultiplayerGame::Update()
{
    LaunchFromCommandLine();
    if (lobbyClient != nullptr) {
        HoldFighter();
        if (roomList != nullptr)
            roomList->Update();
        float const step = FrameFactor();
        if (!listening_ && (listenTimer_ -= step) <= 0.0f) {
            listening_ = lobbyClient->client->Listen();
            listenTimer_ = listening_ ? 0.0f : kListenRetry;
        }
        if ((pollTimer_ -= step) <= 0.0f) {
            pollTimer_ = kPollPeriod;
            Poll();
        }
    }
    if (modeProcess != nullptr)
        modeProcess->Update();
    LanTestItems::Follow(modeProcess);
}

void MultiplayerGame::Poll()
{
    if (lobbyClient == nullptr)
        return;
    RoomsHeard(lobbyClient->client->TakeRooms());
}

void MultiplayerGame::RoomsHeard(std::vector<ServerInfo> const& rooms)
{
    if (roomList != nullptr)
        roomList->Refresh(rooms);
    if (LAN_LAUNCH.used || !LAN_LAUNCH.join || (battleScene != nullptr && battleScene->mapFadeAction != 0))
        return;
    for (ServerInfo const& room : rooms) {
        bool const named = LAN_LAUNCH.joinAddress.empty() || room.address == LAN_LAUNCH.joinAddress;
        if (!named)
            continue;
        if (!ServerItem::IsJoinable(room)) {
            // The named host speaks another version or announces a room this build cannot
            // play: it stays listed as such, and the run goes on waiting in the lobby.
            if (!LAN_LAUNCH.joinAddress.empty()) {
                LAN_LAUNCH.used = true;
                LanEventLog::Write(0, "refused", room.address);
                return;
            }
            continue;
        }
        LAN_LAUNCH.used = true;
        DidJoinServer(room);
        return;
    }
}

void MultiplayerGame::HoldFighter()
{
    if (playerRagdoll == nullptr || playerRagdoll->bone == nullptr || modeProcess != nullptr)
        return;
    floatClock_ += FrameFactor();
    floatOffset_ = kFloatSwing * std::sin(floatClock_ * 6.2831853f / kFloatPeriod);
    b2Vec2 const fixed = battleScene != nullptr ? battleScene->fixedPoint : b2Vec2(0.0f, 0.0f);
    RDBone* body = playerRagdoll->bone;
    body->SetPosition(fixed + b2Vec2(0.0f, kFloatHeight + floatOffset_));
    for (b2Body* part : body->bodies) {
        if (part != nullptr && part->GetType() != b2_staticBody)
            part->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
}

void MultiplayerGame::PreDrawLayer(GameGraphic* graphic)
{
    if (modeProcess != nullptr)
        modeProcess->PreDrawLayer(graphic);
}

void MultiplayerGame::SufDrawLayer(GameGraphic* graphic)
{
    if (modeProcess != nullptr)
        modeProcess->SufDrawLayer(graphic);
}

void MultiplayerGame::Draw(GameGraphic* graphic)
{
    if (modeProcess != nullptr)
        modeProcess->Draw(graphic);
    if (roomList == nullptr || graphic == nullptr)
        return;
    // The list fades with the action bar's pause button, as the rest of the HUD does.
    float alpha = 1.0f;
    if (auto* bar = static_cast<ActionBarButtons*>(GetExtendVariable(EXTEND_ACTION_MENU)))
        alpha = bar->PauseOpacity();
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha));
    roomList->Draw(graphic);
    graphic->PopColor();
}

void MultiplayerGame::DidSelectServer(ServerInfo const&) {}

void* MultiplayerGame::GetExtendVariable(ExtendVariable v)
{
    return processDelegate != nullptr ? processDelegate->GetExtendVariable(v) : nullptr;
}

void MultiplayerGame::DidCreateNewServer(NetMode mode, std::vector<int> settings)
{
    if (battleScene != nullptr && battleScene->mapFadeAction != 0)
        return;
    EndLobby();
    StartServerProcess(mode, std::move(settings));
}

void MultiplayerGame::DidJoinServer(ServerInfo const& room)
{
    if (battleScene != nullptr && battleScene->mapFadeAction != 0)
        return;
    // Checked before the lobby ends: a room with a mode or map this build does not know
    // would otherwise leave a faded list with no mode behind it.
    if (!ServerItem::IsJoinable(room))
        return;
    EndLobby();
    StartClientProcess(room);
}

void MultiplayerGame::EndLobby()
{
    if (playerRagdoll != nullptr && playerRagdoll->bone != nullptr) {
        for (b2Body* part : playerRagdoll->bone->bodies) {
            if (part != nullptr && part->GetType() != b2_staticBody)
                part->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        }
    }
    if (roomList != nullptr)
        roomList->Hide();
    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(savedGameSpeed);
    delete lobbyClient;
    lobbyClient = nullptr;
}

void MultiplayerGame::CopyFieldsInto(GameProcess* mode)
{
    mode->processDelegate = processDelegate;
    mode->physicWorld = physicWorld;
    mode->battleScene = battleScene;
    mode->ragdollWorld = ragdollWorld;
    mode->playerRagdoll = playerRagdoll;
    mode->shipController = shipController;
}

void MultiplayerGame::StartServerProcess(NetMode mode, std::vector<int> settings)
{
    if (mode == NetModeCoopWave || mode == NetModeCoopExtreme) {
        CoopWaveServer* host = mode == NetModeCoopWave ? new CoopWaveServer() : new CoopExtremeServer();
        host->enemyLevel = settings.size() > 0 ? settings[0] : 1;
        host->playerLevel = settings.size() > 1 ? settings[1] : 1;
        host->socketLayer = socketLayer;
        if (LAN_LAUNCH.host)
            host->startWithJoiners = LAN_LAUNCH.startWithJoiners;
        modeProcess = host;
        CopyFieldsInto(host);
        host->InitProcess();
        return;
    }
    if (mode != NetModeVersus)
        return;
    auto* host = new VersusGameServer();
    host->healthLevel = settings.size() > 0 ? settings[0] : 1;
    host->strengthLevel = settings.size() > 1 ? settings[1] : 1;
    host->socketLayer = socketLayer;
    if (LAN_LAUNCH.host)
        host->startWithJoiners = LAN_LAUNCH.startWithJoiners;
    modeProcess = host;
    CopyFieldsInto(host);
    host->InitProcess();
}

void MultiplayerGame::StartClientProcess(ServerInfo const& room)
{
    pausable = false;
    if (battleScene != nullptr && room.mapId >= SCENE_MAP_FLAT_SHIP && room.mapId <= SCENE_MAP_CITY &&
        room.mapId != battleScene->nextMap)
        battleScene->ChangeMap(static_cast<SceneMapEnum>(room.mapId), false);
    if (room.gameMode == NetModeCoopWave || room.gameMode == NetModeCoopExtreme) {
        CoopWaveClient* coop = room.gameMode == NetModeCoopWave ? new CoopWaveClient(processDelegate, room.address.c_str())
                                                                : new CoopExtremeClient(processDelegate, room.address.c_str());
        coop->socketLayer = socketLayer;
        modeProcess = coop;
        CopyFieldsInto(coop);
        coop->InitProcess();
        return;
    }
    if (room.gameMode != NetModeVersus)
        return;
    auto* joiner = new VersusGameClient(processDelegate, room.address.c_str());
    joiner->socketLayer = socketLayer;
    modeProcess = joiner;
    CopyFieldsInto(joiner);
    joiner->InitProcess();
}
