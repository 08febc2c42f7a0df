#pragma once

#include "app/graphics/FlipEnum.h"
#include "app/graphics/GameColor.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/AttackEffect.h"
#include "net/objects/NetItem.h"

#include <box2d/box2d.h>

class RDItemCommon;

// A replica of a weapon the hand turns and mirrors: one picture drawn at the record's place,
// angle, size, flip and alpha, with an after-image trail while the weapon is used. Its record
// starts x, y, angle, width, height, flip, alpha; each family adds its own fields after them.
class NetHeldItem : public NetItem {
public:
    // Frees the sprite and the trail.
    ~NetHeldItem() override;

    // Joiner: position and alpha move the fraction of the way, the angle the short way; the
    // rest waits for the record itself. A record the family drops moves nothing.
    void SyncDisplay(NetData const& record, float fraction) override;

    // The fields every held weapon's record starts with.
    struct Head : Pose {
        float width, height;
        int32_t flip;
    };
    // The head's description in record order: x, y, angle, width, height, flip (one some
    // picture has), alpha. Each family's own fields follow it (JoinRows).
    template <class Record>
    static constexpr NetField<Record> kHeadRows[] = {
        NetField<Record>::Coordinate("x", &Record::x),
        NetField<Record>::Coordinate("y", &Record::y),
        NetField<Record>::Coordinate("angle", &Record::angle),
        NetField<Record>::Coordinate("width", &Record::width),
        NetField<Record>::Coordinate("height", &Record::height),
        NetField<Record>::Whole("flip", &Record::flip, FLIP_NONE, FLIP_BOTH),
        NetField<Record>::Real("alpha", &Record::alpha),
    };

    std::unique_ptr<GameSprite> sprite;
    bool active = false;
    std::unique_ptr<AttackEffect> trail;  // made by the first draw while in use
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 size{1.0f, 1.0f};
    int32_t flip = 0;
    float alpha = 1.0f;

protected:
    explicit NetHeldItem(RDItemTypeEnum type) : NetItem(type) {}

    // The family's whole check of a record, giving its head: false drops the record.
    virtual bool ReadHead(NetData const& record, Head& head) const = 0;

    // Host: the world weapon's pose, flip and opacity, drawn at `drawn`.
    void TakeWorld(RDItemCommon const& held, b2Vec2 const& drawn);
    // The stored pose, size, flip and opacity as a record's head.
    void StoreHead(Head& head) const;
    // Joiner: a checked record's object id and head as it is; alpha held in [0, 1].
    void TakeHead(NetData const& record, Head const& head);
    // The sprite at the stored pose in `ink`, and while `inUse` one more after-image in
    // `trailInk`; the trail is drawn on after the use so that its last images fade out. The
    // caller pushes and pops the colour.
    void DrawWithTrail(GameGraphic* graphic, GameColor const& ink, bool inUse, GameColor const& trailInk);
};
