#pragma once

#include "items/guns/RDItemGunBase.h"
#include "net/objects/NetHeldItem.h"

#include <box2d/box2d.h>

#include <string>

// The replica of a gun lying, held or raised to shoot: its record is x, y, angle, width,
// height, flip, alpha, aiming (0 or 1), shots left. On a joiner it sounds each shot the host
// fired (a fall of the shots left) once, and draws the gun in black with its after-image trail
// while raised. The picture, the shot sound and the shake come from the row of the gun table
// the world guns use, so both sides look and sound alike.
class NetGun : public NetHeldItem {
public:
    struct Record : Head {
        int32_t aiming, shots;
    };
    // The head, then aiming (0 or 1) and the shots left (any whole number: a fall of them is
    // read in 64 bits).
    static NetRecordLayout<Record> const& Layout();
    // A fall of the shots left at least this large is no shot (a new gun came with the id).
    static constexpr int32_t kShotWindow = 10;

    NetGun() : NetGun(ITEM_GUN) {}

    bool IsStabItem() override;

    // Host: the world gun's state when it is still present, else the stored values.
    std::string GetNetData() override;
    // Joiner: a record of another kind or type, with a field missing or extra, a number no
    // float holds, a flip no picture has, a flag not 0 or 1, is dropped whole.
    void ApplyNetData(NetData const& record) override;
    void Draw(GameGraphic* graphic) override;
    // Makes the gun's sprite at the stored size.
    void ActiveItem();

    GunKind const& gun;
    bool aiming = false;
    int32_t shotsLeft = 0;

protected:
    // Only the members are built: each names a kind of the gun table.
    explicit NetGun(RDItemTypeEnum type);
    bool ReadHead(NetData const& record, Head& head) const override;

private:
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
