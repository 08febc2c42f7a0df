#include "net/objects/melee/NetMeleeItem.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "fighters/SoundText.h"
#include "fighters/body/AttackEffect.h"
#include "items/melee/RDItemLightsaber.h"
#include "items/melee/RDItemMelee.h"
#include "net/NetNumber.h"
#include "net/objects/NetRecordFields.h"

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
    float const c = weapon.drawnInColour ? 1.0f : 0.0f;
    return GameColor(c, c, c, alpha);
}

}  // namespace

NetMeleeDef const* NetMeleeDef::Of(RDItemTypeEnum type)
{
    for (NetMeleeDef const& row : kMeleeReplicas) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

NetMeleeItem::NetMeleeItem(RDItemTypeEnum type)
    : NetItem(type), weapon(MeleeWeaponDef::Of(type)), replica(*NetMeleeDef::Of(type))
{
}

NetMeleeItem::~NetMeleeItem()
{
    delete trail;
    delete sprite;
}

bool NetMeleeItem::IsStabItem()
{
    return weapon.stab;
}

std::string NetMeleeItem::GetNetData()
{
    if (auto* held = dynamic_cast<RDItemMelee*>(sourceItem)) {
        if (held->body != nullptr) {
            position = held->body->GetPosition();
            angle = held->body->GetAngle();
        }
        size.Set(held->length, held->width);
        flip = held->sprite != nullptr ? held->sprite->flip : 0;
        alpha = held->opacity;
        swinging = held->trailOn;
        struckCount = static_cast<int32_t>(held->hitList.size());
    }
    std::string text;
    for (float value : {position.x, position.y, angle, size.x, size.y}) {
        NetNumber::AppendFloat(text, value);
        text += ',';
    }
    NetNumber::AppendInt(text, flip);
    text += ',';
    NetNumber::AppendFloat(text, alpha);
    text += swinging ? ",1," : ",0,";
    NetNumber::AppendInt(text, struckCount);
    return PackRecord(text);
}

bool NetMeleeItem::Parse(NetData const& record, Fields& f) const
{
    if (!IsOwnRecord(record) || record.text == nullptr)
        return false;
    NetRecordFields const fields(record.text, ',');
    return fields.Count() == kFields && fields.Coordinate(0, f.x) && fields.Coordinate(1, f.y) &&
           fields.Coordinate(2, f.angle) && fields.Coordinate(3, f.width) && fields.Coordinate(4, f.height) &&
           fields.Int(5, f.flip) && f.flip >= FLIP_NONE && f.flip <= FLIP_BOTH && fields.Float(6, f.alpha) &&
           fields.Int(7, f.swinging) && fields.Int(8, f.struck);
}

void NetMeleeItem::Say(char const* sound, int word)
{
    if (sound != nullptr && soundManager != nullptr)
        soundManager->PlaySound(sound, 1.0f, false);
    if (word >= 0 && soundText != nullptr)
        soundText->AddSoundText(static_cast<SoundTextEnum>(word), position);
}

void NetMeleeItem::ApplyNetData(NetData const& record)
{
    Fields f{};
    if (!Parse(record, f))
        return;
    objectId = record.ints[0];
    position.Set(f.x, f.y);
    angle = f.angle;
    size.Set(f.width, f.height);
    flip = f.flip;
    alpha = std::clamp(f.alpha, 0.0f, 1.0f);
    if (!active)
        ActiveItem();
    if (!replica.flipOnce)
        TakeFlip(static_cast<FlipEnum>(flip));

    bool const nowSwinging = f.swinging == 1;
    if (nowSwinging && !swinging)
        Say(weapon.swingSound, weapon.swingWord);
    swinging = nowSwinging;
    // A count that drops is a new swing, which is heard by its start.
    if (f.struck > struckCount)
        Say(weapon.hitSound, replica.hitWord);
    struckCount = f.struck;
}

void NetMeleeItem::SyncDisplay(NetData const& record, float fraction)
{
    Fields f{};
    if (!std::isfinite(fraction) || !Parse(record, f))
        return;
    EaseToward(position, alpha, angle, b2Vec2(f.x, f.y), f.alpha, f.angle, fraction);
}

void NetMeleeItem::ActiveItem()
{
    active = true;
    MakeSprites();
}

GameSprite* NetMeleeItem::MakeSprite(char const* image)
{
    if (GAME_CONTEXT == nullptr || GAME_CONTEXT->imageManager == nullptr)
        return nullptr;
    std::string const name = std::string("game_images/rdworld/") + image;
    return new GameSprite(GAME_CONTEXT->imageManager->FindImage(name.c_str()));
}

void NetMeleeItem::MakeSprites()
{
    sprite = MakeSprite(weapon.image);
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
    graphic->SetColor(Ink(weapon, alpha));
    sprite->size = size;
    sprite->position = position;
    sprite->angle = angle;
    sprite->Draw(graphic);
    if (swinging) {
        if (trail == nullptr)
            trail = new AttackEffect();
        trail->Add(sprite, Ink(weapon, 0.5f));
    }
    // Also after the swing, so that its last after-images fade out.
    if (trail != nullptr)
        trail->Draw(graphic);
    graphic->PopColor();
}

NetLightsaber::~NetLightsaber()
{
    delete handle;
}

void NetLightsaber::MakeSprites()
{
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
    sprite->size = size;
    sprite->position = position;
    sprite->angle = angle;
    if (handle != nullptr) {
        handle->size = size;
        handle->position = position;
        handle->angle = angle;
    }
    float const frameFactor = GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
    flickerClock += 0.4f * frameFactor;
    // The same flicker as the world's blade, so that both sides shimmer alike.
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha * RDItemLightsaber::FlickerAt(flickerClock)));
    sprite->Draw(graphic);
    if (swinging) {
        if (trail == nullptr)
            trail = new AttackEffect();
        trail->Add(sprite, GameColor(1.0f, 1.0f, 1.0f, 0.5f));
    }
    if (trail != nullptr)
        trail->Draw(graphic);
    if (handle != nullptr) {
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha));
        handle->Draw(graphic);
    }
    graphic->PopColor();
}
