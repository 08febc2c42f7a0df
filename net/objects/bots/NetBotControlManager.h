#pragma once

#include <vector>

class GameContext;
class NetBotControl;
class NetRagdoll;
class NetServer;
class Ragdoll;

// The host's bot-control replicas, listed with its server in the order the bots came.
class NetBotControlManager {
public:
    // server is not owned.
    explicit NetBotControlManager(NetServer* server);
    // Deletes every replica, the last first (the mode takes the server down itself).
    ~NetBotControlManager();
    NetBotControlManager(NetBotControlManager const&) = delete;
    NetBotControlManager& operator=(NetBotControlManager const&) = delete;

    // A replica for a bot that has just got its own object id, listed right after it.
    NetBotControl* Add(NetRagdoll* bot);
    // The bot left the world: its replica leaves the server and is deleted.
    void Remove(Ragdoll* bot);
    // Once a frame: each replica's Update.
    void Update(GameContext* context);

    NetServer* server;                    // not owned
    std::vector<NetBotControl*> replicas;  // owned
};
