/*
 * Carries a bullet in flight from host to joiner as a record of seven values. On the host
 * GetNetData refreshes the stored fields from the world bullet and writes them out. On the joiner
 * ApplyNetData fills the same fields and makes the sprites the first time, SyncDisplay eases some
 * of them toward a record, and Draw paints from them. Writing and reading go through one layout,
 * so both sides agree on the order of the values.
 */
#include "net/objects/guns/NetGunBullet.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "net/objects/NetFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The sprite's natural size scaled to `width`; the width alone for a picture without size.
b2Vec2 ProportionalSize(GameSprite const* sprite, float width)
{
    if (sprite == nullptr || sprite->naturalSize.x <= 0.0f)
        return b2Vec2(width, width);
    // The height keeps the picture's proportions: a 40 by 10 picture at width 8 becomes 8 by 2.
    return b2Vec2(width, width * sprite->naturalSize.y / sprite->naturalSize.x);
}

}  // namespace

NetGunBullet::NetGunBullet(RDItemTypeEnum type) : NetItem(type), bullet(BulletKind::Of(type))
{
    // Only the gun is heard: the bullet neither sounds nor shows a word.
    soundManager = nullptr;
    soundText = nullptr;
}

NetGunBullet::~NetGunBullet() = default;

bool NetGunBullet::IsStabItem()
{
    return true;
}

b2Vec2 NetSniperBullet::GetPosition()
{
    return position;
}

std::string NetGunBullet::GetNetData()
{
    if (auto* flying = dynamic_cast<RDItemBulletBase*>(sourceItem)) {
        TakeBodyPose(flying->body, position, angle);
        if (flying->flashSprite != nullptr)
            flashPosition = flying->flashSprite->position;
        alpha = flying->opacity;
        life = flying->lifeLeft;
    }
    Record f{};
    f.x = position.x;
    f.y = position.y;
    f.angle = angle;
    f.flashX = flashPosition.x;
    f.flashY = flashPosition.y;
    f.alpha = alpha;
    f.life = life;
    return WriteRecord(Layout(), f);
}

NetRecordLayout<NetGunBullet::Record> const& NetGunBullet::Layout()
{
    using F = NetField<Record>;
    static constexpr F kRows[] = {
        F::Coordinate("x", &Record::x),
        F::Coordinate("y", &Record::y),
        F::Coordinate("angle", &Record::angle),
        F::Coordinate("flash x", &Record::flashX),
        F::Coordinate("flash y", &Record::flashY),
        F::Real("alpha", &Record::alpha),
        F::Coordinate("life", &Record::life),
    };
    static constexpr NetRecordLayout<Record> kLayout(kRows);
    return kLayout;
}

void NetGunBullet::ApplyNetData(NetData const& record)
{
    Record f{};
    if (!ReadRecord(record, Layout(), f))
        return;
    TakePose(record, f, position, angle, alpha);
    flashPosition.Set(f.flashX, f.flashY);
    life = f.life;
    // The pose and the flash position must be stored before this, since ActiveItem copies the
    // flash position and the angle into the flash sprite and does so only once.
    if (!active)
        ActiveItem();
}

void NetGunBullet::SyncDisplay(NetData const& record, float fraction)
{
    Record f{};
    // The finite test has to come before the clamp, which would let a NaN through into position,
    // alpha and life.
    if (!std::isfinite(fraction) || !ReadRecord(record, Layout(), f))
        return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // Each call starts from the place already reached: from x 10 toward 20, a fraction of 0.25
    // gives 12.5, and the same call again gives 14.375.
    position += fraction * (b2Vec2(f.x, f.y) - position);
    alpha += (std::clamp(f.alpha, 0.0f, 1.0f) - alpha) * fraction;
    life += (f.life - life) * fraction;
}

void NetGunBullet::ActiveItem()
{
    // The sprites are made once: a second call would lose the first ones.
    if (active)
        return;
    active = true;
    sprite = WorldSprite(bullet.image);
    if (sprite != nullptr)
        sprite->size = bullet.size.y > 0.0f ? bullet.size : ProportionalSize(sprite.get(), bullet.size.x);
    flashSprite = WorldSprite("gun_fire");
    if (flashSprite != nullptr) {
        flashSprite->size = ProportionalSize(flashSprite.get(), bullet.flashWidth);
        // Where the shot left the barrel: the flash stays there while the bullet flies on.
        flashSprite->position = flashPosition;
        flashSprite->angle = angle;
    }
}

void NetGunBullet::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr)
        return;
    float const frameFactor = NetFeedback::FrameFactor();
    graphic->PushColor();
    if (sprite != nullptr) {
        sprite->angle = angle;
        // The streak is drawn first so that the bullet covers it, and at half the bullet's
        // opacity: 0.4 against 0.8 at alpha 1.
        if (bullet.images > 1) {
            // The rear copy where the bullet was a frame ago: a short motion streak.
            b2Vec2 const step = (1.5f * WORLD_SPEED_RATIO * frameFactor) * b2Vec2(std::cos(angle), std::sin(angle));
            graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, 0.4f * alpha));
            sprite->position = position - step;
            sprite->Draw(graphic);
        }
        graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, 0.8f * alpha));
        sprite->position = position;
        sprite->Draw(graphic);
    }
    if (flashClock > 0.0f) {
        // At a world speed ratio of 1 the clock falls by the frame factor; at 0 it still falls by
        // 0.7 of it, so slow motion stretches the flash but cannot hold it.
        flashClock -= frameFactor * (WORLD_SPEED_RATIO * 0.3f + 0.7f);
        // Full strength until 10 units are left, then a straight fade: 15 gives 1, 5 gives 0.5.
        float const fade = std::clamp(flashClock / 10.0f, 0.0f, 1.0f);
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha * fade));
        if (flashSprite != nullptr)
            flashSprite->Draw(graphic);
    }
    graphic->PopColor();
}
