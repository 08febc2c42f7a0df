#pragma once

#include "app/graphics/GameColor.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetItemKind.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>

class BrokenEffect;
class GameSprite;
class PhysicWorld;

// What one thrown weapon's replica does that its world weapon's own row does not already say.
struct NetThrownDef {
    RDItemTypeEnum type;
    bool widthAndHeight;     // its record carries width and height rather than one size
    bool shatters;           // a rock: it breaks into fragments at its hit
    GameColor ink;           // drawn colour; the alpha follows the record
    char const* fleshSound;  // at a hit on a fighter
    char const* hardSound;   // at a hit on anything else
    // The row of a replicated thrown kind, or null.
    static NetThrownDef const* Of(RDItemTypeEnum type);
};

// The replica of a weapon thrown by hand: shuriken, kunai, tree knife and the two rocks. Its
// record is x, y, angle, size (or width, height), alpha, thrown (0 or 1), hit kind (0 none
// yet, 1 a fighter, 2 anything else). On a joiner the throw is heard and shown once, the
// first hit once; neither goes back. The picture and the throw sound come from the same kind
// rows the world weapons use.
class NetThrownItem : public NetItem {
public:
    static constexpr int32_t kHitNone = 0;
    static constexpr int32_t kHitFighter = 1;
    static constexpr int32_t kHitOther = 2;

    // Frees the sprite.
    ~NetThrownItem() override;

    bool IsStabItem() override;

    // Host: the world weapon's state when it is still present, else the stored values. The
    // hit kind is worked out once, from what the weapon struck.
    std::string GetNetData() override;
    // Joiner: a record of another kind or type, with a field missing or extra, a number no
    // float holds, a negative size, a flag or hit kind out of range is dropped whole.
    void ApplyNetData(NetData const& record) override;
    // Joiner: position and alpha move the fraction of the way, the angle the short way; the
    // size waits for the record itself.
    void SyncDisplay(NetData const& record, float fraction) override;
    // Joiner: the weapon in its colour at the stored size.
    void Draw(GameGraphic* graphic) override;
    // Makes the sprite over the weapon's picture at the stored size.
    void ActiveItem();

    // The picture under "game_images/rdworld/" and the throw sound, from the world kind rows.
    char const* Image() const;
    char const* ThrowSound() const;
    struct Record : Pose {
        float width, height;
        int32_t thrown, hit;
    };
    // x, y, angle, size (0 or more; a kind with widthAndHeight has width and height), alpha,
    // thrown (0 or 1), hit kind (kHitNone to kHitOther). A record of one size reads it as both.
    NetRecordLayout<Record> const& Layout() const;

    NetThrownDef const& replica;
    std::unique_ptr<GameSprite> sprite;  // null once a rock has shattered
    bool active = false;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 size{1.0f, 1.0f};  // drawn width and height; one size is both
    float alpha = 1.0f;
    bool thrown = false;     // only turns true
    int32_t hitKind = kHitNone;  // once not none, it stays

protected:
    // Only the members are built: each names a kind that has a replica row.
    explicit NetThrownItem(RDItemTypeEnum type);
    // The first hit seen: the blades sound it.
    virtual void Struck();

private:
    bool Parse(NetData const& record, Record& fields) const;
};

// A rock: at its first hit it shatters into fragments that fly in the joiner's own physics
// world, drawn at the replica's alpha until the replica goes.
class NetRockItem : public NetThrownItem {
public:
    // Deletes the shatter effect, which destroys its fragments' bodies in the physics world.
    ~NetRockItem() override;
    // The fragments once shattered, else the rock.
    void Draw(GameGraphic* graphic) override;
    // Cuts the rock's outline into fragments at its place, once; then its hit sound. Without
    // a physics world or a picture the rock stays whole but is still heard.
    void BreakRock();

    PhysicWorld* physics = nullptr;  // not owned: the fighter factory's world when made
    std::unique_ptr<BrokenEffect> shatter;

protected:
    explicit NetRockItem(RDItemTypeEnum type);
    void Struck() override;
};

using NetShuriken = NetItemKind<NetThrownItem, ITEM_SHURIKEN>;
using NetKunai = NetItemKind<NetThrownItem, ITEM_KUNAI>;
using NetTreeKnife = NetItemKind<NetThrownItem, ITEM_TREE_KNIFE>;
using NetRock = NetItemKind<NetRockItem, ITEM_ROCK>;
using NetSmallRock = NetItemKind<NetRockItem, ITEM_SMALL_ROCK>;
