/*
 * Does the record work the magic replicas have in common, leaving the item's own part to virtual
 * methods. Sending runs Mirror, then Store, then the writer; receiving checks the whole record
 * before Take sees it; smoothing checks it again before Ease. The layout given at construction
 * decides which fields are written, read and eased.
 */
#include "net/objects/magic/NetMagicItem.h"

#include <algorithm>
#include <cmath>

NetRecordLayout<NetMagicItem::Record> const& NetMagicItem::BurstLayout()
{
    static constexpr Field kRows[] = {
        kX, kY, kAlpha, kDuration, kRemaining, kFired, Field::Flag("exploded", &Record::burst),
    };
    static constexpr NetRecordLayout<Record> kLayout(kRows);
    return kLayout;
}

NetMagicItem::NetMagicItem(RDItemTypeEnum type, NetRecordLayout<Record> const& layout)
    : NetItem(type), layout_(layout)
{
}

bool NetMagicItem::Has(float Record::*member) const
{
    // Only float rows can be asked for: flags and counts live in integer members, which this
    // pointer type cannot name.
    return std::any_of(layout_.begin(), layout_.end(), [member](Field const& field) { return field.real == member; });
}

std::string NetMagicItem::GetNetData()
{
    if (sourceItem != nullptr)
        Mirror(sourceItem);
    Record record;
    Store(record);
    return WriteRecord(layout_, record);
}

void NetMagicItem::ApplyNetData(NetData const& record)
{
    // Fields outside the layout keep Record's defaults here, which is why TakeShared and Ease ask
    // Has before they use an optional one.
    Record read;
    if (!ReadRecord(record, layout_, read))
        return;
    objectId = record.ints[0];
    Take(read);
}

void NetMagicItem::SyncDisplay(NetData const& record, float fraction)
{
    Record read;
    if (!std::isfinite(fraction) || !ReadRecord(record, layout_, read))
        return;
    Ease(read, std::clamp(fraction, 0.0f, 1.0f));
}

void NetMagicItem::StoreShared(Record& record) const
{
    record.x = position.x;
    record.y = position.y;
    record.alpha = alpha;
    record.duration = duration;
    record.remaining = remaining;
    record.fired = fired ? 1 : 0;
}

// Leaves the cast flag untouched, since a member's Take compares the stored flag with the record
// to find the moment of the cast.
void NetMagicItem::TakeShared(Record const& record)
{
    position.Set(record.x, record.y);
    if (Has(&Record::alpha))
        alpha = std::clamp(record.alpha, 0.0f, 1.0f);
    if (Has(&Record::duration))
        duration = record.duration;
    if (Has(&Record::remaining))
        remaining = record.remaining;
}

void NetMagicItem::Ease(Record const& record, float t)
{
    position += t * (b2Vec2(record.x, record.y) - position);
    if (Has(&Record::alpha))
        alpha += (std::clamp(record.alpha, 0.0f, 1.0f) - alpha) * t;
    if (Has(&Record::duration))
        duration += (record.duration - duration) * t;
    if (Has(&Record::remaining))
        remaining += (record.remaining - remaining) * t;
}

// Remaining time may run below 0, so -6 of 60 reads as 0 rather than -0.1. There is no upper
// limit: 90 of 60 gives 1.5.
float NetMagicItem::LifeShare() const
{
    // Duration is above 0 in every record taken; the start value is 1.
    return std::max(0.0f, remaining / duration);
}

b2Vec2 NetMagicItem::BodyPosition(b2Body const* body, b2Vec2 const& kept)
{
    return body != nullptr ? body->GetPosition() : kept;
}

b2Vec2 NetMagicItem::Heading(float angle)
{
    return b2Vec2(std::cos(angle), std::sin(angle));
}
