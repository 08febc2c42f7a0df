#pragma once

#include "items/guns/RDItemBulletBase.h"
#include "net/objects/NetItem.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>

class GameSprite;

// The replica of a bullet in flight: its record is x, y, angle, flash x, flash y, alpha,
// life, all floats. On a joiner it lives from the first snapshot that carries the host's
// bullet to the first that does not; it draws the bullet with its motion streak and the
// muzzle flash where its first record put it, for the flash's full 15 frame units however
// late the replica was made. It makes no sound: the shot was heard from the gun. Size,
// pictures and the number of copies drawn come from the bullet table of the world bullets.
class NetGunBullet : public NetItem {
public:
    struct Record : Pose {
        float flashX, flashY, life;
    };
    // x, y, angle, flash x, flash y, alpha, life: all but the alpha coordinates.
    static NetRecordLayout<Record> const& Layout();
    static constexpr float kFlashTime = 15.0f;  // frame units

    NetGunBullet() : NetGunBullet(ITEM_GUN_BULLET) {}
    // Frees both sprites.
    ~NetGunBullet() override;

    bool IsStabItem() override;

    // Host: the world bullet's state when it is still present, else the stored values.
    std::string GetNetData() override;
    // Joiner: a malformed record (see NetGun) is dropped whole.
    void ApplyNetData(NetData const& record) override;
    // Joiner: position, alpha and life move the fraction of the way; the angle and the flash
    // stay as the records left them.
    void SyncDisplay(NetData const& record, float fraction) override;
    void Draw(GameGraphic* graphic) override;
    // Makes the bullet and flash sprites; the flash is placed here once and for all.
    void ActiveItem();

    BulletKind const& bullet;
    std::unique_ptr<GameSprite> sprite;
    std::unique_ptr<GameSprite> flashSprite;
    float flashClock = kFlashTime;      // frame units of flash left
    bool active = false;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;  // direction of flight, radians
    b2Vec2 flashPosition{0.0f, 0.0f};
    float alpha = 1.0f;
    float life = 1.0f;  // frame units

protected:
    explicit NetGunBullet(RDItemTypeEnum type);

};

class NetModernGunBullet : public NetGunBullet {
public:
    NetModernGunBullet() : NetGunBullet(ITEM_MODERN_GUN_BULLET) {}
};

class NetSniperBullet : public NetGunBullet {
public:
    NetSniperBullet() : NetGunBullet(ITEM_SNIPER_BULLET) {}
    // The replica's own position: the sniper's bullet is the one item whose place is asked.
    b2Vec2 GetPosition() override;
};
