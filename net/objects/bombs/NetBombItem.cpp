/*
 * Carries one bomb from the host's world to the joiners' screens. GetNetData copies the world bomb
 * into the stored fields and writes them as a record. ApplyNetData reads such a record back, makes
 * the sprites on the first good one and turns a newly set thrown or exploded flag into sound and
 * burst. Between records SyncDisplay eases the pose, while Update and Draw run the burst by the
 * joiner's own frames. Writer and readers share Layout, so its row order is the format of the
 * text.
 */
#include "net/objects/bombs/NetBombItem.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/SoundTextEnum.h"
#include "items/RDExploreEffect.h"
#include "items/bombs/FrozenEffect.h"
#include "net/objects/NetFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

NetBombItem::NetBombItem(RDItemTypeEnum type) : NetItem(type), bomb(BombKind::Of(type)) {}

NetBombItem::~NetBombItem() = default;

std::string NetBombItem::GetNetData()
{
    // Without a world bomb the cast gives null and the fields keep their last values, so a full
    // record still goes out.
    if (auto* world = dynamic_cast<RDItemBombBase*>(sourceItem)) {
        TakeBodyPose(world->body, position, angle);
        size = world->drawSize.x;
        alpha = world->opacity;
        thrown = world->thrown;
        exploded = world->burst;
    }
    Record f{};
    f.x = position.x;
    f.y = position.y;
    f.angle = angle;
    f.size = size;
    f.alpha = alpha;
    f.thrown = thrown ? 1 : 0;
    f.exploded = exploded ? 1 : 0;
    return WriteRecord(Layout(), f);
}

NetRecordLayout<NetBombItem::Record> const& NetBombItem::Layout()
{
    using F = NetField<Record>;
    static constexpr F kRows[] = {
        F::Coordinate("x", &Record::x),
        F::Coordinate("y", &Record::y),
        F::Coordinate("angle", &Record::angle),
        F::Coordinate("size", &Record::size, 0.0),
        F::Real("alpha", &Record::alpha),
        F::Flag("thrown", &Record::thrown),
        F::Flag("exploded", &Record::exploded),
    };
    static constexpr NetRecordLayout<Record> kLayout(kRows);
    return kLayout;
}

void NetBombItem::ApplyNetData(NetData const& record)
{
    Record f{};
    // The values land in a local record first, so a refused one leaves the bomb as it was.
    if (!ReadRecord(record, Layout(), f))
        return;
    TakePose(record, f, position, angle, alpha);
    size = f.size;
    // Must follow the size, from which ActiveItem makes the sprite.
    if (!active)
        ActiveItem();
    // The stored flag is set once and not taken back, so later records that repeat the 1 make no
    // second sound.
    if (f.thrown == 1 && !thrown) {
        thrown = true;
        Say(nullptr, SOUND_TEXT_THROW, position);
    }
    if (f.exploded == 1 && !exploded) {
        exploded = true;
        Burst();
    }
}

void NetBombItem::Burst()
{
    // A bomb of neither kind gets no particle object here; its burst is the ring, the sound and
    // the shake.
    if (bomb.burst == BombKind::BURST_CONTACT) {
        explosion = std::make_unique<RDExploreEffect>();
        explosion->active = true;
        explosion->centre = position;
        explosion->InitParticles(1.0f);
    } else if (bomb.burst == BombKind::BURST_FREEZE) {
        frost = std::make_unique<FrozenEffect>();
        frost->active = true;
        frost->centre = position;
        frost->InitParticles();
    }
    Say(bomb.burstSound, SOUND_TEXT_BURST, position);
    if (bomb.shake > 0.0f)
        NetFeedback::Shake(bomb.shake);
}

void NetBombItem::SyncDisplay(NetData const& record, float fraction)
{
    Record f{};
    if (std::isfinite(fraction) && ReadRecord(record, Layout(), f))
        EaseToward(position, alpha, angle, f, fraction);
}

void NetBombItem::ActiveItem()
{
    active = true;
    sprite = WorldSprite(bomb.image, b2Vec2(size, size));
    if (bomb.burst != BombKind::BURST_CONTACT && ring == nullptr)
        ring = WorldSprite("smack");
}

void NetBombItem::Update()
{
    if (!active)
        return;
    if (explosion != nullptr)
        explosion->Update();
    if (frost != nullptr)
        frost->Update();
    // The clock is cut off at 0: with 0.01 left and a step of 0.03 it ends at 0, not at -0.02.
    if (exploded && bomb.burst != BombKind::BURST_CONTACT && ringClock > 0.0f) {
        ringClock = std::max(ringClock - NetFeedback::FrameFactor() * (WORLD_SPEED_RATIO * bomb.timerA + bomb.timerB), 0.0f);
    }
}

void NetBombItem::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr)
        return;
    graphic->PushColor();
    if (explosion != nullptr)
        explosion->Draw(graphic);
    if (exploded && ring != nullptr) {
        // Its angle stays 0: nothing turns the ring.
        NetFeedback::DrawBurstRing(graphic, ring.get(), bomb.ringColour, ringClock, kRingSize, position);
    }
    if (frost != nullptr)
        frost->Draw(graphic);
    if (alpha > 0.0f && sprite != nullptr) {
        graphic->SetColor(GameColor(bomb.colour.r, bomb.colour.g, bomb.colour.b, alpha));
        // Sized anew at each draw, since records may change the size after ActiveItem made the
        // sprite.
        PlaceSprite(sprite.get(), b2Vec2(size, size), position, angle);
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}
