#pragma once

#include "app/graphics/FlipEnum.h"
#include "items/melee/MeleeWeaponDef.h"
#include "net/objects/NetHeldItem.h"
#include "net/objects/NetItemKind.h"

#include <box2d/box2d.h>

#include <string>

class GameSprite;

// What a melee replica does that the world weapon's own row does not already say.
struct NetMeleeDef {
    RDItemTypeEnum type;
    int hitWord;    // sound word when another fighter is struck; -1: none
    bool flipOnce;  // the first record's flip stays (weapons drawn along the hand)
    // The row of a replicated melee kind, or null.
    static NetMeleeDef const* Of(RDItemTypeEnum type);
};

// The replica of a weapon swung in the hand, lying, flying or held: its record is
// x, y, angle, width, height, flip, alpha, swinging (0 or 1), struck count. On a joiner it
// sounds the start of each swing and each rise of the struck count, and draws the weapon
// with its after-image trail while it swings. The picture, the sounds and the colours come
// from the same weapon table the world weapons use, so both sides look and sound alike.
class NetMeleeItem : public NetHeldItem {
public:
    struct Record : Head {
        int32_t swinging, struck;
    };
    // The head, then swinging (0 or 1) and the struck count (0 or more).
    static NetRecordLayout<Record> const& Layout();

    bool IsStabItem() override;

    // Host: the world weapon's state when it is still present, else the stored values.
    std::string GetNetData() override;
    // Joiner: a record of another kind or type, with a field missing or extra, a number no
    // float holds, a flip no picture has, a flag not 0 or 1 or a count below 0, is dropped whole.
    void ApplyNetData(NetData const& record) override;
    void Draw(GameGraphic* graphic) override;
    // Makes the sprites over the weapon's pictures at the stored size.
    void ActiveItem();

    MeleeWeaponDef const& weapon;
    NetMeleeDef const& replica;
    bool swinging = false;
    int32_t struckCount = 0;

protected:
    // Only the members are built: each names a kind that has a replica row.
    explicit NetMeleeItem(RDItemTypeEnum type);
    // The weapon's sprites, made once by ActiveItem.
    virtual void MakeSprites();
    // Mirrors every sprite of the weapon.
    virtual void TakeFlip(FlipEnum mirrored);
    // A sprite over "game_images/rdworld/" + image (the default picture for a name not
    // listed); null without an image manager.
    static std::unique_ptr<GameSprite> MakeSprite(char const* image);
    bool ReadHead(NetData const& record, Head& head) const override;
};

// The members, each only its kind.
using NetGlove = NetItemKind<NetMeleeItem, ITEM_GLOVE>;
using NetClaw = NetItemKind<NetMeleeItem, ITEM_CLAW>;
using NetSabre = NetItemKind<NetMeleeItem, ITEM_SABRE>;
using NetSword = NetItemKind<NetMeleeItem, ITEM_SWORD>;
using NetAxe = NetItemKind<NetMeleeItem, ITEM_AXE>;
using NetHammer = NetItemKind<NetMeleeItem, ITEM_HAMMER>;
using NetSpear = NetItemKind<NetMeleeItem, ITEM_SPEAR>;
using NetSais = NetItemKind<NetMeleeItem, ITEM_SAIS>;
using NetCSword = NetItemKind<NetMeleeItem, ITEM_CSWORD>;
using NetSmallAxe = NetItemKind<NetMeleeItem, ITEM_SMALL_AXE>;
using NetPumaClaw = NetItemKind<NetMeleeItem, ITEM_PUMA_CLAW>;
using NetKatana = NetItemKind<NetMeleeItem, ITEM_KATANA>;
using NetNavySword = NetItemKind<NetMeleeItem, ITEM_NAVY_SWORD>;

// The lightsaber: a glowing blade that flickers over its handle, both mirrored with each
// record.
class NetLightsaber : public NetMeleeItem {
public:
    NetLightsaber() : NetMeleeItem(ITEM_LIGHTSABER) {}
    // Frees the handle; the base frees the blade and the trail.
    ~NetLightsaber() override;
    // Blade in white at alpha x flicker, its trail, then the handle at alpha.
    void Draw(GameGraphic* graphic) override;
    std::unique_ptr<GameSprite> handle;
    float flickerClock = 10.0f;    // gains 0.4 a frame unit

protected:
    void MakeSprites() override;
    void TakeFlip(FlipEnum mirrored) override;
};
