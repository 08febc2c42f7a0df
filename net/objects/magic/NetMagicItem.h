#pragma once

#include "net/objects/NetItem.h"

#include <box2d/box2d.h>

#include <string>

// What the six magic replicas share. A magic item lies or is held with its idle glow until the
// host casts it; its record then says fired, and later events (a burst, a freeze, fighters
// struck) follow. On a joiner the first record makes the idle visual, the first record that
// says fired switches to the cast visual with the cast sound, and each later event sounds
// once at the first record that shows it; a struck count sounds at each rise. The visuals are
// the effect classes the world's magic items draw with.
//
// Every record is the member's fields in its own order, each of one kind:
//   'p' a place, size or angle (finite, within NetRecordFields::kMaxCoordinate)
//   'a' an opacity (finite; held in 0..1 when used)
//   'd' the cast's full life (finite, above 0: it divides the fading)
//   'r' what is left of it (finite, bounded; below 0 reads as spent)
//   'f' a flag, 0 or 1
//   'n' a count of fighters struck, 0 or more
class NetMagicItem : public NetItem {
public:
    static constexpr size_t kMaxFields = 10;

    // Host: the world item's state when it is still present, else the stored values.
    std::string GetNetData() override;
    // Joiner: a record of another kind or type, with a field missing or extra or out of its
    // kind's range, is dropped whole and the replica stays as it was.
    void ApplyNetData(NetData const& record) override;
    // Joiner: the member's moving fields go the fraction of the way; no angle is eased.
    void SyncDisplay(NetData const& record, float fraction) override;

    bool active = false;
    b2Vec2 position{0.0f, 0.0f};
    float alpha = 1.0f;
    float duration = 1.0f;  // frame units
    float remaining = 0.0f;  // frame units
    bool fired = false;

protected:
    // layout: the member's field kinds, one letter a field (see above); kept, not copied.
    NetMagicItem(RDItemTypeEnum type, char const* layout);

    // Host: copies the world item's state into the replica's fields.
    virtual void Mirror(RDItem* item) = 0;
    // The replica's fields in record order.
    virtual void Store(float* values) const = 0;
    // Joiner: a checked record's values in record order: fields, idle visual, events.
    virtual void Take(float const* values) = 0;
    // Joiner: eases the moving fields toward a checked record's values.
    virtual void Ease(float const* values, float fraction);

    // remaining ÷ duration, 0 when spent.
    float LifeShare() const;
    // Position (the first two fields), alpha, duration and remaining from a record's values.
    void TakeShared(float const* values);
    // The position of the world item's body, or `kept` while it has none.
    static b2Vec2 BodyPosition(b2Body const* body, b2Vec2 const& kept);
    // A flag field of a checked record.
    static bool Flag(float value) { return value != 0.0f; }
    // The unit vector along the angle.
    static b2Vec2 Heading(float angle);

private:
    bool Read(NetData const& record, float* values) const;
    // The slot of the field kind in the layout, or kMaxFields when it has none.
    size_t Slot(char kind) const;
    char const* layout_;
    size_t count_;
};
