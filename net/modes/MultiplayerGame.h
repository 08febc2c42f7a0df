#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "modes/GameProcess.h"
#include "modes/shared/FloatingFighter.h"
#include "net/replication/NetClient.h"
#include "net/dialog/NetMode.h"
#include "net/transport/ServerInfo.h"
#include "net/lobby/ServerListDelegate.h"
#include "platform/net/SocketLayer.h"

#include <vector>

class BotPointer;
class GameActionManager;
class RDWPDamageEffect;
class ServerList;

// The LAN lobby, the main screen's game mode for LAN play. While it is open the player's
// fighter floats over the map and the lobby listens for rooms; creating a room builds the
// host of its game mode, joining one builds the joiner, and from then on the lobby stays the
// main screen's mode and hands every call on to that mode process. There is no way back to
// the lobby inside one lobby object: when a room ends the main screen builds a new one, which
// shows the room list again.
class MultiplayerGame : public GameProcess,
                        public ActionItemDelegate,
                        public NetClientDelegate,
                        public ServerListDelegate {
public:
    // Frame units between room polls and between tries to open the listener.
    static constexpr float kPollPeriod = 10.0f;
    static constexpr float kListenRetry = 60.0f;
    // The floating fighter's hip stands this high above the map's fixed point and bobs by
    // about +-0.7 units every 180 frame units (FloatingFighter).
    static constexpr float kFloatHeight = 4.2f;

    MultiplayerGame();
    ~MultiplayerGame() override;

    // Where the sockets come from (LanSocketLayer unless a test gives another); the mode
    // process it builds gets the same.
    SocketLayer* socketLayer;

    int GetTimeTick() override;
    float GetGameSpeed() override;
    bool IsPausable() override { return pausable; }
    std::vector<GemInfo> GetGems() override;
    bool IsAllowWeapon() override;
    void Refresh() override;
    void UseGem(GemType type) override;
    void InitProcess() override;
    void SetGameSpeed(float speed) override;
    void SetGameZoom(float zoom) override;
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Update() override;
    void PreDrawLayer(GameGraphic* graphic) override;
    void SufDrawLayer(GameGraphic* graphic) override;
    void Draw(GameGraphic* graphic) override;

    // From the room list (and the command line): make a room, or join one. Dropped while the
    // battle scene still fades to another map; a room whose version, mode or map this build
    // cannot play is refused before the lobby ends, so the list stays usable.
    void DidSelectServer(ServerInfo const& room) override;
    void DidCreateNewServer(NetMode mode, std::vector<int> settings) override;
    void DidJoinServer(ServerInfo const& room) override;
    void* GetExtendVariable(ExtendVariable v) override;

    // The poll timer (rooms heard go to the list) and the listener's retry timer.
    void DidFinishAction(int actionId) override;
    using ActionItemDelegate::ActionStateChange;

    // Closes the lobby part: timers and the float stopped, the list faded out, the film cover
    // lifted, the saved speed back, the listener released. The room list is still drawn
    // until its fade ends.
    void EndLobby();
    void StartServerProcess(NetMode mode, std::vector<int> settings);
    void StartClientProcess(ServerInfo const& room);
    // Stops the player's fighter where it is, lifts it 3 units over the map's fixed point,
    // stuns it for good in the floating pose and starts the float's swing.
    void FloatingCharacter();
    // One frame of the float: a weak pull of 30 units/s^2 instead of the world's gravity lets
    // the limbs sag slowly while the hip is held at the bobbing height. Nothing while paused.
    void MakeCharacterFly();

    // Owned; registered with the live managers, so it stops while the game is paused.
    GameActionManager* actionManager = nullptr;
    float savedGameSpeed = 1.0f;   // the "_speed" setting, given back by EndLobby
    float lobbyGameSpeed = 1.0f;   // what the main screen runs at while the lobby shows
    BotPointer* botPointer = nullptr;    // owned; drawn once a mode process runs
    NetClient* lobbyClient = nullptr;    // owned; only listens; null after EndLobby
    ServerList* roomList = nullptr;      // owned; built by InitProcess
    int pollTimer = 0;                   // action ids; 0 when none runs
    GameProcess* modeProcess = nullptr;  // owned
    int mapAtStart = -1;                 // the battle scene's chosen map at InitProcess
    int listenRetryTimer = 0;
    bool pausable = true;
    FloatingFighter hover;               // the float's offset, speed and tween
    // Owned while out of the world's list; in it from InitProcess to the destructor.
    RDWPDamageEffect* damageEffect = nullptr;

protected:
    // The rooms heard in the last poll period: merged into the room list, and the room the
    // command line names is joined once it has announced itself.
    virtual void RoomsHeard(std::vector<ServerInfo> const& rooms);

private:
    void Poll();
    void LaunchFromCommandLine();
    void HoldFilmCover();
    void StopFighter();
    void CopyFieldsInto(GameProcess* mode);
    // The action bar shows the gem and weapon buttons the new mode process offers.
    void ShowModeButtons();
    // Hands a built host or joiner the lobby's sockets and fields, starts it and shows its
    // buttons; from then on the lobby passes the mode calls on to it.
    void RunModeProcess(GameProcess* mode, SocketLayer*& modeSockets);
};
