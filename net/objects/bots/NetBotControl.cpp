/*
 * Shows on a joiner what a host's bot is about to do: the aiming arrow, the warning ring, the
 * blast and the teleport streaks. On the host GetNetData reads the bot's RDControlAI into nine
 * numbers, and Update marks teleports on the fighter. On a joiner CreateReplica makes the object
 * the fighter's own control, so the fighter owns it while the client's replica list also points to
 * it. ApplyNetData takes a rising warning or blast value as a new start, SyncDisplay eases those
 * two only downwards, and Draw itself moves the arrow's light and shrinks the ring.
 */
#include "net/objects/bots/NetBotControl.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDTeleportEffect.h"
#include "fighters/control/RDControlAI.h"
#include "net/replication/NetClient.h"
#include "net/objects/NetFeedback.h"
#include "net/objects/NetRagdoll.h"
#include "widgets/HudSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr float kArrowHeight = 1.5f;
constexpr float kBlastSize = 70.0f;

using NetFeedback::DirectionOf;
using NetFeedback::FrameFactor;
using NetFeedback::kEpsilon;

b2Vec2 Toward(b2Vec2 from, b2Vec2 to, float f) { return from + f * (to - from); }

}  // namespace

NetBotControl::NetBotControl() { kind = NetObjectBotControl; }

// The host's side is active from the start, so Update can mark teleports without Active having
// made any sprites.
NetBotControl::NetBotControl(NetRagdoll* bot) : active(true), botFighter(bot) { kind = NetObjectBotControl; }

// The sprites are owned through plain pointers; deleting a null one does nothing, so a control
// that never made them can go as well.
NetBotControl::~NetBotControl()
{
    delete aimingSprite;
    delete aimingLightSprite;
    delete ringSprite;
    delete blastSprite;
}

// Returns null when the record is refused. Otherwise the fighter owns the result, and the caller
// must not delete it.
NetBotControl* NetBotControl::CreateReplica(NetData const& record, NetObjectDelegate* client)
{
    Record values{};
    // Parse also makes sure that the record has three whole numbers, which the read of ints[2]
    // below needs.
    if (client == nullptr || !Parse(record, values))
        return nullptr;
    // Only a fighter can be driven: an id of another kind is treated as unknown.
    NetRagdoll* fighter = NetRagdoll::FromObject(client->FindNetObject(record.ints[2]));
    if (fighter == nullptr || fighter->bone == nullptr)
        return nullptr;
    // A fighter has one control, and the fighter frees the control it replaces. While the one
    // it has is still a replica the client lists, a second record naming the fighter is refused:
    // taking it would free an object the client still applies records to. A control whose
    // object the host has dropped is no longer listed and may give way.
    if (auto* current = dynamic_cast<NetBotControl*>(fighter->control.get())) {
        if (client->FindNetObject(current->objectId) == current)
            return nullptr;
    }
    auto owned = std::make_unique<NetBotControl>();
    // Kept as a plain pointer because the move into SetControl empties the owning one.
    NetBotControl* replica = owned.get();
    fighter->bone->DisableAllAction();
    fighter->SetControl(std::move(owned));
    fighter->controlEnabled = true;
    // Applied once the fighter holds the control, as ApplyNetData asks Driven for the fighter. The
    // record has already passed Parse, so it is not refused here.
    replica->ApplyNetData(record);
    return replica;
}

// Takes the fighter's control off the client's list without deleting it. The fighter still owns
// the control and frees it, and an entry left behind would then point to freed memory.
void NetBotControl::ForgetFighter(NetClient* client, Ragdoll* fighter)
{
    if (client == nullptr || fighter == nullptr)
        return;
    auto* control = dynamic_cast<NetBotControl*>(fighter->control.get());
    if (control == nullptr)
        return;
    // The list holds NetObject pointers, so the control is converted once and compared as that
    // base.
    NetObject* const object = control;
    auto& listed = client->replicas;
    listed.erase(std::remove(listed.begin(), listed.end(), object), listed.end());
    // Both bases have a member named delegate. Only the network one is cleared; the one Driven
    // reads stays.
    control->NetObject::delegate = nullptr;
}

// The joiner's way to the fighter, null when the delegate is no NetRagdoll. The host's methods go
// through botFighter instead.
NetRagdoll* NetBotControl::Driven() const { return dynamic_cast<NetRagdoll*>(RDControl::delegate); }

NetRecordLayout<NetBotControl::Record> const& NetBotControl::Layout()
{
    using F = NetField<Record>;
    static constexpr F kRows[] = {
        F::Coordinate("strike x", &Record::strikeX),
        F::Coordinate("strike y", &Record::strikeY),
        F::Coordinate("aim x", &Record::aimX),
        F::Coordinate("aim y", &Record::aimY),
        F::Coordinate("aim strength", &Record::aimStrength),
        F::Coordinate("warning strength", &Record::warnStrength),
        F::Coordinate("blast x", &Record::blastX),
        F::Coordinate("blast y", &Record::blastY),
        F::Coordinate("blast timer", &Record::blastTimer),
    };
    static constexpr NetRecordLayout<Record> kLayout(kRows);
    return kLayout;
}

// The whole numbers are the object id, the kind and the fighter's id, in the order GetNetData
// packs them. On false the caller must not use the values.
bool NetBotControl::Parse(NetData const& record, Record& values)
{
    if (record.ints.size() < 3 || record.ints[1] != NetObjectBotControl || record.text == nullptr)
        return false;
    // The field reader gets a copy it may write to, so the record's own text stays whole and can
    // be read again.
    std::string copy = record.text;
    return Layout().ReadAll(NetRecordFields(copy.data(), ','), values);
}

void NetBotControl::Active()
{
    active = true;
    ringStartSize = kRingStart;
    ringEndSize = kRingEnd;
    // A later call only resets the ring sizes; making the sprites again would leak the first ones.
    if (aimingSprite != nullptr)
        return;
    aimingSprite = WidgetSupport::MakeSprite("game_images/aiming_direct");
    aimingLightSprite = WidgetSupport::MakeSprite("game_images/aiming_direct_light");
    ringSprite = WidgetSupport::MakeSprite("game_images/rdworld/fire_warning");
    blastSprite = WidgetSupport::MakeSprite("game_images/rdworld/smack");
    hud::FitHeight(aimingSprite, kArrowHeight);
    // Copied after the fit, because the lit dot takes the place of a plain one in the row and must
    // be as large.
    aimingLightSprite->size = aimingSprite->size;
}

std::string NetBotControl::GetNetData()
{
    if (botFighter != nullptr) {
        // When the bot has no AI control, the values of the last call are sent again. Likewise the
        // striking position stays where it was while no part strikes.
        if (auto* ai = dynamic_cast<RDControlAI*>(botFighter->GetControl())) {
            if (ai->strikingPart != nullptr)
                strikingPosition = ai->strikingPart->GetPosition();
            aimPoint = ai->aimPoint;
            aimingStrength = ai->arrowAlpha;
            warningStrength = ai->warningAlpha;
            blastCentre = ai->blastCentre;
            blastTimer = ai->blastProgress;
        }
    }
    Record const values{strikingPosition.x, strikingPosition.y, aimPoint.x, aimPoint.y, aimingStrength,
                        warningStrength, blastCentre.x, blastCentre.y, blastTimer};
    NetRecordText text;
    Layout().Write(values, text);
    NetData record;
    // Without a bot fighter the id taken from the last applied record is passed on.
    record.ints = {objectId, NetObjectBotControl, botFighter != nullptr ? botFighter->objectId : fighterObjectId};
    return record.PackData(text.Text().c_str());
}

void NetBotControl::ApplyNetData(NetData const& record)
{
    Record values{};
    if (!Parse(record, values))
        return;
    Record const& v = values;
    objectId = record.ints[0];
    fighterObjectId = record.ints[2];
    strikingPosition.Set(v.strikeX, v.strikeY);
    aimPoint.Set(v.aimX, v.aimY);
    aimingStrength = v.aimStrength;
    blastCentre.Set(v.blastX, v.blastY);
    if (!active)
        Active();
    // Compared before the new strength is stored below. A rise, say from 0 to 1, puts the ring
    // back to its full start size; a fall from 1 to 0.6 lets it go on shrinking.
    if (v.warnStrength > warningStrength && ringSprite != nullptr) {
        ringSprite->size.Set(ringStartSize, ringStartSize);
        ringSprite->position = aimPoint;
    }
    // The same test for the blast: 0.2 to 1 plays the sound and shakes once, while 1 to 0.8 is the
    // same blast running down.
    if (v.blastTimer > blastTimer) {
        NetFeedback::Play("aura_start");
        NetFeedback::Shake(1.6f);
    }
    warningStrength = v.warnStrength;
    blastTimer = v.blastTimer;

    NetRagdoll* fighter = Driven();
    // Set back to 0 at once, so that one mark gives one pair of streaks and not another at the
    // next record.
    if (fighter != nullptr && fighter->teleportFlag == 2) {
        fighter->teleportFlag = 0;
        NetFeedback::Play("teleport");
        b2Vec2 const at = fighter->GetPosition();
        b2Vec2 const direction = DirectionOf(at - lastPosition);
        // One streak stands where the fighter was at the last Update and one where it is now, both
        // along the line of the jump.
        teleportEffects.push_back(std::make_unique<RDTeleportEffect>(fighter, lastPosition, direction, true));
        teleportEffects.push_back(std::make_unique<RDTeleportEffect>(fighter, at, direction, false));
    }
}

void NetBotControl::SyncDisplay(NetData const& record, float fraction)
{
    Record values{};
    if (!std::isfinite(fraction) || !Parse(record, values))
        return;
    // A fraction of 1.3 acts as 1, so nothing overshoots the record. Halfway from 0.2 to 0.6 the
    // arrow's strength is 0.4.
    float const f = std::clamp(fraction, 0.0f, 1.0f);
    Record const& v = values;
    strikingPosition = Toward(strikingPosition, b2Vec2(v.strikeX, v.strikeY), f);
    aimPoint = Toward(aimPoint, b2Vec2(v.aimX, v.aimY), f);
    aimingStrength += (v.aimStrength - aimingStrength) * f;
    // Only falls are eased. Were a rise eased in here, the stored value could already have reached
    // the record's when ApplyNetData compares them, and the ring would not restart nor the blast
    // sound.
    if (warningStrength > v.warnStrength)
        warningStrength += (v.warnStrength - warningStrength) * f;
    if (blastTimer > v.blastTimer)
        blastTimer += (v.blastTimer - blastTimer) * f;
}

void NetBotControl::Update(GameContext* /*context*/)
{
    if (!active)
        return;
    // Noted each frame, so that ApplyNetData still knows the place a teleport started from.
    if (NetRagdoll* fighter = Driven())
        lastPosition = fighter->GetPosition();
    // The mark goes on the fighter and not into this object's own record, which has no field for
    // it.
    if (botFighter != nullptr) {
        auto* ai = dynamic_cast<RDControlAI*>(botFighter->GetControl());
        if (ai != nullptr && ai->justTeleported)
            botFighter->teleportFlag = 2;
    }
    // Spent streaks go; a bot that teleports all game long would otherwise pile them up.
    for (size_t i = teleportEffects.size(); i-- > 0;) {
        // Walking from the back keeps the indexes still to come valid after an erase.
        if (teleportEffects[i]->life <= 0.0f) {
            teleportEffects.erase(teleportEffects.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void NetBotControl::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr)
        return;
    graphic->PushColor();
    DrawAiming(graphic);
    DrawWarning(graphic);
    DrawBlast(graphic);
    for (std::unique_ptr<RDTeleportEffect> const& effect : teleportEffects)
        effect->Draw(graphic);
    graphic->PopColor();
}

// Draws a row of dots from the striking position, with one lit dot running along it. The strength
// scales the opacity, and at 0 or less the light stands still as well.
void NetBotControl::DrawAiming(GameGraphic* graphic)
{
    float const s = aimingStrength;
    if (s <= 0.0f || aimingSprite == nullptr || aimingLightSprite == nullptr)
        return;
    graphic->SetColor(GameColor(1.0f, 0.5f, 0.5f, 0.4f * s));
    b2Vec2 const toAim = aimPoint - strikingPosition;
    b2Vec2 direction = toAim;
    NetRagdoll* fighter = Driven();
    // While a strike runs the arrow shows where it goes, not where the bot aimed.
    if (fighter != nullptr && fighter->bone != nullptr && fighter->bone->AttackType() != ATTACK_NONE)
        direction = fighter->bone->AttackDirection();
    // The length comes from the aim point even while a strike sets the direction, so the number of
    // dots does not jump when the strike begins.
    float length = toAim.Length();
    if (length < kEpsilon)
        length = 0.0f;
    b2Vec2 const unit = DirectionOf(direction);
    float const angle = std::atan2(unit.y, unit.x);
    aimingSprite->angle = angle;
    aimingLightSprite->angle = angle;
    float const d = aimingSprite->size.x;
    b2Vec2 const step(std::cos(angle) * d, std::sin(angle) * d);
    // As many dots as the host's bot draws for that distance.
    int const n = RDControlAI::ArrowDots(length, d);
    // The phase counts in dots: 2.5 lights the third. It grows by 0.25 at a frame factor of 1, so
    // the light stays about four frames on each dot.
    int const lit = static_cast<int>(std::floor(aimingPhase)) + 1;
    for (int k = 1; k <= n; ++k) {
        GameSprite* dot = k == lit ? aimingLightSprite : aimingSprite;
        // Dots are centred half a step in: with a width of 2 they lie at 1, 3 and 5, so the row
        // starts at the striking position and has no gaps.
        dot->position = strikingPosition + (static_cast<float>(k) - 0.5f) * step;
        dot->Draw(graphic);
    }
    aimingPhase += FrameFactor() * 0.25f;
    // Starts again past the last dot. The number of dots changes with the distance, so a phase
    // left from a longer row is caught here too.
    if (aimingPhase > static_cast<float>(n))
        aimingPhase = 0.0f;
}

void NetBotControl::DrawWarning(GameGraphic* graphic)
{
    float const w = warningStrength;
    if (w <= 0.0f || ringSprite == nullptr || aimingSprite == nullptr)
        return;
    ringSprite->position = aimPoint;
    float b = 1.0f;
    float const before = ringSprite->size.x;
    // Shrinks until the end size is reached; the last step may go slightly below it. The
    // brightness uses the size before the step: 0 at the start size, 0.5 halfway and 1 once the
    // ring is small.
    if (before > ringEndSize) {
        float const shrink = FrameFactor() * 1.5f;
        ringSprite->size -= b2Vec2(shrink, shrink);
        b = 1.0f - (before - kRingEnd) / (kRingStart - kRingEnd);
    }
    b2Vec2 const e = DirectionOf(strikingPosition - ringSprite->position);
    // The arrow sits one ring size from the centre on the bot's side, and the half turn makes it
    // point inwards at the aim point. DrawAiming uses the same sprite but sets its place and angle
    // anew for each dot.
    aimingSprite->position = ringSprite->position + ringSprite->size.x * e;
    aimingSprite->angle = std::atan2(e.y, e.x) + 3.1416f;
    graphic->SetColor(GameColor(1.0f, 0.0f, 0.0f, b * w * 0.8f));
    aimingSprite->Draw(graphic);
    graphic->SetColor(GameColor(1.0f, 0.0f, 0.0f, b * w * 0.5f));
    ringSprite->Draw(graphic);
}

void NetBotControl::DrawBlast(GameGraphic* graphic)
{
    float const t = blastTimer;
    if (t <= 0.0f || blastSprite == nullptr)
        return;
    graphic->PushColor();
    // The blast value serves as the ring's clock, so the picture follows the records and
    // SyncDisplay and needs no timer here.
    NetFeedback::DrawBurstRing(graphic, blastSprite, GameColor(0.5f, 0.3f, 0.5f, 0.4f), t, kBlastSize, blastCentre);
    graphic->PopColor();
}
