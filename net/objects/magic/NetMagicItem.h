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
// Every record is the member's own choice of the fields of Record, in its own order: each
// member describes its record with the shared rows below and rows of its own.
class NetMagicItem : public NetItem {
public:
    // Every field some magic record carries; a member's layout names the ones it sends.
    struct Record {
        float x = 0.0f, y = 0.0f, angle = 0.0f;
        float length = 0.0f, breadth = 0.0f;  // the air blade's
        float alpha = 1.0f;
        float duration = 1.0f, remaining = 0.0f;  // frame units
        int32_t fired = 0;
        int32_t burst = 0;  // exploded or frozen
        int32_t struck = 0;
        float targetX = 0.0f, targetY = 0.0f;  // the lightning's
    };
    using Field = NetField<Record>;
    // The shared rows: the place, an opacity (held in 0..1 when used), the cast's full life
    // (above 0: it divides the fading), what is left of it (below 0 reads as spent), the cast
    // flag and a count of fighters struck (small, and exact in a float far beyond any battle).
    static constexpr Field kX = Field::Coordinate("x", &Record::x);
    static constexpr Field kY = Field::Coordinate("y", &Record::y);
    static constexpr Field kAngle = Field::Coordinate("angle", &Record::angle);
    static constexpr Field kAlpha = Field::Real("alpha", &Record::alpha);
    static constexpr Field kDuration = Field::Positive("duration", &Record::duration);
    static constexpr Field kRemaining = Field::Coordinate("remaining", &Record::remaining);
    static constexpr Field kFired = Field::Flag("fired", &Record::fired);
    static constexpr Field kStruck = Field::Whole("struck", &Record::struck, 0, 1000000);

    // The member's record description.
    NetRecordLayout<Record> const& Layout() const { return layout_; }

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
    // layout: the member's record description, of static storage.
    NetMagicItem(RDItemTypeEnum type, NetRecordLayout<Record> const& layout);
    // The record of a ball that flies and bursts (fire, ki ball): where it is, how it fades, its
    // time and whether it was fired and has burst.
    static NetRecordLayout<Record> const& BurstLayout();

    // Host: copies the world item's state into the replica's fields.
    virtual void Mirror(RDItem* item) = 0;
    // The replica's state as a record; only the fields of its layout are written.
    virtual void Store(Record& record) const = 0;
    // Joiner: a checked record: fields, idle visual, events.
    virtual void Take(Record const& record) = 0;
    // Joiner: eases the moving fields toward a checked record.
    virtual void Ease(Record const& record, float fraction);

    // remaining ÷ duration, 0 when spent.
    float LifeShare() const;
    // The shared fields (position, alpha, duration, remaining, the cast flag) as far as the
    // layout has them; the cast flag is the member's to take.
    void StoreShared(Record& record) const;
    void TakeShared(Record const& record);
    // Whether the member's records carry that field.
    bool Has(float Record::*member) const;
    // The position of the world item's body, or `kept` while it has none.
    static b2Vec2 BodyPosition(b2Body const* body, b2Vec2 const& kept);
    // The unit vector along the angle.
    static b2Vec2 Heading(float angle);

private:
    NetRecordLayout<Record> const& layout_;
};
