#pragma once

#include "items/guns/RDItemGunBase.h"
#include "net/objects/NetItem.h"

#include <box2d/box2d.h>

#include <string>

class AttackEffect;
class GameSprite;

// The replica of a gun lying, held or raised to shoot: its record is x, y, angle, width,
// height, flip, alpha, aiming (0 or 1), shots left. On a joiner it sounds each shot the host
// fired (a fall of the shots left) once, and draws the gun in black with its after-image trail
// while raised. The picture, the shot sound and the shake come from the row of the gun table
// the world guns use, so both sides look and sound alike.
class NetGun : public NetItem {
public:
    static constexpr size_t kFields = 9;
    // A fall of the shots left at least this large is no shot (a new gun came with the id).
    static constexpr int32_t kShotWindow = 10;

    NetGun() : NetGun(ITEM_GUN) {}
    // Frees the sprite and the trail.
    ~NetGun() override;

    bool IsStabItem() override;

    // Host: the world gun's state when it is still present, else the stored values.
    std::string GetNetData() override;
    // Joiner: a record of another kind or type, with a field missing or extra, a number no
    // float holds, a flip no picture has, a flag not 0 or 1, is dropped whole.
    void ApplyNetData(NetData const& record) override;
    // Joiner: position and alpha move the fraction of the way, the angle the short way; the
    // rest waits for the record itself.
    void SyncDisplay(NetData const& record, float fraction) override;
    void Draw(GameGraphic* graphic) override;
    // Makes the gun's sprite at the stored size.
    void ActiveItem();

    GunKind const& gun;
    GameSprite* sprite = nullptr;  // owned
    bool active = false;
    AttackEffect* trail = nullptr;  // owned; made by the first draw while aiming
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 size{1.0f, 1.0f};
    int32_t flip = 0;
    float alpha = 1.0f;
    bool aiming = false;
    int32_t shotsLeft = 0;

protected:
    // Only the members are built: each names a kind of the gun table.
    explicit NetGun(RDItemTypeEnum type);

private:
    struct Fields {
        float x, y, angle, width, height, alpha;
        int32_t flip, aiming, shots;
    };
    bool Parse(NetData const& record, Fields& fields) const;
    // The shot sound and, for a gun that has one, the view shake.
    void Shot();
};

class NetModernGun : public NetGun {
public:
    NetModernGun() : NetGun(ITEM_MODERN_GUN) {}
};

class NetSniper : public NetGun {
public:
    NetSniper() : NetGun(ITEM_SNIPER) {}
};
