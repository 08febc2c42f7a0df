/*
 * Carries a fighter's state, pose and hits between host and joiners. On the host, BeAttacked and
 * BeBlocked queue events as text, and GetNetData packs address, info, pose and the queued events
 * into one record, parted by "_". On a joiner, ApplyNetData checks the whole record before it sets
 * anything, then replays the events through the base class, while SyncDisplay only glides the
 * bodies toward a record's pose. Both directions use the same layout tables, so field order and
 * bounds are set in one place. Building a record uses up the queued events and a pending teleport,
 * so it is done once for each snapshot.
 */
#include "net/objects/NetRagdoll.h"

#include "app/data/GameSoundManager.h"
#include "app/ui/GameUtility.h"
#include "fighters/body/RagdollDelegate.h"
#include "fighters/body/SoundText.h"
#include "fighters/body/RDBone.h"
#include "fighters/control/AIMath.h"
#include "net/replication/NetData.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/NetRecordFields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// These two values are the first field of every event's text and choose the layout it is read
// with; host and joiner must agree on them.
constexpr int32_t kEventHit = 0;
constexpr int32_t kEventBlock = 1;

// A parsed event; checked whole before anything is replayed.
struct Event {
    // Matches neither event kind, so an event that was never parsed cannot pass for a hit or a
    // block.
    int32_t kind = -1;
    int32_t body = 0;
    int32_t damage = 0;
    float x = 0.0f;
    float y = 0.0f;
    int32_t hitType = 0;
    int32_t sourceId = -1;
};

bool ParseEvent(char* text, Event& event)
{
    NetRecordFields const fields(text, ',');
    if (!fields.Int(0, event.kind))
        return false;
    // The kind is read alone first to pick the layout. Anything but a block goes to the hit
    // layout, whose first row admits only kEventHit, so a kind of 7 is refused there.
    if (event.kind == kEventBlock) {
        NetRagdoll::BlockEvent block{};
        if (!NetRagdoll::BlockLayout().ReadAll(fields, block))
            return false;
        event.x = block.x;
        event.y = block.y;
        event.sourceId = block.attackerId;
        return true;
    }
    NetRagdoll::HitEvent hit{};
    if (!NetRagdoll::HitLayout().ReadAll(fields, hit))
        return false;
    event.body = hit.body;
    event.damage = hit.damage;
    event.x = hit.x;
    event.y = hit.y;
    event.hitType = hit.hitType;
    event.sourceId = hit.sourceId;
    return true;
}

// A gauge that goes out as a whole number; a value no int32 holds goes out as its nearest
// bound, a non-finite one as 0.
int32_t WholeOf(float value)
{
    // Converting a float outside int32's range is undefined in C++, hence the clamp before the
    // cast: 3e9 goes out as 2000000000. The cast drops the fraction, so 12.9 goes out as 12.
    return static_cast<int32_t>(std::isfinite(value) ? std::clamp(value, -2e9f, 2e9f) : 0.0f);
}

template <class Record>
std::string Written(NetRecordLayout<Record> const& layout, Record const& record)
{
    NetRecordText text;
    layout.Write(record, text);
    return text.Text();
}

int32_t ObjectIdOfBone(RDBone* bone)
{
    if (bone == nullptr)
        return -1;
    // An attacker whose delegate is not a network fighter has no object id to send; it goes out as
    // -1, which ReplayEvent takes as nobody named.
    auto* fighter = dynamic_cast<NetRagdoll*>(bone->Delegate());
    return fighter != nullptr ? fighter->objectId : -1;
}

}  // namespace

NetRecordLayout<NetRagdoll::Info> const& NetRagdoll::InfoLayout()
{
    using F = NetField<Info>;
    // The order of these rows is the order of the fields on the wire. A row added, removed or
    // moved changes the format for writer and reader alike, so both sides need the same table.
    static constexpr F kRows[] = {
        F::Whole("health", &Info::health),
        F::Whole("max health", &Info::maxHealth),
        F::Whole("energy", &Info::energy),
        F::Whole("max energy", &Info::maxEnergy),
        F::Real("mana", &Info::mana),
        F::Real("max mana", &Info::maxMana),
        F::Real("stun", &Info::stun),
        F::Real("frozen", &Info::frozen),
        F::Whole("attack part", &Info::attackPart),
        F::Real("attack x", &Info::attackDirX),
        F::Real("attack y", &Info::attackDirY),
        F::Real("attack power", &Info::attackPower),
        F::Whole("ki aura", &Info::kiAura),
        F::Whole("defending", &Info::defending),
        F::Whole("on ship", &Info::onShip),
        F::Real("dying time", &Info::dyingTime),
        F::Whole("bag type", &Info::bagType),
        F::Whole("bag count", &Info::bagCount),
        F::Whole("teleport", &Info::teleport),
    };
    static constexpr NetRecordLayout<Info> kLayout(kRows);
    return kLayout;
}

NetRecordLayout<NetRagdoll::BodyPose> const& NetRagdoll::BodyPoseLayout()
{
    using F = NetField<BodyPose>;
    // The number of rows is also the stride ParsePose uses to find each body's fields.
    static constexpr F kRows[] = {
        F::Coordinate("x", &BodyPose::x),
        F::Coordinate("y", &BodyPose::y),
        F::Coordinate("angle", &BodyPose::angle),
    };
    static constexpr NetRecordLayout<BodyPose> kLayout(kRows);
    return kLayout;
}

NetRecordLayout<NetRagdoll::HitEvent> const& NetRagdoll::HitLayout()
{
    using F = NetField<HitEvent>;
    // The equal bounds on the kind pin it to one value, and the bounds on the hit type make
    // ReplayEvent's later cast to HitType fall within the known range.
    static constexpr F kRows[] = {
        F::Whole("kind", &HitEvent::kind, kEventHit, kEventHit),
        F::Whole("body", &HitEvent::body),
        F::Whole("damage", &HitEvent::damage),
        F::Coordinate("x", &HitEvent::x),
        F::Coordinate("y", &HitEvent::y),
        F::Whole("hit type", &HitEvent::hitType, HIT_ITEM, HIT_LIGHTNING),
        F::Whole("source id", &HitEvent::sourceId),
    };
    static constexpr NetRecordLayout<HitEvent> kLayout(kRows);
    return kLayout;
}

NetRecordLayout<NetRagdoll::BlockEvent> const& NetRagdoll::BlockLayout()
{
    using F = NetField<BlockEvent>;
    // Shorter than a hit: a block carries no body, damage or hit type, and its last field names
    // the attacking fighter.
    static constexpr F kRows[] = {
        F::Whole("kind", &BlockEvent::kind, kEventBlock, kEventBlock),
        F::Coordinate("x", &BlockEvent::x),
        F::Coordinate("y", &BlockEvent::y),
        F::Whole("attacker id", &BlockEvent::attackerId),
    };
    static constexpr NetRecordLayout<BlockEvent> kLayout(kRows);
    return kLayout;
}

NetRagdoll::NetRagdoll(NetItemManager* registry) : Ragdoll(nullptr), itemRegistry(registry)
{
    kind = NetObjectFighter;
}

NetRagdoll::~NetRagdoll() = default;

NetRagdoll* NetRagdoll::FromObject(NetObject* object)
{
    if (object == nullptr || object->kind != NetObjectFighter)
        return nullptr;
    return dynamic_cast<NetRagdoll*>(object);
}

std::vector<b2Body*> NetRagdoll::GetSyscBodies()
{
    if (bone == nullptr)
        return {};
    // The order is part of the pose format: GetPoseData writes by this index, and SetPose and
    // SyncDisplay read by it. Swapping two entries on one side would put one limb's pose on
    // another. Entries may be null, and without a bone the list is empty.
    return {bone->Neck(),          bone->Hip(),          bone->LeftHand(),      bone->RightHand(),
            bone->LeftFoot(),      bone->RightFoot(),    bone->LeftElbow(),     bone->RightElbow(),
            bone->LeftKnee(),      bone->RightKnee(),    bone->Head(),          bone->LeftHandBlock(),
            bone->RightHandBlock(), bone->LeftFootBlock(), bone->RightFootBlock()};
}

b2Body* NetRagdoll::BodyOfType(int32_t type)
{
    return bone != nullptr ? AIMath::PartBody(bone, type) : nullptr;
}

BodyTypeEnum NetRagdoll::TypeOfBody(b2Body* body)
{
    // Needed before the search: BodyOfType gives null when there is no bone, so a null body would
    // otherwise match the first type tried.
    if (body == nullptr)
        return BODY_NONE;
    for (int type = BODY_HEAD; type <= BODY_RIGHT_FOOT_BLOCK; ++type) {
        // Searches by asking for the body of each type in turn, so the first matching type wins
        // and the mapping stays the one AIMath::PartBody defines.
        if (BodyOfType(type) == body)
            return static_cast<BodyTypeEnum>(type);
    }
    return BODY_NONE;
}

// --- host ---

std::string NetRagdoll::GetNetData()
{
    // Dots would be taken for decimals and shortened on the wire.
    std::string text = address.substr(0, 31);
    // ParseRecord turns the commas back into dots, and it refuses an address part longer than 31
    // characters, the length cut here.
    std::replace(text.begin(), text.end(), '.', ',');
    text += '_';
    // ParseRecord takes the parts by position, so info, pose and events must follow the address in
    // this order. The info and event calls also change this fighter: they clear a teleport that
    // has been told and empty the queue.
    text += GetInfoData();
    text += '_';
    text += GetPoseData();
    text += '_';
    text += GetEventData();
    NetData record;
    // Positions matter here too: ApplyNetData reads the object id at 0, the owner at 2 and the
    // level at 4, and ParseRecord tests the kind at 1.
    record.ints = {objectId,
                   NetObjectFighter,
                   ownerId,
                   GetType(),
                   level,
                   skinInfo.skinType,
                   skinInfo.bodyColor,
                   skinInfo.eyeColor,
                   skinInfo.faceColor,
                   skinInfo.clothes,
                   skinInfo.pictureWidth,
                   skinInfo.pictureHeight};
    return record.PackData(text.c_str());
}

std::string NetRagdoll::GetInfoData()
{
    // Zeroed first, so a fighter without a bone still sends a full set of fields, with zeros for
    // everything the bone would supply.
    Info info{};
    if (bone != nullptr) {
        ReplicaState const body = bone->GetReplicaState();
        info.health = WholeOf(body.health);
        info.maxHealth = WholeOf(body.maxHealth);
        info.energy = WholeOf(body.energy);
        info.maxEnergy = WholeOf(body.maxEnergy);
        info.mana = body.mana;
        info.maxMana = body.maxMana;
        // The bone's pain travels under the name stun; SetInfo puts it back into pain.
        info.stun = body.pain;
        info.frozen = body.frozen;
        info.attackPart = body.attackType;
        info.attackDirX = body.attackDirection.x;
        info.attackDirY = body.attackDirection.y;
        info.attackPower = body.attackPower;
        info.kiAura = body.kiAura ? 1 : 0;
        info.defending = body.defending ? 1 : 0;
    }
    info.onShip = onShip ? 1 : 0;
    info.dyingTime = dyingTime;
    info.bagType = bagWeaponType;
    info.bagCount = bagWeaponCount;
    // Copied before the reset below, so this record still carries the 2 while the next one carries
    // 0.
    info.teleport = teleportFlag;
    // A teleport is told in exactly one record.
    if (teleportFlag == 2)
        teleportFlag = 0;
    return Written(InfoLayout(), info);
}

std::string NetRagdoll::GetPoseData()
{
    std::vector<b2Body*> bodies = GetSyscBodies();
    // Pads with nulls so that the number of fields does not depend on the bone; ParsePose refuses
    // a pose with any other count.
    bodies.resize(kPoseBodies, nullptr);
    NetRecordText text;
    for (b2Body* body : bodies) {
        b2Vec2 const at = body != nullptr ? body->GetPosition() : b2Vec2(0.0f, 0.0f);
        // A missing body is written as zeros to hold its place, which keeps the bodies after it at
        // their own index.
        BodyPoseLayout().Write(BodyPose{at.x, at.y, body != nullptr ? body->GetAngle() : 0.0f}, text);
    }
    return text.Text();
}

std::string NetRagdoll::GetEventData()
{
    std::string out;
    for (size_t i = 0; i < events.size(); ++i) {
        // A separator goes only between events, so each becomes one part of the record. With an
        // empty queue the text is empty and the record ends in the "_" that GetNetData added.
        if (i > 0)
            out += '_';
        out += events[i];
    }
    // Emptied once written, so a hit is told in one record and not replayed again from the next.
    events.clear();
    return out;
}

void NetRagdoll::QueueEvent(std::string event)
{
    // At the limit the oldest event gives way to the new one, which bounds the queue even when no
    // snapshot is being taken.
    if (events.size() >= kMaxQueuedEvents)
        events.erase(events.begin());
    events.push_back(std::move(event));
}

void NetRagdoll::BeAttacked(b2Body* part, float damage, b2Vec2 const& position, HitType hitType, void* source)
{
    // The base handles the hit on the host itself; what follows only describes it for the joiners.
    Ragdoll::BeAttacked(part, damage, position, hitType, source);
    int32_t sourceId = -1;
    if (source != nullptr) {
        // The untyped source is a bone for these three hit types and an item for HIT_ITEM, so the
        // hit type must be tested before the cast. Other hit types send no source and keep -1.
        if (hitType == HIT_NORMAL || hitType == HIT_STRONG || hitType == HIT_STUN) {
            sourceId = ObjectIdOfBone(static_cast<RDBone*>(source));
        } else if (hitType == HIT_ITEM && itemRegistry != nullptr) {
            // By item id: the item is alive now, but a replica's own pointer may be stale.
            if (NetItem* replica = itemRegistry->FindReplicaOf(static_cast<RDItem*>(source)))
                sourceId = replica->objectId;
        }
    }
    // The body goes out as its type number, since a pointer means nothing on another machine;
    // BodyOfType turns it back. The values must follow the member order of HitEvent.
    HitEvent const hit{kEventHit, TypeOfBody(part), WholeOf(damage), position.x, position.y, hitType, sourceId};
    QueueEvent(Written(HitLayout(), hit));
}

void NetRagdoll::BeBlocked(RDBone* attacker, b2Vec2 const& position)
{
    Ragdoll::BeBlocked(attacker, position);
    // An attacker without an object id is sent as -1, and the joiner then skips the block.
    BlockEvent const block{kEventBlock, position.x, position.y, ObjectIdOfBone(attacker)};
    QueueEvent(Written(BlockLayout(), block));
}

// --- joiner ---

bool NetRagdoll::ParseInfo(char* text, Info& info)
{
    return InfoLayout().ReadAll(NetRecordFields(text, ','), info);
}

bool NetRagdoll::ParsePose(char* text, Pose& pose)
{
    NetRecordFields const fields(text, ',');
    size_t const step = BodyPoseLayout().Count();
    // The exact count is required up front, so a pose with fields missing or left over is refused
    // before any body is read.
    if (fields.Count() != step * kPoseBodies)
        return false;
    for (size_t i = 0; i < kPoseBodies; ++i) {
        // With three fields a body, body 2 starts at field 6. A failure may leave earlier bodies
        // filled in, so the caller must not use the pose after false.
        if (!BodyPoseLayout().Read(fields, step * i, pose.bodies[i]))
            return false;
    }
    return true;
}

bool NetRagdoll::ParseRecord(NetData const& record, std::string& parsedAddress, Info& info, Pose& pose,
                             std::vector<char*>& eventTexts)
{
    // Size is tested before the kind is indexed, and the text before it is split. The outputs may
    // be partly filled when this method returns false.
    if (record.ints.size() < kRecordInts || record.ints[1] != NetObjectFighter || record.text == nullptr)
        return false;
    std::vector<char*> parts = GameUtility::SplitString(record.text, '_', -1);
    // Address, info and pose are required; event parts are optional.
    if (parts.size() < 3)
        return false;
    parsedAddress = parts[0];
    // Only digits and commas pass, the form GetNetData writes; an empty address passes as well.
    if (parsedAddress.size() > 31 ||
        parsedAddress.find_first_not_of("0123456789,") != std::string::npos)
        return false;
    std::replace(parsedAddress.begin(), parsedAddress.end(), ',', '.');
    if (!ParseInfo(parts[1], info) || !ParsePose(parts[2], pose))
        return false;
    // A record without hits ends in "_": its one empty event part stands for none.
    for (size_t i = 3; i < parts.size(); ++i) {
        // Only the last part may be empty. An empty part between two events goes to ParseEvent,
        // which finds no kind in it, and the whole record is refused.
        if (parts[i][0] == '\0' && i + 1 == parts.size())
            break;
        // The check runs on a copy because the parser takes writable text, and ReplayEvent must
        // later parse the same part again from its original form.
        std::string copy = parts[i];
        Event event;
        if (!ParseEvent(copy.data(), event))
            return false;
        eventTexts.push_back(parts[i]);
    }
    return true;
}

void NetRagdoll::ApplyNetData(NetData const& record)
{
    std::string parsedAddress;
    Info info{};
    Pose pose{};
    std::vector<char*> eventTexts;
    // Everything is parsed into locals, so a record with one malformed field or event changes
    // nothing on this fighter.
    if (!ParseRecord(record, parsedAddress, info, pose, eventTexts))
        return;
    objectId = record.ints[0];
    ownerId = record.ints[2];
    level = record.ints[4];
    address = parsedAddress;
    SetInfo(info);
    // The pose is set before the events are replayed, so a hit plays on bodies that already stand
    // where the record puts them.
    SetPose(pose);
    // Every event was checked above, but only the first kMaxEventsPerRecord are played; the rest
    // are dropped, not kept for later.
    size_t const replayed = std::min(eventTexts.size(), kMaxEventsPerRecord);
    for (size_t i = 0; i < replayed; ++i)
        ReplayEvent(eventTexts[i]);
}

bool NetRagdoll::ApplyInfoData(char* text)
{
    Info info{};
    // Parsed into a local first, so text that fails leaves the fighter's state as it was.
    if (!ParseInfo(text, info))
        return false;
    SetInfo(info);
    return true;
}

bool NetRagdoll::ApplyPoseData(char* text)
{
    Pose pose{};
    if (!ParsePose(text, pose))
        return false;
    SetPose(pose);
    return true;
}

bool NetRagdoll::ApplyEventData(char* text)
{
    // No text means no events, which counts as success; only malformed text gives false.
    if (text == nullptr || text[0] == '\0')
        return true;
    std::string copy = text;
    Event event;
    if (!ParseEvent(copy.data(), event))
        return false;
    // The check used a copy, so the original text is still whole for ReplayEvent to parse.
    ReplayEvent(text);
    return true;
}

void NetRagdoll::SetInfo(Info const& info)
{
    if (bone != nullptr) {
        ReplicaState state;
        state.health = static_cast<float>(info.health);
        state.maxHealth = static_cast<float>(info.maxHealth);
        state.energy = static_cast<float>(info.energy);
        state.maxEnergy = static_cast<float>(info.maxEnergy);
        state.mana = info.mana;
        state.maxMana = info.maxMana;
        state.pain = info.stun;
        state.frozen = info.frozen;
        // Anything not a striking part is read as none.
        state.attackType = info.attackPart;
        state.attackDirection.Set(info.attackDirX, info.attackDirY);
        state.attackPower = info.attackPower;
        // Only 1 counts as set: a flag of 2 reads as false.
        state.kiAura = info.kiAura == 1;
        state.defending = info.defending == 1;
        bone->ApplyReplicaState(state);
        // Must follow ApplyReplicaState, because AttackType is asked for the part that the new
        // state has just set.
        strikingBody = bone->GetStrikingBody(bone->AttackType());
    }
    onShip = info.onShip == 1;
    // A replica leaves only when the host drops it, never by dying out here.
    dyingTime = info.dyingTime > 0.0f ? info.dyingTime : 0.1f;
    bagWeaponType = info.bagType;
    bagWeaponCount = info.bagCount;
    teleportFlag = info.teleport;

    float const power = info.attackPower;
    // No attack event is sent, so a rise in attack power stands for a new attack. Powers of 0, 5,
    // 5, 2, 5 in successive records sound at the second and the last: staying level or falling is
    // silent.
    if (power > lastAttackPower) {
        int const r = std::rand() % 4;
        static char const* const kAttacks[4] = {"attack1", "attack2", "attack3", "attack4"};
        // Full volume goes to the fourth sound or to a fighter with the ki aura; the others play
        // at 0.75.
        float const volume = r == 3 || info.kiAura == 1 ? 1.0f : 0.75f;
        if (soundManager != nullptr)
            soundManager->PlaySound(kAttacks[r], volume, false);
        if (soundText != nullptr) {
            b2Vec2 const at = bone != nullptr && bone->Head() != nullptr ? bone->Head()->GetPosition() : b2Vec2(0.0f, 0.0f);
            soundText->AddSoundText(SOUND_TEXT_ATTACK, at);
        }
    }
    // Stored on a fall as well, so the next rise is measured from the lower value and is heard.
    lastAttackPower = power;
}

void NetRagdoll::SetPose(Pose const& pose)
{
    std::vector<b2Body*> const bodies = GetSyscBodies();
    // Bounded by both lists: without a bone there are no bodies and nothing moves.
    for (size_t i = 0; i < bodies.size() && i < kPoseBodies; ++i) {
        BodyPose const& to = pose.bodies[i];
        if (bodies[i] != nullptr)
            bodies[i]->SetTransform(b2Vec2(to.x, to.y), to.angle);
    }
}

void NetRagdoll::ReplayEvent(char* text)
{
    Event event;
    if (!ParseEvent(text, event))
        return;
    // A negative id names nobody and is not looked up. An id may also be unknown, or belong to
    // another kind of object, which the FromObject calls below turn into null.
    NetObject* const named = delegate != nullptr && event.sourceId >= 0 ? delegate->FindNetObject(event.sourceId) : nullptr;
    b2Vec2 const at(event.x, event.y);
    if (event.kind == kEventBlock) {
        NetRagdoll* const attacker = FromObject(named);
        // The base is called by name, here and for hits: this class's own versions would queue the
        // replayed event as if it were new. A block whose attacker is not found is skipped, while
        // a hit without a source still plays.
        if (attacker != nullptr)
            Ragdoll::BeBlocked(attacker->GetBone(), at);
        return;
    }
    void* source = nullptr;
    // The same pairing of hit type and source as in BeAttacked, so the untyped pointer is a bone
    // or an item exactly where the host's was.
    if (event.hitType == HIT_NORMAL || event.hitType == HIT_STRONG || event.hitType == HIT_STUN) {
        if (NetRagdoll* attacker = FromObject(named))
            source = attacker->GetBone();
    } else if (event.hitType == HIT_ITEM) {
        // NetItem has two bases, so the pointer is turned into an RDItem before it loses its type;
        // code that casts it back to RDItem then gets the right address.
        if (NetItem* item = NetItem::FromObject(named))
            source = static_cast<RDItem*>(item);
    }
    // The health lost comes with the info text; this plays the hit and tells the world.
    Ragdoll::BeAttacked(BodyOfType(event.body), static_cast<float>(event.damage), at,
                        static_cast<HitType>(event.hitType), source);
}

void NetRagdoll::SyncDisplay(NetData const& record, float fraction)
{
    // Clamping does not remove a NaN, which would otherwise reach the bodies' transforms.
    if (!std::isfinite(fraction))
        return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    std::string parsedAddress;
    Info info{};
    Pose pose{};
    std::vector<char*> eventTexts;
    // The whole record is checked, but only the pose and the teleport flag are used; info and
    // events are left to ApplyNetData.
    if (!ParseRecord(record, parsedAddress, info, pose, eventTexts))
        return;
    // A teleport jumps; gliding there would sweep the fighter across the field.
    if (info.teleport == 2)
        return;
    std::vector<b2Body*> const bodies = GetSyscBodies();
    for (size_t i = 0; i < bodies.size() && i < kPoseBodies; ++i) {
        b2Body* const body = bodies[i];
        if (body == nullptr)
            continue;
        b2Vec2 const now = body->GetPosition();
        BodyPose const& target = pose.bodies[i];
        b2Vec2 const to(target.x, target.y);
        float const angle = body->GetAngle();
        // Each call starts from where the body is now: at 0.25, a body at x 2 with target 6 moves
        // to 3, then to 3.75 on the next call. The angle goes straight to its target without
        // ShortWayAngle's wrapping, as Box2D lets a body's angle grow past a full turn.
        body->SetTransform(now + fraction * (to - now), angle + (target.angle - angle) * fraction);
    }
}
