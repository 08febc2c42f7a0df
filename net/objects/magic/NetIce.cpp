/*
 * Replays the ice shot on a joiner in three steps: an idle aura, a stream added at the cast and
 * frost added at the freeze. Mirror and Store bring the world item into a record on the host; Take
 * reads it and starts each step when the record shows a flag the replica has not yet stored.
 * Update and Draw then animate whatever exists, with the aura's look and motion chosen by the cast
 * flag.
 */
#include "net/objects/magic/NetIce.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/skills/MagicEffects.h"
#include "items/magic/IceFireAura.h"
#include "items/magic/IceFrozenEffect.h"
#include "items/magic/IceItemAura.h"
#include "items/magic/RDItemIce.h"

#include <algorithm>
#include <cmath>

namespace {

NetRecordLayout<NetMagicItem::Record> const& IceLayout()
{
    using Record = NetMagicItem::Record;
    using Field = NetMagicItem::Field;
    // The freeze travels in the burst field under a row name of its own; Record has no separate
    // member for it.
    static constexpr Field kRows[] = {
        NetMagicItem::kX,
        NetMagicItem::kY,
        NetMagicItem::kAngle,
        NetMagicItem::kAlpha,
        NetMagicItem::kDuration,
        NetMagicItem::kRemaining,
        NetMagicItem::kFired,
        Field::Flag("frozen", &Record::burst),
    };
    static constexpr NetRecordLayout<Record> kLayout(kRows);
    return kLayout;
}

}  // namespace

NetIce::NetIce() : NetMagicItem(ITEM_ICE, IceLayout()) {}

NetIce::~NetIce() = default;

void NetIce::Mirror(RDItem* item)
{
    auto* ice = dynamic_cast<RDItemIce*>(item);
    if (ice == nullptr)
        return;
    TakeBodyPose(ice->body, position, angle);
    alpha = ice->opacity;
    duration = ice->flightTime;
    remaining = ice->flightLeft;
    fired = ice->cast;
    frozen = ice->burst;
}

void NetIce::Store(Record& r) const
{
    StoreShared(r);
    r.angle = angle;
    r.burst = frozen ? 1 : 0;
}

void NetIce::Take(Record const& r)
{
    TakeShared(r);
    angle = r.angle;
    if (!active) {
        active = true;
        aura = std::make_unique<IceItemAura>();
    }
    if (r.fired == 1 && !fired) {
        fired = true;
        // The idle aura is kept and changed for the flight rather than replaced, and the stream is
        // added beside it.
        aura->flameSize = 4.0f;
        aura->fired = true;
        stream = std::make_unique<IceFireAura>(8.0f, 4.0f, position, Heading(angle));
        Say("ice_shot", -1, position);
    }
    if (r.burst == 1 && !frozen) {
        frozen = true;
        frost = std::make_unique<IceFrozenEffect>();
        frost->active = true;
        frost->centre = position;
        frost->InitParticles();
        Say("frozen", -1, position);
    }
}

void NetIce::Update()
{
    if (!active)
        return;
    if (fired) {
        aura->UpdateAura(position);
        aura->centre = position;
    }
    if (frost != nullptr)
        frost->Update();
}

void NetIce::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr)
        return;
    graphic->PushColor();
    // Only the idle aura is moved here: Update already does it for a fired one, and without this
    // test both places would run UpdateAura.
    if (!fired) {
        aura->UpdateAura(position);
        aura->centre = position;
    }
    // The frost is drawn before the ice colour is set below, so that tint does not apply to it.
    if (frost != nullptr)
        frost->Draw(graphic);
    if (fired) {
        float const a = LifeShare();
        if (stream != nullptr) {
            MagicEffects::FollowStream(stream->particles, stream->lastPosition, position);
            // The puffs get half the aura's opacity: at a life share of 0.6 they are drawn at 0.3.
            graphic->SetColor(GameColor(0.5f, 1.0f, 1.0f, a / 2.0f));
            MagicEffects::DrawPuffs(graphic, stream->sprite.get(), stream->particles);
        }
        graphic->SetColor(GameColor(0.5f, 1.0f, 1.0f, a));
    } else {
        graphic->SetColor(GameColor(0.5f, 1.0f, 1.0f, alpha));
    }
    aura->Draw(graphic);
    graphic->PopColor();
}
