#pragma once

#include "modes/GameProcess.h"
#include "net/NetClient.h"
#include "net/NetMode.h"
#include "net/ServerInfo.h"
#include "net/lobby/ServerListDelegate.h"
#include "platform/net/SocketLayer.h"

#include <vector>

class ServerList;

// The LAN lobby, the main screen's game mode for LAN play. While it is open the player's
// fighter floats over the map and the lobby listens for rooms; creating a room builds the
// host of its game mode, joining one builds the joiner, and from then on the lobby stays the
// main screen's mode and hands every call on to that mode process. There is no way back to
// the lobby inside one lobby object: when a room ends the main screen builds a new one, which
// shows the room list again.
class MultiplayerGame : public GameProcess, public NetClientDelegate, public ServerListDelegate {
public:
    // Frame units between room polls and between tries to open the listener.
    static constexpr float kPollPeriod = 10.0f;
    static constexpr float kListenRetry = 60.0f;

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

    void EndLobby();
    void StartServerProcess(NetMode mode, std::vector<int> settings);
    void StartClientProcess(ServerInfo const& room);

    GameProcess* modeProcess = nullptr;  // owned
    NetClient* lobbyClient = nullptr;    // owned; only listens; null after EndLobby
    ServerList* roomList = nullptr;      // owned; built by InitProcess
    bool pausable = true;
    float savedGameSpeed = 1.0f;

protected:
    // The rooms heard in the last poll period: merged into the room list, and the room the
    // command line names is joined once it has announced itself.
    virtual void RoomsHeard(std::vector<ServerInfo> const& rooms);

private:
    void Poll();
    void LaunchFromCommandLine();
    void HoldFighter();
    void CopyFieldsInto(GameProcess* mode);

    float pollTimer_ = 0.0f;
    float listenTimer_ = 0.0f;
    bool listening_ = false;
    int mapAtStart_ = -1;
    float floatOffset_ = 0.0f;
    float floatClock_ = 0.0f;
};
