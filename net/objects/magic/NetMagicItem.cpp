#include "net/objects/magic/NetMagicItem.h"

#include "net/objects/NetRecordFields.h"

#include <algorithm>
#include <cmath>
#include <cstring>

NetMagicItem::NetMagicItem(RDItemTypeEnum type, char const* layout)
    : NetItem(type), layout_(layout), count_(std::min(std::strlen(layout), kMaxFields))
{
}

size_t NetMagicItem::Slot(char kind) const
{
    char const* found = std::strchr(layout_, kind);
    return found != nullptr ? static_cast<size_t>(found - layout_) : kMaxFields;
}

std::string NetMagicItem::GetNetData()
{
    if (sourceItem != nullptr)
        Mirror(sourceItem);
    float values[kMaxFields] = {};
    Store(values);
    NetRecordText text;
    for (size_t i = 0; i < count_; ++i) {
        char const kind = layout_[i];
        if (kind == 'f' || kind == 'n')
            text.Int(static_cast<int32_t>(values[i]));
        else
            text.Float(values[i]);
    }
    return PackRecord(text);
}

bool NetMagicItem::Read(NetData const& record, float* values) const
{
    NetRecordFields const fields = OwnFields(record);
    if (fields.Count() != count_)
        return false;
    for (size_t i = 0; i < count_; ++i) {
        int32_t whole = 0;
        float& value = values[i];
        switch (layout_[i]) {
        case 'p':
        case 'r':
            if (!fields.Coordinate(i, value))
                return false;
            break;
        case 'a':
            if (!fields.Float(i, value))
                return false;
            break;
        case 'd':
            if (!fields.Coordinate(i, value) || value <= 0.0f)
                return false;
            break;
        case 'f':
            if (!fields.Int(i, whole) || (whole != 0 && whole != 1))
                return false;
            value = static_cast<float>(whole);
            break;
        case 'n':
            // Counts of fighters: small, and exact in a float far beyond any battle.
            if (!fields.Int(i, whole) || whole < 0 || whole > 1000000)
                return false;
            value = static_cast<float>(whole);
            break;
        default: return false;
        }
    }
    return true;
}

void NetMagicItem::ApplyNetData(NetData const& record)
{
    float values[kMaxFields] = {};
    if (!Read(record, values))
        return;
    objectId = record.ints[0];
    Take(values);
}

void NetMagicItem::SyncDisplay(NetData const& record, float fraction)
{
    float values[kMaxFields] = {};
    if (!std::isfinite(fraction) || !Read(record, values))
        return;
    Ease(values, std::clamp(fraction, 0.0f, 1.0f));
}

void NetMagicItem::TakeShared(float const* values)
{
    position.Set(values[0], values[1]);
    if (size_t const a = Slot('a'); a < count_)
        alpha = std::clamp(values[a], 0.0f, 1.0f);
    if (size_t const d = Slot('d'); d < count_)
        duration = values[d];
    if (size_t const r = Slot('r'); r < count_)
        remaining = values[r];
}

void NetMagicItem::Ease(float const* values, float t)
{
    position += t * (b2Vec2(values[0], values[1]) - position);
    if (size_t const a = Slot('a'); a < count_)
        alpha += (std::clamp(values[a], 0.0f, 1.0f) - alpha) * t;
    if (size_t const d = Slot('d'); d < count_)
        duration += (values[d] - duration) * t;
    if (size_t const r = Slot('r'); r < count_)
        remaining += (values[r] - remaining) * t;
}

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
