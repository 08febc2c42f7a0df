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

    // Plays the sound and shows the word (-1: none) at the point, each when there is a sink.
    void Say(char const* sound, int word, b2Vec2 const& at);
    // The shaking notification of that strength, when there is a centre to post it to.
    static void Shake(float strength);
    // remaining ÷ duration, 0 when spent.
    float LifeShare() const;
    // Position (the first two fields), alpha, duration and remaining from a record's values.
    void TakeShared(float const* values);

private:
    bool Read(NetData const& record, float* values) const;
    // The slot of the field kind in the layout, or kMaxFields when it has none.
    size_t Slot(char kind) const;
    char const* layout_;
    size_t count_;
};

class AirFireAura;
class AirItemAura;
class FireItemAura;
class IceFireAura;
class IceFrozenEffect;
class IceItemAura;
class KiBall;
class LazerBeam;
class LightningFireAura;
class LightningItemAura;
class RDExploreEffect;

// The air blade: x, y, angle, blade length, blade breadth, alpha, duration, remaining,
// fired, struck count.
class NetAir : public NetMagicItem {
public:
    NetAir();
    ~NetAir() override;
    void Draw(GameGraphic* graphic) override;

    AirItemAura* aura = nullptr;      // owned; gone at the cast
    AirFireAura* stream = nullptr;    // owned; made at the cast
    float angle = 0.0f;
    float bladeBreadth = 10.0f;
    float bladeLength = 15.0f;
    int32_t struckCount = 0;

protected:
    void Mirror(RDItem* item) override;
    void Store(float* values) const override;
    void Take(float const* values) override;
};

// The fireball: x, y, alpha, duration, remaining, fired, exploded.
class NetFire : public NetMagicItem {
public:
    NetFire();
    ~NetFire() override;
    void Update() override;
    void Draw(GameGraphic* graphic) override;

    FireItemAura* aura = nullptr;          // owned; before and after the cast
    RDExploreEffect* explosion = nullptr;  // owned; made at the burst
    bool exploded = false;

protected:
    void Mirror(RDItem* item) override;
    void Store(float* values) const override;
    void Take(float const* values) override;

private:
    // Sizes the glow by the pulse and moves the flames to the ball.
    void Pulse();
};

// The lightning: x, y (the point it is cast from), alpha, duration, remaining, fired,
// target x, target y.
class NetLightning : public NetMagicItem {
public:
    NetLightning();
    ~NetLightning() override;
    void Update() override;
    void Draw(GameGraphic* graphic) override;

    LightningItemAura* aura = nullptr;  // owned; gone at the cast
    LightningFireAura* bolt = nullptr;  // owned; made at the cast
    b2Vec2 target{0.0f, 0.0f};          // changes only with a record

protected:
    void Mirror(RDItem* item) override;
    void Store(float* values) const override;
    void Take(float const* values) override;
};

// The ki ball: x, y, alpha, duration, remaining, fired, exploded.
class NetKiball : public NetMagicItem {
public:
    NetKiball();
    ~NetKiball() override;
    void Update() override;
    void Draw(GameGraphic* graphic) override;

    KiBall* ball = nullptr;  // owned
    bool exploded = false;

protected:
    void Mirror(RDItem* item) override;
    void Store(float* values) const override;
    void Take(float const* values) override;
};

// The laser: x, y, alpha, fired, struck count. The cast moves the host's body from the hand
// to the middle of the beam; that jump between two records gives the beam its direction.
class NetLazer : public NetMagicItem {
public:
    static constexpr float kBeamLength = 500.0f;

    NetLazer();
    ~NetLazer() override;
    void Draw(GameGraphic* graphic) override;

    LazerBeam* beam = nullptr;  // owned
    int32_t struckCount = 0;

protected:
    void Mirror(RDItem* item) override;
    void Store(float* values) const override;
    void Take(float const* values) override;
};

// The ice shot: x, y, angle, alpha, duration, remaining, fired, frozen.
class NetIce : public NetMagicItem {
public:
    NetIce();
    ~NetIce() override;
    void Update() override;
    void Draw(GameGraphic* graphic) override;

    IceItemAura* aura = nullptr;       // owned; before and after the cast
    IceFireAura* stream = nullptr;     // owned; made at the cast
    IceFrozenEffect* frost = nullptr;  // owned; made at the freeze
    float angle = 0.0f;
    bool frozen = false;

protected:
    void Mirror(RDItem* item) override;
    void Store(float* values) const override;
    void Take(float const* values) override;
};
