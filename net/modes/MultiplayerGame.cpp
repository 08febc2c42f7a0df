/*
 * Runs LAN play in two phases: a lobby that lists the rooms heard while the player's fighter
 * floats, then a single room mode, hosted or joined. InitProcess builds the lobby; creating or
 * joining a room goes through EndLobby and then RunModeProcess. From there on speed, gems, hits,
 * updates and drawing are passed to modeProcess. A set lobbyClient marks the lobby phase and a set
 * modeProcess the room phase, so methods test these pointers instead of a state variable. The
 * lobby's timers report back through DidFinishAction, which has to arm them again.
 */
#include "net/modes/MultiplayerGame.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/ui/ActionItemDef.h"
#include "app/ui/ActionScheduleItem.h"
#include "app/ui/GameActionManager.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/PhysicWorld.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "widgets/ActionBarButtons.h"
#include "net/lobby/ServerItem.h"
#include "net/lobby/ServerList.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/BotPointer.h"
#include "modes/shared/FloatingFighter.h"
#include "net/modes/LanEventLog.h"
#include "net/modes/LanLaunch.h"
#include "net/modes/LanTestItems.h"
#include "net/modes/coop/CoopWaveClient.h"
#include "net/modes/coop/CoopWaveServer.h"
#include "net/modes/versus/VersusGameClient.h"
#include "net/modes/versus/VersusGameServer.h"
#include "scene/BattleScene.h"
#include "scene/SceneMapEnum.h"
#include "screens/play/MainActionMenu.h"
#include "world_plugins/hit/RDWPDamageEffect.h"

#include <box2d/box2d.h>

#include <cstdlib>
#include <string>

namespace {

bool Paused() { return GAME_CONTEXT != nullptr && GAME_CONTEXT->paused; }

// A saved speed of zero or less counts as not set and gives 1, so the game cannot be brought to a
// standstill by it.
float SavedSpeed()
{
    Setting const* saved = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    return saved != nullptr && saved->speed > 0.0f ? saved->speed : 1.0f;
}

// The floating fighter is first put this high over the fixed point; the float lifts it on.
constexpr float kFloatStart = 3.0f;

}  // namespace

// The layer is picked once, here: a later SetLanSocketLayer does not reach this lobby or the rooms
// it opens.
MultiplayerGame::MultiplayerGame() : socketLayer(&LanSocketLayer()) {}

MultiplayerGame::~MultiplayerGame()
{
    // A new lobby follows when a room ends; the title menu when the player leaves.
    if (lobbyClient != nullptr || modeProcess != nullptr)
        LanEventLog::Write(0, "closed");
    // The manager first, so that no timer or tween of the lobby calls back during the rest.
    delete actionManager;
    actionManager = nullptr;
    delete botPointer;
    botPointer = nullptr;
    delete lobbyClient;
    lobbyClient = nullptr;
    delete roomList;
    roomList = nullptr;
    delete modeProcess;
    modeProcess = nullptr;
    // Joining may have switched to the host's map, so the map noted by InitProcess is put back.
    // This comes after the mode is deleted, so no mode runs on the changed scene.
    if (battleScene != nullptr && mapAtStart >= 0 && battleScene->nextMap != mapAtStart)
        battleScene->ChangeMap(static_cast<SceneMapEnum>(mapAtStart), false);
    if (damageEffect != nullptr) {
        // The world was given ownership of the plug-in in InitProcess, so it is taken out through
        // the world and not deleted here.
        if (ragdollWorld != nullptr)
            ragdollWorld->RemovePlugin(damageEffect);
        damageEffect = nullptr;
    }
}

int MultiplayerGame::GetTimeTick() { return modeProcess != nullptr ? modeProcess->GetTimeTick() : 0; }

// In the lobby this tells the player's saved speed, although the lobby itself runs at 1.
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
    modeProcess = nullptr;
    listenRetryTimer = 0;
    pausable = true;
    hover.tween = 0;
    // Kept for the end of the lobby, when EndLobby applies it; until then the lobby runs at speed
    // 1.
    savedGameSpeed = SavedSpeed();
    lobbyGameSpeed = 1.0f;

    // The manager has to exist before the timers below and before FloatingCharacter starts its bob
    // on it.
    actionManager = new GameActionManager();
    botPointer = new BotPointer();
    if (ragdollWorld != nullptr)
        damageEffect = ragdollWorld->AddPlugin(std::make_unique<RDWPDamageEffect>());

    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(lobbyGameSpeed);
    lobbyClient = new NetClient(this, *socketLayer);
    // Listening can fail. The lobby opens all the same, and the timer tries again until it works
    // or the lobby ends.
    if (!lobbyClient->client->Listen())
        listenRetryTimer = actionManager->AddItem(std::make_unique<ActionScheduleItem>(kListenRetry, false), this);
    delete roomList;
    roomList = new ServerList(this);
    roomList->Show();
    pollTimer = actionManager->AddItem(std::make_unique<ActionScheduleItem>(kPollPeriod, false), this);

    if (battleScene != nullptr) {
        // Noted before any join can change the map, since the destructor restores this one.
        mapAtStart = battleScene->nextMap;
        battleScene->cameraCenter.x = battleScene->fixedPoint.x;
        battleScene->StopFloating();
    }
    // The delegate hands the bar over as a void pointer, which dynamic_cast cannot start from. It
    // is first cast to ActionBarButtons and then tested for being a MainActionMenu; another kind
    // of bar, or none, is skipped.
    if (auto* bar = dynamic_cast<MainActionMenu*>(static_cast<ActionBarButtons*>(GetExtendVariable(EXTEND_ACTION_MENU))))
        bar->ShowSideButton(true);
    FloatingCharacter();
    LanEventLog::Write(0, "lobby");

    // Last, because it may end the lobby and start a room at once: the client, list, timers and
    // bob that EndLobby takes down must be in place by then.
    LaunchFromCommandLine();
}

void MultiplayerGame::LaunchFromCommandLine()
{
    // A room chosen on the command line opens as soon as the map is there, once a run.
    if (LAN_LAUNCH.used || !LAN_LAUNCH.Wanted() || lobbyClient == nullptr)
        return;
    // Creating a room is ignored during a map fade, so the launch is not marked as used yet.
    // Update calls this again each frame until the fade is over.
    if (battleScene != nullptr && battleScene->mapFadeAction != 0)
        return;
    if (LAN_LAUNCH.host) {
        // Marked before the room opens, so the lobby that follows this room does not host it a
        // second time.
        LAN_LAUNCH.used = true;
        DidCreateNewServer(LAN_LAUNCH.hostMode, {LAN_LAUNCH.levels[0], LAN_LAUNCH.levels[1]});
    }
    // A join waits for the room's announcement: only it tells the room's mode and map.
}

void MultiplayerGame::SetGameSpeed(float speed)
{
    // Remembered in both phases. A speed of 1.5 chosen in the lobby leaves the lobby at 1 and
    // takes effect when EndLobby hands it to the delegate.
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
    // Tested after the launch above, which may just have ended the lobby.
    if (lobbyClient != nullptr) {
        HoldFilmCover();
        MakeCharacterFly();
        if (roomList != nullptr)
            roomList->Update(Touches());
    }
    // No else branch: a room opened earlier in this call gets its first update in the same frame.
    if (modeProcess != nullptr) {
        // The room's own HUD (lobby, powers, the joiner's touches to the host) takes the
        // frame's touches from its mode, as every mode does.
        modeProcess->TakeTouches(Touches());
        modeProcess->Update();
    }
    // Called without a mode too, which makes it drop the state of the last room.
    LanTestItems::Follow(modeProcess);
}

void MultiplayerGame::HoldFilmCover()
{
    // Shown at once, as StartFilmCover(false) does; left alone once it rests fully shown.
    if (battleScene == nullptr || battleScene->filmCover == nullptr)
        return;
    if (battleScene->filmStartAction == 0 && battleScene->filmStopAction == 0 && battleScene->filmCover->opacity == 1.0f)
        return;
    battleScene->StartFilmCover(false);
}

void MultiplayerGame::DidFinishAction(int actionId)
{
    // 0 stands for no timer. Without this test an action id of 0 would match a timer field that
    // has been cleared.
    if (actionId == 0 || actionManager == nullptr)
        return;
    if (actionId == pollTimer) {
        // The next poll first: a room heard here may end the lobby, which stops it again.
        pollTimer = actionManager->AddItem(std::make_unique<ActionScheduleItem>(kPollPeriod, false), this);
        Poll();
    } else if (actionId == listenRetryTimer) {
        // Cleared first, so the field stays 0 when listening works this time and holds a new id
        // when it has to be tried again.
        listenRetryTimer = 0;
        if (lobbyClient != nullptr && !lobbyClient->client->Listen())
            listenRetryTimer = actionManager->AddItem(std::make_unique<ActionScheduleItem>(kListenRetry, false), this);
    }
}

void MultiplayerGame::Poll()
{
    if (lobbyClient == nullptr)
        return;
    // This may join a room and so delete lobbyClient; nothing after it may use the client.
    RoomsHeard(lobbyClient->client->TakeRooms());
}

// Passes the rooms to the list and, for a join asked for on the command line, enters the first one
// that fits. During a map fade the list is still refreshed but the join is put off to a later
// poll, because DidJoinServer would ignore it.
void MultiplayerGame::RoomsHeard(std::vector<ServerInfo> const& rooms)
{
    if (roomList != nullptr)
        roomList->Refresh(rooms);
    if (LAN_LAUNCH.used || !LAN_LAUNCH.join || (battleScene != nullptr && battleScene->mapFadeAction != 0))
        return;
    for (ServerInfo const& room : rooms) {
        // Addresses are compared as text, and an empty joinAddress fits any room.
        bool const named = LAN_LAUNCH.joinAddress.empty() || room.address == LAN_LAUNCH.joinAddress;
        if (!named)
            continue;
        if (!ServerItem::IsJoinable(room)) {
            // The named host speaks another version or announces a room this build cannot
            // play: it stays listed as such, said once, and the run keeps listening for that
            // address, whose next room may be one it can join.
            if (!LAN_LAUNCH.joinAddress.empty() && !LAN_LAUNCH.refusalSaid) {
                LAN_LAUNCH.refusalSaid = true;
                LanEventLog::Write(0, "refused", room.address);
            }
            continue;
        }
        LAN_LAUNCH.used = true;
        DidJoinServer(room);
        // The lobby is over after one join, so the remaining rooms are not looked at.
        return;
    }
}

// Sets the start of the float: the body is placed 3 units over the fixed point, so (2, 5) gives
// (2, 8), and the bob begins. MakeCharacterFly then keeps it hovering each frame while the lobby
// lasts.
void MultiplayerGame::FloatingCharacter()
{
    if (playerRagdoll == nullptr || playerRagdoll->bone == nullptr)
        return;
    b2Vec2 const fixed = battleScene != nullptr ? battleScene->fixedPoint : b2Vec2(0.0f, 0.0f);
    FloatingFighter::Settle(playerRagdoll->bone, fixed + b2Vec2(0.0f, kFloatStart));
    hover.StartBob(actionManager, this);
}

void MultiplayerGame::MakeCharacterFly()
{
    if (Paused() || playerRagdoll == nullptr || playerRagdoll->bone == nullptr)
        return;
    b2Vec2 const fixed = battleScene != nullptr ? battleScene->fixedPoint : b2Vec2(0.0f, 0.0f);
    hover.Hover(playerRagdoll->bone, physicWorld, fixed, kFloatHeight);
}

// Takes the speed of the hover out of the moving body parts, so the fighter does not carry it into
// the room. Static parts are skipped since they have no velocity to clear.
void MultiplayerGame::StopFighter()
{
    if (playerRagdoll == nullptr || playerRagdoll->bone == nullptr)
        return;
    for (b2Body* part : playerRagdoll->bone->Bodies()) {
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
    if (modeProcess == nullptr)
        return;
    // Drawn before the mode's own layer, so the mode's drawing comes out on top. The lobby has no
    // opponents to point at and returns above.
    if (botPointer != nullptr && ragdollWorld != nullptr)
        botPointer->Draw(graphic, ragdollWorld->GetRagdollList());
    modeProcess->SufDrawLayer(graphic);
}

void MultiplayerGame::Draw(GameGraphic* graphic)
{
    if (modeProcess != nullptr)
        modeProcess->Draw(graphic);
    // EndLobby hides the list but does not delete it, so it is still drawn after a mode has
    // started and can fade out.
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

// Selecting a room has no effect here; entering one goes through DidJoinServer.
void MultiplayerGame::DidSelectServer(ServerInfo const&) {}

void* MultiplayerGame::GetExtendVariable(ExtendVariable v)
{
    return processDelegate != nullptr ? processDelegate->GetExtendVariable(v) : nullptr;
}

// Ends the lobby and hosts a room. The request is dropped, not queued, while the map fades. The
// meaning of the two numbers in settings depends on the mode, see StartServerProcess.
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

// Takes the lobby down before a mode is built. The order matters at the end: the delegate gets the
// player's speed before the mode starts, and the client is gone before the mode sets up its own
// networking.
void MultiplayerGame::EndLobby()
{
    StopFighter();
    if (actionManager != nullptr) {
        actionManager->StopAction(pollTimer);
        actionManager->StopAction(listenRetryTimer);
    }
    // The ids are cleared along with the timers, so a finish that still arrives matches neither of
    // them.
    pollTimer = 0;
    listenRetryTimer = 0;
    hover.StopBob(actionManager);
    if (roomList != nullptr && roomList->visible)
        roomList->Hide();
    if (battleScene != nullptr)
        battleScene->StopFilmCover(true);
    if (processDelegate != nullptr)
        processDelegate->ChangeGameSpeed(savedGameSpeed);
    delete lobbyClient;
    // From here on Update and Poll take the lobby as over.
    lobbyClient = nullptr;
}

// The mode gets the pointers as they are now and shares the objects behind them. It has to happen
// before the mode's InitProcess, and a field changed here later does not reach the mode.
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
        // In co-op the first number is the enemies' level and the second the players'; in versus
        // below they are health and strength. So {3, 7} means enemies 3 and players 7 here, but
        // health 3 and strength 7 there. A missing number counts as 1.
        host->enemyLevel = settings.size() > 0 ? settings[0] : 1;
        host->playerLevel = settings.size() > 1 ? settings[1] : 1;
        // The joiner count comes from the command line alone and is 0 without --lan-start.
        if (LAN_LAUNCH.host)
            host->startWithJoiners = LAN_LAUNCH.startWithJoiners;
        RunModeProcess(host, host->socketLayer);
        return;
    }
    if (mode != NetModeVersus)
        return;
    auto* host = new VersusGameServer();
    host->healthLevel = settings.size() > 0 ? settings[0] : 1;
    host->strengthLevel = settings.size() > 1 ? settings[1] : 1;
    if (LAN_LAUNCH.host)
        host->startWithJoiners = LAN_LAUNCH.startWithJoiners;
    RunModeProcess(host, host->socketLayer);
}

void MultiplayerGame::StartClientProcess(ServerInfo const& room)
{
    // A joiner takes part in a fight that the host runs, so it may not pause; a host keeps the
    // value set in InitProcess.
    pausable = false;
    // The map number comes from the network, so it is checked before the cast to the enum. The
    // change is asked for before the mode starts, and is skipped when the host's map is already
    // the scene's.
    if (battleScene != nullptr && IsSceneMap(room.mapId) && room.mapId != battleScene->nextMap)
        battleScene->ChangeMap(static_cast<SceneMapEnum>(room.mapId), false);
    if (room.gameMode == NetModeCoopWave || room.gameMode == NetModeCoopExtreme) {
        CoopWaveClient* coop = room.gameMode == NetModeCoopWave ? new CoopWaveClient(processDelegate, room.address.c_str())
                                                                : new CoopExtremeClient(processDelegate, room.address.c_str());
        RunModeProcess(coop, coop->socketLayer);
        return;
    }
    if (room.gameMode != NetModeVersus)
        return;
    auto* joiner = new VersusGameClient(processDelegate, room.address.c_str());
    RunModeProcess(joiner, joiner->socketLayer);
}

// Starts a mode that has just been created and takes ownership; the destructor deletes it.
// modeSockets refers to the mode's own pointer, so setting it here replaces the mode's socket
// layer, and one function serves the unrelated host and joiner classes. Sockets and fields must be
// set before InitProcess, which may use them, and modeProcess too, so that calls arriving during
// InitProcess already reach the mode.
void MultiplayerGame::RunModeProcess(GameProcess* mode, SocketLayer*& modeSockets)
{
    modeSockets = socketLayer;
    modeProcess = mode;
    CopyFieldsInto(mode);
    mode->InitProcess();
    // After InitProcess, since the buttons depend on the gems and weapons the mode then reports.
    ShowModeButtons();
}

void MultiplayerGame::ShowModeButtons()
{
    auto* bar = dynamic_cast<MainActionMenu*>(static_cast<ActionBarButtons*>(GetExtendVariable(EXTEND_ACTION_MENU)));
    if (bar == nullptr || modeProcess == nullptr)
        return;
    // The gem button is shown when the mode has at least one gem to offer.
    bar->gemShown = !modeProcess->GetGems().empty();
    bar->weaponShown = modeProcess->IsAllowWeapon();
}
