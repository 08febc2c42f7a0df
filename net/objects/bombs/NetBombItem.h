#pragma once

#include "items/bombs/RDItemBombBase.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetItemKind.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>

class FrozenEffect;
class GameSprite;
class RDExploreEffect;

// The replica of a bomb: lying, held, thrown, gone off. Its record is x, y, angle, size,
// alpha, thrown (0 or 1), exploded (0 or 1). The host alone decides when a bomb goes off and
// whom it hurts; a joiner, from the record that first says so, starts the burst's picture
// and sound on its own clock: smoke for the plain bomb, a growing ring and a shake for the
// blast bomb, a growing ring and a frost cloud for the frozen bomb. Picture, colours, sound,
// shake and ring come from the same bomb table the world bombs use.
class NetBombItem : public NetItem {
public:
    struct Record : Pose {
        float size;
        int32_t thrown, exploded;
    };
    // x, y, angle, size (0 or more), alpha, thrown (0 or 1), exploded (0 or 1).
    static NetRecordLayout<Record> const& Layout();
    // The ring's width and height when its clock has run out, world units.
    static constexpr float kRingSize = 50.0f;

    // Frees the sprites and the burst.
    ~NetBombItem() override;

    // Host: the world bomb's state when it is still present, else the stored values.
    std::string GetNetData() override;
    // Joiner: a record of another kind or type, with a field missing or extra, a number no
    // float holds, a negative size or a flag other than 0 or 1 is dropped whole.
    void ApplyNetData(NetData const& record) override;
    // Joiner: position and alpha move the fraction of the way, the angle the short way; the
    // size waits for the record itself.
    void SyncDisplay(NetData const& record, float fraction) override;
    // Joiner, once a frame: the smoke or frost moves on, the ring's clock runs down.
    void Update() override;
    // Joiner: the burst, then the bomb while it is still seen.
    void Draw(GameGraphic* graphic) override;
    // Makes the bomb sprite, and the ring's for the area bombs.
    void ActiveItem();

    BombKind const& bomb;
    std::unique_ptr<GameSprite> sprite;
    std::unique_ptr<GameSprite> ring;  // area bombs
    std::unique_ptr<RDExploreEffect> explosion;  // the plain bomb, from its burst on
    std::unique_ptr<FrozenEffect> frost;         // the frozen bomb, from its burst on
    bool active = false;
    float ringClock = 1.0f;  // 1 at the burst, down to 0
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    float size = 1.0f;
    float alpha = 1.0f;
    bool thrown = false;    // only turns true
    bool exploded = false;  // only turns true

protected:
    // Only the members are built, each over its row of the bomb table.
    explicit NetBombItem(RDItemTypeEnum type);

private:
    void Burst();
};

using NetBomb = NetItemKind<NetBombItem, ITEM_BOMB>;
using NetBombFrozen = NetItemKind<NetBombItem, ITEM_BOMB_FROZEN>;
using NetBombBlash = NetItemKind<NetBombItem, ITEM_BOMB_BLASH>;
