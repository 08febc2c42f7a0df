#pragma once

#include "fighters/body/Ragdoll.h"
#include "net/objects/NetRecordLayout.h"
#include "net/replication/NetObject.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class NetItemManager;

// A fighter's look as the LAN texts carry it: palette indices and the custom picture size
// (0 unless the skin type is the custom one).
struct SkinInfo {
    int32_t skinType = 0;
    int32_t bodyColor = 0;
    int32_t eyeColor = 0;
    int32_t faceColor = 0;
    int32_t clothes = 0;
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
};

// The fighter of the LAN modes. On the host it is a real fighter that writes, once a
// snapshot, who it is, how it looks, its gauges and flags, the transforms of its fifteen
// bodies and the hits and blocks it took since the last record. On a joiner the same class
// is a display replica: it takes the gauges from each record, places its bodies, moves them
// part of the way between records, and replays the hits and blocks through its own world so
// that sounds, words and effects match the host's fight. A joiner's record may come from a
// hostile host: a record that is short, non-finite or malformed anywhere is dropped whole,
// and the replica stays as it was.
class NetRagdoll : public Ragdoll, public NetObject {
public:
    // Bodies of the pose text, and the ints of a record: [id, 1, owner, type, level, skin type,
    // body, eye, face, clothes, picture width, picture height].
    static constexpr size_t kPoseBodies = 15;
    static constexpr size_t kRecordInts = 12;

    // The info text: gauges, timers, the strike and the flags. The whole ones go out as whole
    // numbers; a flag is true only as 1.
    struct Info {
        int32_t health, maxHealth, energy, maxEnergy;
        float mana, maxMana, stun, frozen;
        int32_t attackPart;  // one that is no striking part is read as none
        float attackDirX, attackDirY, attackPower;
        int32_t kiAura, defending, onShip;
        float dyingTime;
        int32_t bagType, bagCount;
        int32_t teleport;  // 0 idle, 1 armed, 2 done
    };
    // One body of the pose text.
    struct BodyPose {
        float x, y, angle;
    };
    // The events after the pose: a hit on the fighter and a block of the fighter's.
    struct HitEvent {
        int32_t kind;  // 0
        int32_t body, damage;
        float x, y;
        int32_t hitType, sourceId;
    };
    struct BlockEvent {
        int32_t kind;  // 1
        float x, y;
        int32_t attackerId;
    };
    // The nineteen info fields in record order.
    static NetRecordLayout<Info> const& InfoLayout();
    // x, y, angle; the pose text is the fifteen bodies in pose order.
    static NetRecordLayout<BodyPose> const& BodyPoseLayout();
    // 0, body, damage, x, y, hit type (HIT_ITEM to HIT_LIGHTNING), source id.
    static NetRecordLayout<HitEvent> const& HitLayout();
    // 1, x, y, attacker id.
    static NetRecordLayout<BlockEvent> const& BlockLayout();
    // Hit and block events replayed from one record at most; a host can send any number, and
    // each plays a sound.
    static constexpr size_t kMaxEventsPerRecord = 32;
    // Events kept waiting for the next record at most; a fighter struck many times in one
    // snapshot period loses the oldest.
    static constexpr size_t kMaxQueuedEvents = 64;

    // registry (not owned, may be null) finds the replica of an item that hits this fighter.
    // Body, skin and control are given afterwards by the mode.
    explicit NetRagdoll(NetItemManager* registry);
    ~NetRagdoll() override;

    // The fighter behind a found object, or null when it is no fighter: an id of another kind
    // named as an attacker is treated as unknown, never cast.
    static NetRagdoll* FromObject(NetObject* object);

    // --- host ---
    // The whole record; empties the event queue and reports a done teleport once.
    std::string GetNetData() override;
    // The nineteen info fields; a teleport flag of 2 written goes back to 0.
    std::string GetInfoData();
    // x, y and angle of the fifteen bodies in pose order.
    std::string GetPoseData();
    // The queued events joined by "_", and the queue emptied.
    std::string GetEventData();
    // A fighter's hit, then the hit queued for the next record.
    void BeAttacked(b2Body* part, float damage, b2Vec2 const& position, HitType hitType, void* source) override;
    // A fighter's block, then the block queued for the next record.
    void BeBlocked(RDBone* attacker, b2Vec2 const& position) override;

    // --- joiner ---
    // Takes a whole record: ids, address, gauges, pose, then replays its events in order.
    void ApplyNetData(NetData const& record) override;
    // Moves the bodies the fraction (0 to 1) of the way to the record's pose, angles
    // linearly; a record of a done teleport is not glided to.
    void SyncDisplay(NetData const& record, float fraction) override;
    // The three parts of a record's text, each false (nothing changed) when malformed.
    bool ApplyInfoData(char* text);
    bool ApplyPoseData(char* text);
    bool ApplyEventData(char* text);

    // The fifteen bodies in pose order: neck, hip, hands, feet, elbows, knees, head, hand
    // blocks, foot blocks. Empty without a body.
    std::vector<b2Body*> GetSyscBodies();

    int32_t ownerId = -1;  // the steering joiner's connection id; -1 when steered on the host
    std::string address;   // dotted, of the phone with the custom picture; may be empty
    std::vector<std::string> events;
    float lastAttackPower = 0.0f;
    SkinInfo skinInfo;
    bool onShip = false;
    NetItemManager* itemRegistry;  // not owned
    int32_t level = 1;
    int32_t bagWeaponType = 0;
    int32_t bagWeaponCount = 0;
    int32_t teleportFlag = 0;  // 0 idle, 1 armed, 2 done
    // Joiner: the striking body the last record named, or null. Kept here rather than in the
    // body, whose own update would otherwise run the strike's logic on the joiner.
    b2Body* strikingBody = nullptr;

private:
    struct Pose {
        std::array<BodyPose, kPoseBodies> bodies;
    };
    static bool ParseInfo(char* text, Info& info);
    static bool ParsePose(char* text, Pose& pose);
    // Checks every part before anything is applied; false leaves the replica untouched.
    bool ParseRecord(NetData const& record, std::string& parsedAddress, Info& info, Pose& pose,
                     std::vector<char*>& eventTexts);
    void SetInfo(Info const& info);
    void SetPose(Pose const& pose);
    void ReplayEvent(char* text);
    void QueueEvent(std::string event);
    b2Body* BodyOfType(int32_t type);
    BodyTypeEnum TypeOfBody(b2Body* body);
};
