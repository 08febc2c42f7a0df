#include "net/objects/bones/NetBoneBrokenEffect.h"

#include "app/ui/GameUtility.h"
#include "fighters/body/Ragdoll.h"
#include "net/transport/NetNumber.h"
#include "net/replication/NetObject.h"
#include "net/objects/NetRagdoll.h"
#include "net/objects/NetRecordFields.h"
#include "world_plugins/BodyParts.h"

#include <box2d/box2d.h>

namespace {

bool NamesBody(int32_t part) { return part >= BODY_HEAD && part <= BODY_RIGHT_FOOT_BLOCK; }

// The velocity of a part's body now; a part that names no body has none.
b2Vec2 VelocityOf(Ragdoll* fighter, int32_t part)
{
    b2Body* body = NamesBody(part) && fighter != nullptr ? body_parts::Body(fighter->bone, part) : nullptr;
    return body != nullptr ? body->GetLinearVelocity() : b2Vec2(0.0f, 0.0f);
}

bool ReadFlag(NetRecordFields const& fields, size_t index, bool& flag)
{
    int32_t value = 0;
    if (!fields.Int(index, value))
        return false;
    flag = value == 1;
    return true;
}

// Sets the velocity of a part's body unless it names none or the body is static.
void SetVelocity(Ragdoll* fighter, int32_t part, b2Vec2 const& velocity)
{
    if (!NamesBody(part))
        return;
    b2Body* body = body_parts::Body(fighter->bone, part);
    if (body != nullptr && body->GetType() != b2_staticBody)
        body->SetLinearVelocity(velocity);
}

}  // namespace

// --- BokenEventInfo ---

BokenEventInfo::BokenEventInfo(Ragdoll* fighter, BodyTypeEnum part, std::vector<BodyTypeEnum> const& severed,
                               b2Vec2 const& impulse, bool cut, bool bleed)
    : fighter(fighter), brokenPart(part), severedParts(severed), impulse(impulse), cutEffect(cut), bleeding(bleed)
{
    if (auto* replicated = dynamic_cast<NetRagdoll*>(fighter))
        objectId = replicated->objectId;
    brokenPartVelocity = part != BODY_NONE ? VelocityOf(fighter, part) : b2Vec2(0.0f, 0.0f);
    for (BodyTypeEnum severedPart : severedParts)
        severedPartVelocities.push_back(VelocityOf(fighter, severedPart));
}

std::string BokenEventInfo::GetNetData() const
{
    std::string out;
    NetNumber::AppendInt(out, objectId);
    out += ',';
    NetNumber::AppendFloat(out, impulse.x);
    out += ',';
    NetNumber::AppendFloat(out, impulse.y);
    out += cutEffect ? ",1" : ",0";
    out += bleeding ? ",1," : ",0,";
    NetNumber::AppendInt(out, brokenPart);
    out += ',';
    NetNumber::AppendFloat(out, brokenPartVelocity.x);
    out += ',';
    NetNumber::AppendFloat(out, brokenPartVelocity.y);
    for (size_t i = 0; i < severedParts.size(); ++i) {
        b2Vec2 const v = i < severedPartVelocities.size() ? severedPartVelocities[i] : b2Vec2(0.0f, 0.0f);
        out += ',';
        NetNumber::AppendInt(out, severedParts[i]);
        out += ',';
        NetNumber::AppendFloat(out, v.x);
        out += ',';
        NetNumber::AppendFloat(out, v.y);
    }
    return out;
}

bool BokenEventInfo::ApplyNetData(char* text)
{
    NetRecordFields const fields(text, ',');
    if (fields.Count() < kHeadFields)
        return false;
    BokenEventInfo read;
    float head[4] = {};
    if (!fields.Int(0, read.objectId) || !fields.Coordinates(1, 2, head) || !ReadFlag(fields, 3, read.cutEffect) ||
        !ReadFlag(fields, 4, read.bleeding) || !fields.Int(5, read.brokenPart) || !fields.Coordinates(6, 2, head + 2))
        return false;
    if (read.brokenPart != BODY_NONE && !NamesBody(read.brokenPart))
        return false;
    read.impulse.Set(head[0], head[1]);
    read.brokenPartVelocity.Set(head[2], head[3]);
    for (size_t i = kHeadFields; i + 3 <= fields.Count(); i += 3) {
        int32_t part = 0;
        float v[2] = {};
        if (!fields.Int(i, part) || !fields.Coordinates(i + 1, 2, v))
            return false;
        // Fifteen bodies at most come off; a part that names none is no part of the cut.
        if (!NamesBody(part) || read.severedParts.size() >= BODY_RIGHT_FOOT_BLOCK)
            continue;
        read.severedParts.push_back(static_cast<BodyTypeEnum>(part));
        read.severedPartVelocities.emplace_back(v[0], v[1]);
    }
    read.fighter = nullptr;
    *this = read;
    return true;
}

// --- NetBoneBrokenEffect ---

NetBoneBrokenEffect::NetBoneBrokenEffect(RDWPBoneBrokenEffect* plugin) : plugin(plugin) {}

void NetBoneBrokenEffect::DidBroken(Ragdoll* fighter, BodyTypeEnum part, std::vector<BodyTypeEnum> const& severed,
                                    b2Vec2 const& impulse, bool cut, bool bleed)
{
    BokenEventInfo event(fighter, part, severed, impulse, cut, bleed);
    // No joiner could find a fighter without an object id.
    if (event.objectId >= 0)
        queue.push_back(std::move(event));
}

std::string NetBoneBrokenEffect::GetNetData()
{
    std::string out;
    for (size_t i = 0; i < queue.size(); ++i) {
        if (i > 0)
            out += '_';
        out += queue[i].GetNetData();
    }
    queue.clear();
    return out;
}

void NetBoneBrokenEffect::ApplyNetData(char* text, NetObjectDelegate* objects)
{
    if (text == nullptr || text[0] == '\0' || objects == nullptr)
        return;
    std::vector<char*> const events = GameUtility::SplitString(text, '_', -1);
    size_t replayed = 0;
    for (char* eventText : events) {
        BokenEventInfo event;
        if (!event.ApplyNetData(eventText))
            continue;
        Replay(event, objects);
        if (++replayed >= kMaxEventsPerBatch)
            return;
    }
}

void NetBoneBrokenEffect::Replay(BokenEventInfo const& event, NetObjectDelegate* objects)
{
    NetRagdoll* fighter = NetRagdoll::FromObject(objects->FindNetObject(event.objectId));
    if (fighter == nullptr || fighter->bone == nullptr)
        return;
    // The cut's piece takes its start from the bodies' motion at the cut on the host.
    SetVelocity(fighter, event.brokenPart, event.brokenPartVelocity);
    for (size_t i = 0; i < event.severedParts.size(); ++i)
        SetVelocity(fighter, event.severedParts[i], event.severedPartVelocities[i]);
    if (plugin != nullptr)
        plugin->DoBroken(fighter, static_cast<BodyTypeEnum>(event.brokenPart), event.severedParts, event.impulse,
                         event.cutEffect, event.bleeding);
    // The hit of a cut may have removed the fighter's body.
    if (fighter->bone == nullptr)
        return;
    // The snapshots place a replica's bodies; left moving they would drift between records.
    SetVelocity(fighter, event.brokenPart, b2Vec2(0.0f, 0.0f));
    for (BodyTypeEnum part : event.severedParts)
        SetVelocity(fighter, part, b2Vec2(0.0f, 0.0f));
}
