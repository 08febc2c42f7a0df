/*
 * Draws the laser on a joiner from a short record and works out the beam's direction locally,
 * because no angle is sent. Take compares the new record with the stored state: a newly set cast
 * flag fires the beam along the jump in position, and a higher struck count sounds a hit. Draw
 * then paints the beam's sprites and places the glow at the replica's position.
 */
#include "net/objects/magic/NetLazer.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/SoundTextEnum.h"
#include "fighters/skills/MagicEffects.h"
#include "items/magic/LazerBeam.h"
#include "items/magic/RDItemLazer.h"

#include <algorithm>
#include <cmath>

namespace {

NetRecordLayout<NetMagicItem::Record> const& LazerLayout()
{
    using Record = NetMagicItem::Record;
    using Field = NetMagicItem::Field;
    // No duration or remaining time is sent, so a joiner's replica keeps their start values and
    // Draw fades by alpha alone.
    static constexpr Field kRows[] = {
        NetMagicItem::kX,
        NetMagicItem::kY,
        NetMagicItem::kAlpha,
        NetMagicItem::kFired,
        NetMagicItem::kStruck,
    };
    static constexpr NetRecordLayout<Record> kLayout(kRows);
    return kLayout;
}

}  // namespace

NetLazer::NetLazer() : NetMagicItem(ITEM_LAZER, LazerLayout()) {}

NetLazer::~NetLazer() = default;

void NetLazer::Mirror(RDItem* item)
{
    auto* lazer = dynamic_cast<RDItemLazer*>(item);
    if (lazer == nullptr)
        return;
    position = BodyPosition(lazer->body, position);
    alpha = lazer->opacity;
    fired = lazer->cast;
    struckCount = static_cast<int32_t>(lazer->hitList.size());
}

void NetLazer::Store(Record& r) const
{
    StoreShared(r);
    r.struck = struckCount;
}

void NetLazer::Take(Record const& r)
{
    // Must be read before TakeShared overwrites the position; the direction and the place of the
    // cast sound both come from it.
    b2Vec2 const before = position;
    TakeShared(r);
    if (!active) {
        active = true;
        beam = std::make_unique<LazerBeam>();
    }
    if (r.fired == 1 && !fired) {
        fired = true;
        // The two-argument arctangent keeps the quadrant: a jump of (-100, 100) gives 135 degrees,
        // in radians, where a plain quotient would give -45.
        b2Vec2 const jump = position - before;
        beam->Fire(kBeamLength, position, std::atan2(jump.y, jump.x));
        Say("throw_laser", SOUND_TEXT_LASER, before);
    }
    // Several fighters struck within one snapshot sound as one.
    auto const struck = r.struck;
    if (struck > struckCount)
        Say("lightsaber_hit", -1, position);
    struckCount = struck;
}

void NetLazer::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr || beam == nullptr)
        return;
    graphic->PushColor();
    // Once fired the beam is drawn at half opacity: alpha 0.8 gives 0.4.
    graphic->SetColor(GameColor(1.0f, 0.5f, 1.0f, fired ? 0.5f * alpha : alpha));
    if (beam->beamSprite != nullptr)
        beam->beamSprite->Draw(graphic);
    if (beam->tailSprite != nullptr)
        beam->tailSprite->Draw(graphic);
    if (beam->glow != nullptr) {
        float const side = 4.0f + MagicEffects::Random01();
        beam->glow->position = position;
        beam->glow->size.Set(side, side);
        beam->glow->Draw(graphic);
    }
    graphic->PopColor();
}
