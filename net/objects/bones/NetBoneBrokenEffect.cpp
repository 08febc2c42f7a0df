/*
 * Turns the host's cuts into text and the text back into cuts on a joiner. DidBroken builds an
 * event, which takes the bodies' velocities at once, and queues it; GetNetData joins the queue
 * into one batch. ApplyNetData splits a batch, reads each event and hands it to Replay, which sets
 * the velocities, lets the plug-in cut and then stops the bodies. An event is eight head values
 * and three more per severed part, with a comma between values and an underscore between events.
 */
#include "net/objects/bones/NetBoneBrokenEffect.h"

#include "app/ui/GameUtility.h"
#include "fighters/body/Ragdoll.h"
#include "net/replication/NetObject.h"
#include "net/objects/NetRagdoll.h"
#include "world_plugins/BodyParts.h"

#include <box2d/box2d.h>

namespace {

// Part numbers can come straight from a text, so this range check stands before each body lookup
// and relies on the bodies being numbered in one run from head to right foot block.
bool NamesBody(int32_t part) { return part >= BODY_HEAD && part <= BODY_RIGHT_FOOT_BLOCK; }

// The velocity of a part's body now; a part that names no body has none.
b2Vec2 VelocityOf(Ragdoll* fighter, int32_t part)
{
    b2Body* body = NamesBody(part) && fighter != nullptr ? body_parts::Body(fighter->bone, part) : nullptr;
    return body != nullptr ? body->GetLinearVelocity() : b2Vec2(0.0f, 0.0f);
}

// Sets the velocity of a part's body unless it names none or the body is static.
void SetVelocity(Ragdoll* fighter, int32_t part, b2Vec2 const& velocity)
{
    // Unlike VelocityOf, this does not check the fighter: Replay makes sure of the fighter and its
    // bone first, and checks the bone again after the cut.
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
    // Any other fighter keeps the id -1, by which DidBroken drops the event.
    if (auto* replicated = dynamic_cast<NetRagdoll*>(fighter))
        objectId = replicated->objectId;
    brokenPartVelocity = part != BODY_NONE ? VelocityOf(fighter, part) : b2Vec2(0.0f, 0.0f);
    // Adds one entry per part, zero where there is no body, so both lists keep the same length and
    // order. The velocities are read now because the event waits in the queue while the bodies
    // move on.
    for (BodyTypeEnum severedPart : severedParts)
        severedPartVelocities.push_back(VelocityOf(fighter, severedPart));
}

NetRecordLayout<BokenEventInfo::Head> const& BokenEventInfo::HeadLayout()
{
    using F = NetField<Head>;
    // The two flags have no bounds: a cut of 7 passes the read and counts as false, while a broken
    // part out of bounds fails the whole event.
    static constexpr F kRows[] = {
        F::Whole("object id", &Head::objectId),
        F::Coordinate("impulse x", &Head::impulseX),
        F::Coordinate("impulse y", &Head::impulseY),
        F::Whole("cut", &Head::cut),
        F::Whole("bleed", &Head::bleed),
        F::Whole("broken part", &Head::brokenPart, BODY_NONE, BODY_RIGHT_FOOT_BLOCK),
        F::Coordinate("velocity x", &Head::velocityX),
        F::Coordinate("velocity y", &Head::velocityY),
    };
    static constexpr NetRecordLayout<Head> kLayout(kRows);
    return kLayout;
}

NetRecordLayout<BokenEventInfo::Severed> const& BokenEventInfo::SeveredLayout()
{
    using F = NetField<Severed>;
    static constexpr F kRows[] = {
        F::Whole("part", &Severed::part),
        F::Coordinate("velocity x", &Severed::velocityX),
        F::Coordinate("velocity y", &Severed::velocityY),
    };
    static constexpr NetRecordLayout<Severed> kLayout(kRows);
    return kLayout;
}

std::string BokenEventInfo::GetNetData() const
{
    // The values stand in the order of Head's members; two of the same type swapped here would
    // still compile and reach the joiner in each other's place.
    Head const head{objectId, impulse.x, impulse.y, cutEffect ? 1 : 0, bleeding ? 1 : 0, brokenPart,
                    brokenPartVelocity.x, brokenPartVelocity.y};
    NetRecordText text;
    HeadLayout().Write(head, text);
    for (size_t i = 0; i < severedParts.size(); ++i) {
        // A missing velocity is written as zero, so each part still fills three values and the
        // reader's step stays in line.
        b2Vec2 const v = i < severedPartVelocities.size() ? severedPartVelocities[i] : b2Vec2(0.0f, 0.0f);
        SeveredLayout().Write(Severed{severedParts[i], v.x, v.y}, text);
    }
    return text.Text();
}

bool BokenEventInfo::ApplyNetData(char* text)
{
    NetRecordFields const fields(text, ',');
    Head head{};
    if (!HeadLayout().Read(fields, 0, head))
        return false;
    // Read into a separate event and copied over at the end, so a failure halfway leaves this one
    // unchanged.
    BokenEventInfo read;
    read.objectId = head.objectId;
    read.impulse.Set(head.impulseX, head.impulseY);
    read.cutEffect = head.cut == 1;
    read.bleeding = head.bleed == 1;
    read.brokenPart = head.brokenPart;
    read.brokenPartVelocity.Set(head.velocityX, head.velocityY);
    // A rest too short for a whole part is ignored.
    size_t const step = SeveredLayout().Count();
    // With 15 values the parts start at 8 and 11; a third at 14 would need 17 values, so the loop
    // ends and the last one is ignored.
    for (size_t i = HeadLayout().Count(); i + step <= fields.Count(); i += step) {
        Severed severed{};
        if (!SeveredLayout().Read(fields, i, severed))
            return false;
        // Fifteen bodies at most come off; a part that names none is no part of the cut.
        if (!NamesBody(severed.part) || read.severedParts.size() >= BODY_RIGHT_FOOT_BLOCK)
            continue;
        // Both lists grow together, which Replay needs to find a part's velocity by the same
        // index.
        read.severedParts.push_back(static_cast<BodyTypeEnum>(severed.part));
        read.severedPartVelocities.emplace_back(severed.velocityX, severed.velocityY);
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
    // Each cut is handed out once, so a caller that drops the returned text loses it. An empty
    // queue gives an empty text, which ApplyNetData ignores.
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
        // A malformed event does not count towards the limit, but one whose fighter Replay cannot
        // find does.
        if (!event.ApplyNetData(eventText))
            continue;
        Replay(event, objects);
        if (++replayed >= kMaxEventsPerBatch)
            return;
    }
}

void NetBoneBrokenEffect::Replay(BokenEventInfo const& event, NetObjectDelegate* objects)
{
    // The fighter is looked up at each replay, since the event carries just its id.
    NetRagdoll* fighter = NetRagdoll::FromObject(objects->FindNetObject(event.objectId));
    if (fighter == nullptr || fighter->bone == nullptr)
        return;
    // The cut's piece takes its start from the bodies' motion at the cut on the host.
    SetVelocity(fighter, event.brokenPart, event.brokenPartVelocity);
    for (size_t i = 0; i < event.severedParts.size(); ++i)
        SetVelocity(fighter, event.severedParts[i], event.severedPartVelocities[i]);
    // Runs between the two rounds of SetVelocity: zeroing the bodies any earlier would take away
    // the motion the piece starts with.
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
