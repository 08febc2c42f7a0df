/*
 * Mirrors the air blade and gives it two looks on the joiner: an idle aura until the cast, a
 * stream of puffs after it. The host copies the world item into the fields and from there into a
 * record. Take goes the other way and turns differences between the stored state and the new
 * record into sounds and effects. Draw picks the look by the cast flag.
 */
#include "net/objects/magic/NetAir.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/body/SoundTextEnum.h"
#include "fighters/skills/MagicEffects.h"
#include "items/magic/AirFireAura.h"
#include "items/magic/AirItemAura.h"
#include "items/magic/RDItemAir.h"

#include <algorithm>
#include <cmath>

namespace {

NetRecordLayout<NetMagicItem::Record> const& AirLayout()
{
    using Record = NetMagicItem::Record;
    using Field = NetMagicItem::Field;
    static constexpr Field kRows[] = {
        NetMagicItem::kX,
        NetMagicItem::kY,
        NetMagicItem::kAngle,
        Field::Coordinate("length", &Record::length),
        Field::Coordinate("breadth", &Record::breadth),
        NetMagicItem::kAlpha,
        NetMagicItem::kDuration,
        NetMagicItem::kRemaining,
        NetMagicItem::kFired,
        NetMagicItem::kStruck,
    };
    static constexpr NetRecordLayout<Record> kLayout(kRows);
    return kLayout;
}

}  // namespace

NetAir::NetAir() : NetMagicItem(ITEM_AIR, AirLayout()) {}

NetAir::~NetAir() = default;

void NetAir::Mirror(RDItem* item)
{
    auto* air = dynamic_cast<RDItemAir*>(item);
    if (air == nullptr)
        return;
    TakeBodyPose(air->body, position, angle);
    bladeLength = air->bladeLength;
    bladeBreadth = air->bladeWidth;
    alpha = air->opacity;
    duration = air->flightTime;
    remaining = air->flightLeft;
    fired = air->cast;
    struckCount = static_cast<int32_t>(air->hitList.size());
}

void NetAir::Store(Record& r) const
{
    StoreShared(r);
    r.angle = angle;
    r.length = bladeLength;
    r.breadth = bladeBreadth;
    r.struck = struckCount;
}

void NetAir::Take(Record const& r)
{
    TakeShared(r);
    angle = r.angle;
    bladeLength = r.length;
    bladeBreadth = r.breadth;
    if (!active) {
        active = true;
        aura = std::make_unique<AirItemAura>();
    }
    // TakeShared leaves the stored flag alone, so this comparison still sees the old state and the
    // cast runs once. A first record that already says fired makes the aura above and drops it
    // here at once.
    if (r.fired == 1 && !fired) {
        fired = true;
        aura.reset();
        // The stream is built from the blade's size, place and angle, so these must have been
        // taken from the record first.
        stream = std::make_unique<AirFireAura>(bladeLength, bladeBreadth, position, Heading(angle));
        Say("throw_air", -1, position);
    }
    // Every rise is another fighter swept; a drop (a count from before the cast) says nothing.
    auto const struck = r.struck;
    // A rise from 1 to 3 within one record gives one word, not two.
    if (struck > struckCount)
        Say(nullptr, SOUND_TEXT_WIND, position);
    struckCount = struck;
}

void NetAir::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr)
        return;
    graphic->PushColor();
    if (fired) {
        if (stream != nullptr) {
            MagicEffects::FollowStream(stream->particles, stream->lastPosition, position);
            // With 15 of 60 units left the share is 0.25 and the opacity 0.05.
            graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, 0.2f * LifeShare()));
            MagicEffects::DrawPuffs(graphic, stream->sprite.get(), stream->particles);
        }
    } else if (aura != nullptr) {
        aura->Update(position);
        graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, alpha));
        aura->Draw(graphic);
    }
    graphic->PopColor();
}
