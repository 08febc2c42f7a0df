#include "net/objects/guns/NetGun.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "net/objects/NetFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

NetGun::NetGun(RDItemTypeEnum type) : NetHeldItem(type), gun(GunKind::Of(type)) {}

bool NetGun::IsStabItem()
{
    return true;
}

std::string NetGun::GetNetData()
{
    if (auto* held = dynamic_cast<RDItemGunBase*>(sourceItem)) {
        TakeWorld(*held, held->drawSize);
        aiming = held->trailOn;
        shotsLeft = held->usesLeft;
    }
    Record f{};
    StoreHead(f);
    f.aiming = aiming ? 1 : 0;
    f.shots = shotsLeft;
    return WriteRecord(Layout(), f);
}

NetRecordLayout<NetGun::Record> const& NetGun::Layout()
{
    using F = NetField<Record>;
    static constexpr F kOwn[] = {
        F::Flag("aiming", &Record::aiming),
        F::Whole("shots", &Record::shots),
    };
    static constexpr auto kRows = JoinRows(kHeadRows<Record>, kOwn);
    static constexpr NetRecordLayout<Record> kLayout(kRows);
    return kLayout;
}

bool NetGun::ReadHead(NetData const& record, Head& head) const
{
    Record f{};
    if (!ReadRecord(record, Layout(), f))
        return false;
    head = f;
    return true;
}

void NetGun::Shot()
{
    Say(gun.shotSound, -1, position);
    if (gun.shake > 0.0f)
        NetFeedback::Shake(gun.shake);
}

void NetGun::ApplyNetData(NetData const& record)
{
    Record f{};
    if (!ReadRecord(record, Layout(), f))
        return;
    TakeHead(record, f);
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

void NetGun::ActiveItem()
{
    // The sprites are made once: a second call would lose the first ones.
    if (active)
        return;
    active = true;
    sprite = WorldSprite(gun.image, size);
    if (sprite != nullptr)
        sprite->flip = static_cast<FlipEnum>(flip);
}

void NetGun::Draw(GameGraphic* graphic)
{
    if (!active || sprite == nullptr || graphic == nullptr)
        return;
    graphic->PushColor();
    DrawWithTrail(graphic, GameColor(0.0f, 0.0f, 0.0f, alpha), aiming, GameColor(0.0f, 0.0f, 0.0f, 0.5f));
    graphic->PopColor();
}
