#pragma once

#include "fighters/body/RDControl.h"
#include "net/objects/NetRecordLayout.h"
#include "net/replication/NetObject.h"

#include <box2d/b2_math.h>

#include <memory>
#include <string>
#include <vector>

class GameSprite;
class NetClient;
class NetRagdoll;
class RDTeleportEffect;

// What a co-op bot intends, carried from the host's AI to the joiners: the dotted aiming
// arrow, the red warning ring where it will strike and the flash of its blast. On the host
// one replica per bot reads the AI control and writes a record each snapshot (object kind 3);
// on a joiner the replica becomes the control of the bot's replicated fighter, takes the
// records, moves between them and draws the same indicators. A joiner's fighter owns its
// replica and deletes it with itself.
class NetBotControl : public RDControl, public NetObject {
public:
    // A record's text: where the bot will strike, the point it aims at, the arrow's and the
    // warning's strength, the blast's centre and its timer; ints [object id, 3, fighter id].
    struct Record {
        float strikeX, strikeY, aimX, aimY, aimStrength, warnStrength, blastX, blastY, blastTimer;
    };
    // Nine coordinates, all finite and within NetRecordFields::kMaxCoordinate.
    static NetRecordLayout<Record> const& Layout();
    static constexpr float kRingStart = 33.0f;
    static constexpr float kRingEnd = 5.5f;

    // Joiner: inactive until its first record.
    NetBotControl();
    // Host: mirrors the bot's AI control; bot is not owned.
    explicit NetBotControl(NetRagdoll* bot);
    ~NetBotControl() override;
    NetBotControl(NetBotControl const&) = delete;
    NetBotControl& operator=(NetBotControl const&) = delete;

    // Joiner, for a new object of kind 3: the fighter the record names (found through the
    // client, and only when it is a fighter) gets a new replica as its control, which takes
    // the record. Null, and nothing changed, when there is no such fighter yet, or when the
    // fighter is already driven by a replica the client still lists.
    static NetBotControl* CreateReplica(NetData const& record, NetObjectDelegate* client);
    // Joiner, before a fighter replica is freed: its bot control leaves the client's list,
    // so that no later record is applied to it once the fighter has deleted it.
    static void ForgetFighter(NetClient* client, Ragdoll* fighter);

    // Per frame while active: on a joiner remembers where the fighter stood; on the host
    // marks the bot's teleport as done when its AI has just teleported.
    void Update(GameContext* context) override;
    // Joiner: the arrow, the ring, the blast and the teleport streaks.
    void Draw(GameGraphic* graphic) override;

    // Joiner: a record with exactly the nine fields of Layout(); anything else is dropped whole.
    void ApplyNetData(NetData const& record) override;
    // Joiner: moves the shown values the fraction of the way to the record; warnings and
    // blasts only fall smoothly, their rises come with the record itself.
    void SyncDisplay(NetData const& record, float fraction) override;
    // Host: refreshes the values from the AI and writes them.
    std::string GetNetData() override;

    // Joiner, first record: makes the sprites.
    void Active();

    bool active = false;
    NetRagdoll* botFighter = nullptr;  // host only; not owned
    int32_t fighterObjectId = -1;      // joiner only
    GameSprite* aimingSprite = nullptr;       // owned
    GameSprite* aimingLightSprite = nullptr;  // owned
    GameSprite* ringSprite = nullptr;         // owned
    GameSprite* blastSprite = nullptr;        // owned
    float aimingPhase = 0.0f;
    float ringStartSize = 0.0f;
    float ringEndSize = 0.0f;
    float aimingStrength = 0.0f;
    float warningStrength = 0.0f;
    b2Vec2 strikingPosition{0.0f, 0.0f};
    b2Vec2 aimPoint{0.0f, 0.0f};
    b2Vec2 blastCentre{0.0f, 0.0f};
    float blastTimer = 0.0f;
    b2Vec2 lastPosition{0.0f, 0.0f};
    std::vector<std::unique_ptr<RDTeleportEffect>> teleportEffects;

private:
    static bool Parse(NetData const& record, Record& values);
    // The fighter this replica drives on a joiner, or null.
    NetRagdoll* Driven() const;
    void DrawAiming(GameGraphic* graphic);
    void DrawWarning(GameGraphic* graphic);
    void DrawBlast(GameGraphic* graphic);
};
