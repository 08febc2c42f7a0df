#pragma once

#include "net/modes/coop/CoopMessages.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <map>

class NetRagdoll;

// What a co-op host does with the requests that need more than the fighter's own state.
class CoopHostRequestsDelegate {
public:
    virtual ~CoopHostRequestsDelegate() = default;
    // The fighter a connection steers: the first networked fighter of the world's fighter
    // list whose owner connection id is that id; null when it has none (yet).
    virtual NetRagdoll* FindPlayer(int32_t connectionId) = 0;
    // A join request (first int 2) of that connection, text as received.
    virtual void JoinRequestFromPlayer(int32_t connectionId, char* text) = 0;
    // An admitted revive: the life bolt to the fighter and the LifeBolt message to all. The
    // host tells LifeGranted when the bolt has struck.
    virtual void RevivePlayer(NetRagdoll* fighter) = 0;
    // Power boost and blast, defend, teleport of the fighter, as the power manager rules.
    virtual void PowerUpPlayer(NetRagdoll* fighter) = 0;
    virtual void DefendPlayer(NetRagdoll* fighter) = 0;
    virtual void TeleportPlayer(NetRagdoll* fighter, b2Vec2 const& target) = 0;
};

// The co-op host's reading of its joiners' messages, shared by both co-op hosts. Every joiner
// is taken for hostile: the message is read whole and checked before it is acted on, and
// the requests a phone pays for itself (revive, the gems) are granted only when they make
// sense, since the host cannot see the payment: a revive only for a dead fighter with no life
// bolt on its way, a health gem only for a living one, each gem at most once a second. A
// refused request is not answered; the next snapshot shows the unchanged state.
class CoopHostRequests {
public:
    // Frame units between two gem uses of one player (a second at the normal speed).
    static constexpr float kGemInterval = 60.0f;
    // Frame units after which a life bolt that never struck no longer blocks a revive.
    static constexpr float kBoltTimeout = 600.0f;
    // Touch texts replayed per fighter and host frame: plain moves beyond the first count
    // are dropped, a finger going down or up only beyond the second.
    static constexpr int kControlsPerFrame = 4;
    static constexpr int kTransitionsPerFrame = 16;

    // delegate is the host mode, not owned.
    explicit CoopHostRequests(CoopHostRequestsDelegate* delegate);

    // Once a host frame, before the server's update: the clock moves on and the touch counts
    // start again.
    void Update(float frameUnits);
    // Reads one message of a joiner (the connection's own id, whatever the record claimed)
    // and acts on it; true when it was acted on or handed on to the mode.
    bool ActionFromPlayer(int32_t connectionId, char* text);
    // The life bolt of a revive struck: the fighter may be revived again once it is down.
    void LifeGranted(int32_t connectionId);
    // The connection left: what was kept for it goes.
    void GoodbyePlayer(int32_t connectionId);

    CoopHostRequestsDelegate* delegate;  // not owned

private:
    struct PlayerState {
        float lastGemHeal = -1e9f;
        float lastGemMana = -1e9f;
        bool boltOnItsWay = false;
        float boltSent = 0.0f;
        int controls = 0;
        int transitions = 0;
    };
    bool Act(coop::PlayerMessage const& message, NetRagdoll* fighter, PlayerState& state);
    bool AdmitControl(char const* text, PlayerState& state);

    float clock = 0.0f;  // frame units since the room opened
    std::map<int32_t, PlayerState> players;
};
