/*
 * Mirrors the lightning, which has two ends: the point it is cast from and a target. While idle an
 * aura sits at the first point; at the cast Take drops it and makes a bolt between the two. Update
 * moves whichever of them exists to the current position and runs its countdown, and Draw chooses
 * between them by the cast flag.
 */
#include "net/objects/magic/NetLightning.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/body/SoundTextEnum.h"
#include "items/magic/LightningFireAura.h"
#include "items/magic/LightningItemAura.h"
#include "items/magic/RDItemLightning.h"

#include <algorithm>
#include <cmath>

namespace {

NetRecordLayout<NetMagicItem::Record> const& LightningLayout()
{
    using Record = NetMagicItem::Record;
    using Field = NetMagicItem::Field;
    static constexpr Field kRows[] = {
        NetMagicItem::kX,
        NetMagicItem::kY,
        NetMagicItem::kAlpha,
        NetMagicItem::kDuration,
        NetMagicItem::kRemaining,
        NetMagicItem::kFired,
        Field::Coordinate("target x", &Record::targetX),
        Field::Coordinate("target y", &Record::targetY),
    };
    static constexpr NetRecordLayout<Record> kLayout(kRows);
    return kLayout;
}

}  // namespace

NetLightning::NetLightning() : NetMagicItem(ITEM_LIGHTNING, LightningLayout()) {}

NetLightning::~NetLightning() = default;

void NetLightning::Mirror(RDItem* item)
{
    auto* lightning = dynamic_cast<RDItemLightning*>(item);
    if (lightning == nullptr)
        return;
    // The point it is cast from: the hand while held, where it lies otherwise.
    position = lightning->handPosition;
    alpha = lightning->opacity;
    duration = lightning->flightTime;
    remaining = lightning->flightLeft;
    fired = lightning->cast;
    target = lightning->target;
}

void NetLightning::Store(Record& r) const
{
    StoreShared(r);
    r.targetX = target.x;
    r.targetY = target.y;
}

void NetLightning::Take(Record const& r)
{
    TakeShared(r);
    target.Set(r.targetX, r.targetY);
    if (!active) {
        active = true;
        aura = std::make_unique<LightningItemAura>(position);
    }
    if (r.fired == 1 && !fired) {
        fired = true;
        aura.reset();
        // The bolt needs the target stored above. The cast is heard at the target, not at the
        // point it is cast from.
        bolt = std::make_unique<LightningFireAura>(position, target);
        Say("throw_lightning", SOUND_TEXT_LIGHTNING, target);
    }
}

void NetLightning::Update()
{
    if (!active)
        return;
    if (aura != nullptr) {
        aura->centre = position;
        aura->Countdown();
    }
    if (bolt != nullptr) {
        // Only the near end is moved here; the target was handed over when the bolt was made.
        bolt->from = position;
        bolt->Countdown();
    }
}

void NetLightning::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr)
        return;
    graphic->PushColor();
    if (fired) {
        if (bolt != nullptr) {
            // The opacity runs from 1 at full time to 0.1 with none left: 30 of 60 units give
            // 0.55. Remaining time can be below 0, and the maximum holds the opacity at 0 once it
            // is more than a ninth of the duration below.
            graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, std::max(0.0f, 0.9f * remaining / duration + 0.1f)));
            bolt->Draw(graphic);
        }
    } else if (aura != nullptr) {
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.8f * alpha));
        aura->Draw(graphic);
    }
    graphic->PopColor();
}
