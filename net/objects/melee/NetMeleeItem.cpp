/*
 * Replicates hand weapons, with one class serving most kinds through two tables: the weapon's own
 * definition and a short row of replica settings. GetNetData copies the world weapon, if present,
 * and writes the record. ApplyNetData takes the head, creates the sprites on the first record,
 * then compares the swing flag and struck count with the stored ones to decide what to sound. The
 * lightsaber overrides sprite making, flipping and drawing to add a handle and a flickering blade.
 */
#include "net/objects/melee/NetMeleeItem.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "items/melee/RDItemLightsaber.h"
#include "items/melee/RDItemMelee.h"
#include "net/objects/NetFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// clang-format off
const NetMeleeDef kMeleeReplicas[] = {
//   type              hit word  flip once
    {ITEM_GLOVE,       1,        true},
    {ITEM_CLAW,        -1,       true},
    {ITEM_SABRE,       -1,       false},
    {ITEM_SWORD,       -1,       false},
    {ITEM_AXE,         -1,       false},
    {ITEM_HAMMER,      1,        false},
    {ITEM_SPEAR,       -1,       false},
    {ITEM_SAIS,        -1,       false},
    {ITEM_CSWORD,      -1,       false},
    {ITEM_SMALL_AXE,   -1,       false},
    {ITEM_PUMA_CLAW,   -1,       true},
    {ITEM_KATANA,      -1,       false},
    {ITEM_NAVY_SWORD,  -1,       false},
    {ITEM_LIGHTSABER,  -1,       false},
};
// clang-format on

GameColor Ink(MeleeWeaponDef const& weapon, float alpha)
{
    // White leaves the picture's colours as they are, while black makes a silhouette; the table
    // decides which.
    float const c = weapon.drawnInColour ? 1.0f : 0.0f;
    return GameColor(c, c, c, alpha);
}

}  // namespace

// A linear search by kind; a kind without a row gives null, which the caller has to rule out
// before using the result.
NetMeleeDef const* NetMeleeDef::Of(RDItemTypeEnum type)
{
    for (NetMeleeDef const& row : kMeleeReplicas) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

// The row is dereferenced without a test, so the kind must be listed in kMeleeReplicas. A new
// member needs its row there first.
NetMeleeItem::NetMeleeItem(RDItemTypeEnum type)
    : NetHeldItem(type), weapon(MeleeWeaponDef::Of(type)), replica(*NetMeleeDef::Of(type))
{
}

bool NetMeleeItem::IsStabItem()
{
    return weapon.stab;
}

std::string NetMeleeItem::GetNetData()
{
    if (auto* held = dynamic_cast<RDItemMelee*>(sourceItem)) {
        TakeWorld(*held, b2Vec2(held->length, held->width));
        swinging = held->trailOn;
        struckCount = static_cast<int32_t>(held->hitList.size());
    }
    Record f{};
    StoreHead(f);
    f.swinging = swinging ? 1 : 0;
    f.struck = struckCount;
    return WriteRecord(Layout(), f);
}

NetRecordLayout<NetMeleeItem::Record> const& NetMeleeItem::Layout()
{
    using F = NetField<Record>;
    static constexpr F kOwn[] = {
        F::Flag("swinging", &Record::swinging),
        F::Whole("struck", &Record::struck, 0),
    };
    static constexpr auto kRows = JoinRows(kHeadRows<Record>, kOwn);
    static constexpr NetRecordLayout<Record> kLayout(kRows);
    return kLayout;
}

bool NetMeleeItem::ReadHead(NetData const& record, Head& head) const
{
    Record f{};
    if (!ReadRecord(record, Layout(), f))
        return false;
    // Keeps only the head part of the record; the swing and the count are dropped.
    head = f;
    return true;
}

void NetMeleeItem::ApplyNetData(NetData const& record)
{
    Record f{};
    if (!ReadRecord(record, Layout(), f))
        return;
    // Comes before ActiveItem, because the sprites start with the size and flip held in the
    // members.
    TakeHead(record, f);
    if (!active)
        ActiveItem();
    // For a flipOnce kind the flip set when the sprite was made stays, whatever later records say.
    if (!replica.flipOnce)
        TakeFlip(static_cast<FlipEnum>(flip));

    bool const nowSwinging = f.swinging == 1;
    if (nowSwinging && !swinging)
        Say(weapon.swingSound, weapon.swingWord, position);
    swinging = nowSwinging;
    // A count that drops is a new swing, which is heard by its start.
    if (f.struck > struckCount)
        Say(weapon.hitSound, replica.hitWord, position);
    // Stored after the comparison. A rise from 1 to 3 sounds once, and a drop to 0 lets the next
    // hit sound again.
    struckCount = f.struck;
}

void NetMeleeItem::ActiveItem()
{
    active = true;
    // Virtual, so a lightsaber builds its handle here too; this works because it is called after
    // construction, on the first record.
    MakeSprites();
}

std::unique_ptr<GameSprite> NetMeleeItem::MakeSprite(char const* image)
{
    if (GAME_CONTEXT == nullptr || GAME_CONTEXT->imageManager == nullptr)
        return nullptr;
    std::string const name = std::string("game_images/rdworld/") + image;
    return std::make_unique<GameSprite>(GAME_CONTEXT->imageManager->FindImage(name.c_str()));
}

void NetMeleeItem::MakeSprites()
{
    sprite = MakeSprite(weapon.image);
    // Without an image manager the sprite stays null, and Draw then paints nothing.
    if (sprite == nullptr)
        return;
    sprite->size = size;
    // Weapons drawn along the hand keep this first flip.
    sprite->flip = static_cast<FlipEnum>(flip);
}

void NetMeleeItem::TakeFlip(FlipEnum mirrored)
{
    if (sprite != nullptr)
        sprite->flip = mirrored;
}

void NetMeleeItem::Draw(GameGraphic* graphic)
{
    if (!active || sprite == nullptr || graphic == nullptr)
        return;
    graphic->PushColor();
    DrawWithTrail(graphic, Ink(weapon, alpha), swinging, Ink(weapon, 0.5f));
    graphic->PopColor();
}

// Defined here, where GameSprite is a complete type, as the handle's unique_ptr needs to delete
// it.
NetLightsaber::~NetLightsaber() = default;

void NetLightsaber::MakeSprites()
{
    // The handle gets no flip at this point. ApplyNetData calls TakeFlip right after, since the
    // lightsaber's row does not have flipOnce set.
    handle = MakeSprite("lightsaber_handle");
    NetMeleeItem::MakeSprites();
}

void NetLightsaber::TakeFlip(FlipEnum mirrored)
{
    NetMeleeItem::TakeFlip(mirrored);
    if (handle != nullptr)
        handle->flip = mirrored;
}

void NetLightsaber::Draw(GameGraphic* graphic)
{
    if (!active || sprite == nullptr || graphic == nullptr)
        return;
    graphic->PushColor();
    // Advanced per draw and scaled by the frame factor: a factor of 1 adds 0.4, a factor of 2 adds
    // 0.8.
    flickerClock += 0.4f * NetFeedback::FrameFactor();
    // The same flicker as the world's blade, so that both sides shimmer alike.
    DrawWithTrail(graphic, GameColor(1.0f, 1.0f, 1.0f, alpha * RDItemLightsaber::FlickerAt(flickerClock)), swinging,
                  GameColor(1.0f, 1.0f, 1.0f, 0.5f));
    PlaceSprite(handle.get(), size, position, angle);
    if (handle != nullptr) {
        // Resets the colour so that the handle is drawn steady, without the blade's flicker, and
        // on top of the blade.
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha));
        handle->Draw(graphic);
    }
    graphic->PopColor();
}
