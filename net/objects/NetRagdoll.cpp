#include "net/objects/NetRagdoll.h"

#include "app/data/GameSoundManager.h"
#include "app/ui/GameUtility.h"
#include "fighters/body/RagdollDelegate.h"
#include "fighters/SoundText.h"
#include "fighters/body/RDBone.h"
#include "fighters/control/AIMath.h"
#include "net/replication/NetData.h"
#include "net/transport/NetNumber.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/NetRecordFields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Positions of the info fields.
enum InfoField : size_t {
    kHealth,
    kMaxHealth,
    kEnergy,
    kMaxEnergy,
    kMana,
    kMaxMana,
    kStun,
    kFrozen,
    kAttackPart,
    kAttackDirX,
    kAttackDirY,
    kAttackPower,
    kKiAura,
    kDefending,
    kOnShip,
    kDyingTime,
    kBagType,
    kBagCount,
    kTeleport,
};

// Info fields that must be whole numbers; the others may carry decimals.
bool IsWholeField(size_t field)
{
    switch (field) {
    case kHealth:
    case kMaxHealth:
    case kEnergy:
    case kMaxEnergy:
    case kAttackPart:
    case kKiAura:
    case kDefending:
    case kOnShip:
    case kBagType:
    case kBagCount:
    case kTeleport: return true;
    default: return false;
    }
}

constexpr int32_t kEventHit = 0;
constexpr int32_t kEventBlock = 1;

// A parsed event; checked whole before anything is replayed.
struct Event {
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
    if (event.kind == kEventBlock)
        return fields.Count() == 4 && fields.Coordinate(1, event.x) && fields.Coordinate(2, event.y) &&
               fields.Int(3, event.sourceId);
    if (event.kind != kEventHit || fields.Count() != 7)
        return false;
    return fields.Int(1, event.body) && fields.Int(2, event.damage) && fields.Coordinate(3, event.x) &&
           fields.Coordinate(4, event.y) && fields.Int(5, event.hitType) && event.hitType >= HIT_ITEM &&
           event.hitType <= HIT_LIGHTNING && fields.Int(6, event.sourceId);
}

void AppendFields(std::string& out, std::initializer_list<float> values, bool whole)
{
    for (float value : values) {
        if (!out.empty())
            out += ',';
        if (whole)
            NetNumber::AppendInt(out, static_cast<int32_t>(std::isfinite(value) ? std::clamp(value, -2e9f, 2e9f) : 0.0f));
        else
            NetNumber::AppendFloat(out, value);
    }
}

int32_t ObjectIdOfBone(RDBone* bone)
{
    if (bone == nullptr)
        return -1;
    auto* fighter = dynamic_cast<NetRagdoll*>(bone->delegate);
    return fighter != nullptr ? fighter->objectId : -1;
}

}  // namespace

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
    return {bone->neck,          bone->hip,          bone->leftHand,      bone->rightHand,
            bone->leftFoot,      bone->rightFoot,    bone->leftElbow,     bone->rightElbow,
            bone->leftKnee,      bone->rightKnee,    bone->head,          bone->leftHandBlock,
            bone->rightHandBlock, bone->leftFootBlock, bone->rightFootBlock};
}

b2Body* NetRagdoll::BodyOfType(int32_t type)
{
    return bone != nullptr ? AIMath::PartBody(bone, type) : nullptr;
}

BodyTypeEnum NetRagdoll::TypeOfBody(b2Body* body)
{
    if (body == nullptr)
        return BODY_NONE;
    for (int type = BODY_HEAD; type <= BODY_RIGHT_FOOT_BLOCK; ++type) {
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
    std::replace(text.begin(), text.end(), '.', ',');
    text += '_';
    text += GetInfoData();
    text += '_';
    text += GetPoseData();
    text += '_';
    text += GetEventData();
    NetData record;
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
    std::string out;
    if (bone != nullptr) {
        RDBone const& body = *bone;
        AppendFields(out, {body.health, body.maxHealth, body.energy, body.maxEnergy}, true);
        AppendFields(out, {body.mana, body.maxMana, body.painTimer, body.freezeTimer}, false);
        AppendFields(out, {static_cast<float>(body.attackType)}, true);
        AppendFields(out, {body.attackDirection.x, body.attackDirection.y, body.attackPower}, false);
        AppendFields(out, {body.kiFlag ? 1.0f : 0.0f, body.defending ? 1.0f : 0.0f}, true);
    } else {
        AppendFields(out, {0, 0, 0, 0}, true);
        AppendFields(out, {0, 0, 0, 0}, false);
        AppendFields(out, {0}, true);
        AppendFields(out, {0, 0, 0}, false);
        AppendFields(out, {0, 0}, true);
    }
    AppendFields(out, {onShip ? 1.0f : 0.0f}, true);
    AppendFields(out, {dyingTime}, false);
    out += ',';
    NetNumber::AppendInt(out, bagWeaponType);
    out += ',';
    NetNumber::AppendInt(out, bagWeaponCount);
    out += ',';
    NetNumber::AppendInt(out, teleportFlag);
    // A teleport is told in exactly one record.
    if (teleportFlag == 2)
        teleportFlag = 0;
    return out;
}

std::string NetRagdoll::GetPoseData()
{
    std::vector<b2Body*> bodies = GetSyscBodies();
    bodies.resize(kPoseBodies, nullptr);
    std::string out;
    for (b2Body* body : bodies) {
        b2Vec2 const at = body != nullptr ? body->GetPosition() : b2Vec2(0.0f, 0.0f);
        AppendFields(out, {at.x, at.y, body != nullptr ? body->GetAngle() : 0.0f}, false);
    }
    return out;
}

std::string NetRagdoll::GetEventData()
{
    std::string out;
    for (size_t i = 0; i < events.size(); ++i) {
        if (i > 0)
            out += '_';
        out += events[i];
    }
    events.clear();
    return out;
}

void NetRagdoll::QueueEvent(std::string event)
{
    if (events.size() >= kMaxQueuedEvents)
        events.erase(events.begin());
    events.push_back(std::move(event));
}

void NetRagdoll::BeAttacked(b2Body* part, float damage, b2Vec2 const& position, HitType hitType, void* source)
{
    Ragdoll::BeAttacked(part, damage, position, hitType, source);
    int32_t sourceId = -1;
    if (source != nullptr) {
        if (hitType == HIT_NORMAL || hitType == HIT_STRONG || hitType == HIT_STUN) {
            sourceId = ObjectIdOfBone(static_cast<RDBone*>(source));
        } else if (hitType == HIT_ITEM && itemRegistry != nullptr) {
            // By item id: the item is alive now, but a replica's own pointer may be stale.
            if (NetItem* replica = itemRegistry->FindReplicaOf(static_cast<RDItem*>(source)))
                sourceId = replica->objectId;
        }
    }
    std::string event = "0,";
    NetNumber::AppendInt(event, TypeOfBody(part));
    std::string rest;
    AppendFields(rest, {damage}, true);
    AppendFields(rest, {position.x, position.y}, false);
    event += ',' + rest + ',';
    NetNumber::AppendInt(event, hitType);
    event += ',';
    NetNumber::AppendInt(event, sourceId);
    QueueEvent(std::move(event));
}

void NetRagdoll::BeBlocked(RDBone* attacker, b2Vec2 const& position)
{
    Ragdoll::BeBlocked(attacker, position);
    std::string event = "1";
    AppendFields(event, {position.x, position.y}, false);
    event += ',';
    NetNumber::AppendInt(event, ObjectIdOfBone(attacker));
    QueueEvent(std::move(event));
}

// --- joiner ---

bool NetRagdoll::ParseInfo(char* text, Info& info)
{
    NetRecordFields const fields(text, ',');
    if (fields.Count() != kInfoFields)
        return false;
    for (size_t i = 0; i < kInfoFields; ++i) {
        if (IsWholeField(i)) {
            int32_t whole = 0;
            if (!fields.Int(i, whole))
                return false;
            info.values[i] = static_cast<float>(whole);
        } else if (!fields.Float(i, info.values[i])) {
            return false;
        }
    }
    return true;
}

bool NetRagdoll::ParsePose(char* text, Pose& pose)
{
    NetRecordFields const fields(text, ',');
    return fields.Count() == pose.values.size() && fields.Coordinates(0, pose.values.size(), pose.values.data());
}

bool NetRagdoll::ParseRecord(NetData const& record, std::string& parsedAddress, Info& info, Pose& pose,
                             std::vector<char*>& eventTexts)
{
    if (record.ints.size() < kRecordInts || record.ints[1] != NetObjectFighter || record.text == nullptr)
        return false;
    std::vector<char*> parts = GameUtility::SplitString(record.text, '_', -1);
    if (parts.size() < 3)
        return false;
    parsedAddress = parts[0];
    if (parsedAddress.size() > 31 ||
        parsedAddress.find_first_not_of("0123456789,") != std::string::npos)
        return false;
    std::replace(parsedAddress.begin(), parsedAddress.end(), ',', '.');
    if (!ParseInfo(parts[1], info) || !ParsePose(parts[2], pose))
        return false;
    // A record without hits ends in "_": its one empty event part stands for none.
    for (size_t i = 3; i < parts.size(); ++i) {
        if (parts[i][0] == '\0' && i + 1 == parts.size())
            break;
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
    if (!ParseRecord(record, parsedAddress, info, pose, eventTexts))
        return;
    objectId = record.ints[0];
    ownerId = record.ints[2];
    level = record.ints[4];
    address = parsedAddress;
    SetInfo(info);
    SetPose(pose);
    size_t const replayed = std::min(eventTexts.size(), kMaxEventsPerRecord);
    for (size_t i = 0; i < replayed; ++i)
        ReplayEvent(eventTexts[i]);
}

bool NetRagdoll::ApplyInfoData(char* text)
{
    Info info{};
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
    if (text == nullptr || text[0] == '\0')
        return true;
    std::string copy = text;
    Event event;
    if (!ParseEvent(copy.data(), event))
        return false;
    ReplayEvent(text);
    return true;
}

void NetRagdoll::SetInfo(Info const& info)
{
    float const* v = info.values;
    auto const flag = [v](size_t field) { return v[field] == 1.0f; };
    if (bone != nullptr) {
        bone->health = v[kHealth];
        bone->maxHealth = v[kMaxHealth];
        bone->energy = v[kEnergy];
        bone->maxEnergy = v[kMaxEnergy];
        bone->mana = v[kMana];
        bone->maxMana = v[kMaxMana];
        bone->painTimer = v[kStun];
        bone->freezeTimer = v[kFrozen];
        int const part = static_cast<int>(v[kAttackPart]);
        bool const striking = part >= ATTACK_HEAD && part <= ATTACK_RIGHT_KNEE;
        bone->attackType = striking ? part : ATTACK_NONE;
        strikingBody = striking ? bone->GetStrikingBody(part) : nullptr;
        bone->attackDirection.Set(v[kAttackDirX], v[kAttackDirY]);
        bone->attackPower = v[kAttackPower];
        bone->kiFlag = flag(kKiAura);
        bone->defending = flag(kDefending);
    }
    onShip = flag(kOnShip);
    // A replica leaves only when the host drops it, never by dying out here.
    dyingTime = v[kDyingTime] > 0.0f ? v[kDyingTime] : 0.1f;
    bagWeaponType = static_cast<int32_t>(v[kBagType]);
    bagWeaponCount = static_cast<int32_t>(v[kBagCount]);
    teleportFlag = static_cast<int32_t>(v[kTeleport]);

    float const power = v[kAttackPower];
    if (power > lastAttackPower) {
        int const r = std::rand() % 4;
        static char const* const kAttacks[4] = {"attack1", "attack2", "attack3", "attack4"};
        float const volume = r == 3 || flag(kKiAura) ? 1.0f : 0.75f;
        if (soundManager != nullptr)
            soundManager->PlaySound(kAttacks[r], volume, false);
        if (soundText != nullptr) {
            b2Vec2 const at = bone != nullptr && bone->head != nullptr ? bone->head->GetPosition() : b2Vec2(0.0f, 0.0f);
            soundText->AddSoundText(SOUND_TEXT_ATTACK, at);
        }
    }
    lastAttackPower = power;
}

void NetRagdoll::SetPose(Pose const& pose)
{
    std::vector<b2Body*> const bodies = GetSyscBodies();
    for (size_t i = 0; i < bodies.size() && i < kPoseBodies; ++i) {
        if (bodies[i] != nullptr)
            bodies[i]->SetTransform(b2Vec2(pose.values[3 * i], pose.values[3 * i + 1]), pose.values[3 * i + 2]);
    }
}

void NetRagdoll::ReplayEvent(char* text)
{
    Event event;
    if (!ParseEvent(text, event))
        return;
    NetObject* const named = delegate != nullptr && event.sourceId >= 0 ? delegate->FindNetObject(event.sourceId) : nullptr;
    b2Vec2 const at(event.x, event.y);
    if (event.kind == kEventBlock) {
        NetRagdoll* const attacker = FromObject(named);
        if (attacker != nullptr)
            Ragdoll::BeBlocked(attacker->GetBone(), at);
        return;
    }
    void* source = nullptr;
    if (event.hitType == HIT_NORMAL || event.hitType == HIT_STRONG || event.hitType == HIT_STUN) {
        if (NetRagdoll* attacker = FromObject(named))
            source = attacker->GetBone();
    } else if (event.hitType == HIT_ITEM) {
        if (NetItem* item = NetItem::FromObject(named))
            source = static_cast<RDItem*>(item);
    }
    // The health lost comes with the info text; this plays the hit and tells the world.
    Ragdoll::BeAttacked(BodyOfType(event.body), static_cast<float>(event.damage), at,
                        static_cast<HitType>(event.hitType), source);
}

void NetRagdoll::SyncDisplay(NetData const& record, float fraction)
{
    if (!std::isfinite(fraction))
        return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    std::string parsedAddress;
    Info info{};
    Pose pose{};
    std::vector<char*> eventTexts;
    if (!ParseRecord(record, parsedAddress, info, pose, eventTexts))
        return;
    // A teleport jumps; gliding there would sweep the fighter across the field.
    if (info.values[kTeleport] == 2.0f)
        return;
    std::vector<b2Body*> const bodies = GetSyscBodies();
    for (size_t i = 0; i < bodies.size() && i < kPoseBodies; ++i) {
        b2Body* const body = bodies[i];
        if (body == nullptr)
            continue;
        b2Vec2 const now = body->GetPosition();
        b2Vec2 const to(pose.values[3 * i], pose.values[3 * i + 1]);
        float const angle = body->GetAngle();
        body->SetTransform(now + fraction * (to - now), angle + (pose.values[3 * i + 2] - angle) * fraction);
    }
}
