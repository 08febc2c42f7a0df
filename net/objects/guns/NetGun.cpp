#include "net/objects/guns/NetGun.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/RDClothes.h"
#include "net/NetNumber.h"
#include "net/objects/NetRecordFields.h"

#include <algorithm>
#include <cmath>
#include <string>

NetGun::NetGun(RDItemTypeEnum type) : NetItem(type), gun(GunKind::Of(type)) {}

NetGun::~NetGun()
{
    delete trail;
    delete sprite;
}

bool NetGun::IsStabItem()
{
    return true;
}

std::string NetGun::GetNetData()
{
    if (auto* held = dynamic_cast<RDItemGunBase*>(sourceItem)) {
        if (held->body != nullptr) {
            position = held->body->GetPosition();
            angle = held->body->GetAngle();
        }
        size = held->drawSize;
        flip = held->sprite != nullptr ? held->sprite->flip : 0;
        alpha = held->opacity;
        aiming = held->trailOn;
        shotsLeft = held->usesLeft;
    }
    std::string text;
    for (float value : {position.x, position.y, angle, size.x, size.y}) {
        NetNumber::AppendFloat(text, value);
        text += ',';
    }
    NetNumber::AppendInt(text, flip);
    text += ',';
    NetNumber::AppendFloat(text, alpha);
    text += aiming ? ",1," : ",0,";
    NetNumber::AppendInt(text, shotsLeft);
    return PackRecord(text);
}

bool NetGun::Parse(NetData const& record, Fields& f) const
{
    if (!IsOwnRecord(record) || record.text == nullptr)
        return false;
    NetRecordFields const fields(record.text, ',');
    return fields.Count() == kFields && fields.Coordinate(0, f.x) && fields.Coordinate(1, f.y) &&
           fields.Coordinate(2, f.angle) && fields.Coordinate(3, f.width) && fields.Coordinate(4, f.height) &&
           fields.Int(5, f.flip) &&
           f.flip >= FLIP_NONE && f.flip <= FLIP_BOTH && fields.Float(6, f.alpha) && fields.Int(7, f.aiming) &&
           (f.aiming == 0 || f.aiming == 1) && fields.Int(8, f.shots);
}

void NetGun::Shot()
{
    if (soundManager != nullptr)
        soundManager->PlaySound(gun.shotSound, 1.0f, false);
    if (gun.shake > 0.0f && GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr) {
        float strength = gun.shake;
        GAME_CONTEXT->notification->PostNotification(NOTIFICATION_IMPACT_SHAKING, &strength);
    }
}

void NetGun::ApplyNetData(NetData const& record)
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
    aiming = f.aiming == 1;
    if (!active)
        ActiveItem();
    if (sprite != nullptr)
        sprite->flip = static_cast<FlipEnum>(flip);
    // One sound for a snapshot that covers several shots. The first record (nothing known
    // yet), a rise (a gun refilled) and a fall of a whole magazine are no shot. In 64 bits:
    // a peer's count near the int32 limits must not overflow the window.
    int64_t const before = shotsLeft;
    int64_t const now = f.shots;
    if (before != 0 && before - kShotWindow < now && now < before)
        Shot();
    shotsLeft = f.shots;
}

void NetGun::SyncDisplay(NetData const& record, float fraction)
{
    Fields f{};
    if (!std::isfinite(fraction) || !Parse(record, f))
        return;
    EaseToward(position, alpha, angle, b2Vec2(f.x, f.y), f.alpha, f.angle, fraction);
}

void NetGun::ActiveItem()
{
    active = true;
    sprite = RDClothes::MakeSprite((std::string("game_images/rdworld/") + gun.image).c_str());
    if (sprite != nullptr) {
        sprite->size = size;
        sprite->flip = static_cast<FlipEnum>(flip);
    }
}

void NetGun::Draw(GameGraphic* graphic)
{
    if (!active || sprite == nullptr || graphic == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, alpha));
    sprite->size = size;
    sprite->position = position;
    sprite->angle = angle;
    sprite->Draw(graphic);
    if (aiming) {
        if (trail == nullptr)
            trail = new AttackEffect();
        trail->Add(sprite, GameColor(0.0f, 0.0f, 0.0f, 0.5f));
    }
    // Also after the aim, so that its last after-images fade out.
    if (trail != nullptr)
        trail->Draw(graphic);
    graphic->PopColor();
}
