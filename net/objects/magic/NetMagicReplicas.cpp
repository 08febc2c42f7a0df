/*
 * Replicates six kinds of cast magic: Mirror copies the world item into plain fields, Store lays
 * those out as a row of floats, and Take rebuilds the state from such a row on the receiving side.
 * The first Take makes the replica active and creates its resting visual. Take then compares
 * incoming flags with the stored ones, so a cast or burst starts its effect and sound only once.
 * Update and Draw move and paint what Take built, so both do nothing until a record has arrived.
 * The index of a value in Store must equal the index Take reads.
 */
#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/SoundTextEnum.h"
#include "fighters/skills/MagicEffects.h"
#include "items/RDExploreEffect.h"
#include "items/magic/AirFireAura.h"
#include "items/magic/AirItemAura.h"
#include "items/magic/FireItemAura.h"
#include "items/magic/IceFireAura.h"
#include "items/magic/IceFrozenEffect.h"
#include "items/magic/IceItemAura.h"
#include "items/magic/KiBall.h"
#include "items/magic/LazerBeam.h"
#include "items/magic/LightningFireAura.h"
#include "items/magic/LightningItemAura.h"
#include "items/magic/RDItemAir.h"
#include "items/magic/RDItemFire.h"
#include "items/magic/RDItemIce.h"
#include "items/magic/RDItemKiBall.h"
#include "items/magic/RDItemLazer.h"
#include "items/magic/RDItemLightning.h"
#include "net/objects/magic/NetMagicItem.h"

#include <algorithm>
#include <cmath>

namespace {

// The position of the world item's body, or `kept` while it has none.
b2Vec2 BodyPosition(b2Body const* body, b2Vec2 const& kept)
{
    return body != nullptr ? body->GetPosition() : kept;
}

// Store writes flags as exactly 1 or 0, and any value other than zero reads back as set.
bool Flag(float value)
{
    return value != 0.0f;
}

// The unit vector along an angle in radians: 0 gives (1, 0), and a quarter turn gives about (0,
// 1).
b2Vec2 Heading(float angle)
{
    return b2Vec2(std::cos(angle), std::sin(angle));
}

}  // namespace

// ---- air blade ------------------------------------------------------------------------------

NetAir::NetAir() : NetMagicItem(ITEM_AIR, "pppppadrfn") {}

NetAir::~NetAir()
{
    // At most one of the two is set, since Take frees the aura when it builds the stream; deleting
    // a null pointer does nothing.
    delete stream;
    delete aura;
}

void NetAir::Mirror(RDItem* item)
{
    // A null item or one of another kind fails the cast and leaves the fields at their last
    // mirrored values, which Store can still write.
    auto* air = dynamic_cast<RDItemAir*>(item);
    if (air == nullptr)
        return;
    position = BodyPosition(air->body, position);
    // Without a body the last known angle stays, just as BodyPosition keeps the last position.
    if (air->body != nullptr)
        angle = air->body->GetAngle();
    bladeLength = air->bladeLength;
    bladeBreadth = air->bladeWidth;
    alpha = air->opacity;
    duration = air->flightTime;
    remaining = air->flightLeft;
    fired = air->cast;
    struckCount = static_cast<int32_t>(air->hitList.size());
}

void NetAir::Store(float* v) const
{
    // Ten values, so v must have room for ten floats. Take picks out indices 2 to 4, 8 and 9 by
    // number, so inserting a value here means renumbering there.
    float const values[] = {position.x, position.y, angle, bladeLength, bladeBreadth, alpha, duration, remaining,
                            fired ? 1.0f : 0.0f, static_cast<float>(struckCount)};
    std::copy(std::begin(values), std::end(values), v);
}

void NetAir::Take(float const* v)
{
    TakeShared(v);
    // Size and angle are read before the cast is handled, because the stream below is built from
    // them.
    angle = v[2];
    bladeLength = v[3];
    bladeBreadth = v[4];
    // Runs before the cast test, so a first record that already says "cast" passes through both
    // blocks and ends with a stream and no aura.
    if (!active) {
        active = true;
        aura = new AirItemAura();
    }
    // Only the change from not fired to fired counts. Later records still carry the flag, and
    // without the second test each would leak a stream and repeat the sound.
    if (Flag(v[8]) && !fired) {
        fired = true;
        delete aura;
        aura = nullptr;
        stream = new AirFireAura(bladeLength, bladeBreadth, position, Heading(angle));
        Say("throw_air", -1, position);
    }
    // Every rise is another fighter swept; a drop (a count from before the cast) says nothing.
    auto const struck = static_cast<int32_t>(v[9]);
    if (struck > struckCount)
        Say(nullptr, SOUND_TEXT_WIND, position);
    // Stored on a drop as well: counts 2, 0, 1 sound again at the 1, which a kept maximum of 2
    // would swallow.
    struckCount = struck;
}

void NetAir::Draw(GameGraphic* graphic)
{
    // Tested before PushColor, so that an early return leaves no push without its pop.
    if (!active || graphic == nullptr)
        return;
    graphic->PushColor();
    if (fired) {
        if (stream != nullptr) {
            // The stream is advanced here, while drawing, as the blade has no Update of its own in
            // this file; the number of draws therefore sets how often the puffs follow.
            MagicEffects::FollowStream(stream->particles, stream->lastPosition, position);
            graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, 0.2f * LifeShare()));
            MagicEffects::DrawPuffs(graphic, stream->sprite, stream->particles);
        }
    } else if (aura != nullptr) {
        aura->Update(position);
        graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, alpha));
        aura->Draw(graphic);
    }
    graphic->PopColor();
}

// ---- fireball -------------------------------------------------------------------------------

NetFire::NetFire() : NetMagicItem(ITEM_FIRE, "ppadrff") {}

NetFire::~NetFire()
{
    // The aura lives on after the cast and the burst, so both pointers may be set here.
    delete explosion;
    delete aura;
}

void NetFire::Mirror(RDItem* item)
{
    auto* fire = dynamic_cast<RDItemFire*>(item);
    if (fire == nullptr)
        return;
    position = BodyPosition(fire->body, position);
    alpha = fire->opacity;
    duration = fire->flightTime;
    remaining = fire->flightLeft;
    fired = fire->cast;
    exploded = fire->burst;
}

void NetFire::Store(float* v) const
{
    float const values[] = {position.x, position.y, alpha, duration, remaining, fired ? 1.0f : 0.0f,
                            exploded ? 1.0f : 0.0f};
    std::copy(std::begin(values), std::end(values), v);
}

void NetFire::Take(float const* v)
{
    TakeShared(v);
    // Creates the aura that Pulse, Update and Draw use without a null test; active being true is
    // what guarantees it exists.
    if (!active) {
        active = true;
        aura = new FireItemAura();
    }
    if (Flag(v[5]) && !fired) {
        fired = true;
        // The same aura is kept for the flight and given a new flame size, where the air blade
        // swaps its aura for another object.
        aura->flameSize = 4.0f;
        Say("throw_fire", -1, position);
    }
    if (Flag(v[6]) && !exploded) {
        exploded = true;
        // Built once at the position of the record that first reports the burst; later records
        // move the ball but not this centre.
        explosion = new RDExploreEffect();
        explosion->active = true;
        explosion->centre = position;
        explosion->InitParticles(1.0f);
        Say("explosion", SOUND_TEXT_BURST, position);
    }
}

void NetFire::Pulse()
{
    // Called from Update when fired and from Draw when not, so the two callers never both advance
    // the flames in one state.
    aura->Pulse();
    aura->UpdateAura(position);
    aura->centre = position;
}

void NetFire::Update()
{
    if (!active)
        return;
    // Flying, the flames follow the ball here; lying, the drawing moves them.
    if (fired)
        Pulse();
    if (explosion != nullptr)
        explosion->Update();
}

void NetFire::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr)
        return;
    graphic->PushColor();
    if (!fired)
        Pulse();
    if (explosion != nullptr)
        explosion->Draw(graphic);
    // Lying or held, the flames use the mirrored opacity; once cast they follow LifeShare instead.
    graphic->SetColor(GameColor(1.0f, 0.5f, 0.0f, fired ? LifeShare() : alpha));
    aura->Draw(graphic);
    graphic->PopColor();
}

// ---- lightning ------------------------------------------------------------------------------

NetLightning::NetLightning() : NetMagicItem(ITEM_LIGHTNING, "ppadrfpp") {}

NetLightning::~NetLightning()
{
    delete bolt;
    delete aura;
}

void NetLightning::Mirror(RDItem* item)
{
    // Unlike the other kinds here, this one takes its position from the item's hand point and not
    // from a body.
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

void NetLightning::Store(float* v) const
{
    float const values[] = {position.x, position.y, alpha, duration, remaining, fired ? 1.0f : 0.0f,
                            target.x, target.y};
    std::copy(std::begin(values), std::end(values), v);
}

void NetLightning::Take(float const* v)
{
    TakeShared(v);
    // Set before the cast is handled, because the bolt takes its end point from it. Later records
    // still update target, but nothing here passes it on to a bolt already made.
    target.Set(v[6], v[7]);
    if (!active) {
        active = true;
        aura = new LightningItemAura(position);
    }
    if (Flag(v[5]) && !fired) {
        fired = true;
        delete aura;
        // Update and Draw test this pointer, so it must be cleared once the aura is freed.
        aura = nullptr;
        bolt = new LightningFireAura(position, target);
        // Sounds at the struck end of the bolt, not at the hand.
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
        // The start of the bolt follows the caster while the bolt lasts.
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
            // Fades from full to a faint rest: with duration 2, remaining 2 gives 1, remaining 1
            // gives 0.55 and remaining 0 gives 0.1. The max stops a remaining time well below zero
            // from making the alpha negative.
            graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, std::max(0.0f, 0.9f * remaining / duration + 0.1f)));
            bolt->Draw(graphic);
        }
    } else if (aura != nullptr) {
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.8f * alpha));
        aura->Draw(graphic);
    }
    graphic->PopColor();
}

// ---- ki ball --------------------------------------------------------------------------------

NetKiball::NetKiball() : NetMagicItem(ITEM_KI_BALL, "ppadrff") {}

NetKiball::~NetKiball()
{
    delete ball;
}

void NetKiball::Mirror(RDItem* item)
{
    auto* ki = dynamic_cast<RDItemKiBall*>(item);
    if (ki == nullptr)
        return;
    position = BodyPosition(ki->body, position);
    alpha = ki->opacity;
    duration = ki->flightTime;
    remaining = ki->flightLeft;
    fired = ki->cast;
    // An item without a ball counts as not exploded.
    exploded = ki->ball != nullptr && ki->ball->exploding;
}

void NetKiball::Store(float* v) const
{
    float const values[] = {position.x, position.y, alpha, duration, remaining, fired ? 1.0f : 0.0f,
                            exploded ? 1.0f : 0.0f};
    std::copy(std::begin(values), std::end(values), v);
}

void NetKiball::Take(float const* v)
{
    TakeShared(v);
    // The ball must exist before the two blocks below, which use it unchecked; one record may
    // create, charge and explode it in a single call.
    if (!active) {
        active = true;
        ball = new KiBall(position, 4.0f);
    }
    if (Flag(v[5]) && !fired) {
        fired = true;
        // The world ball's own charge: it swells to 8 in its own tweens.
        ball->Charge();
        Say("ki_shot", -1, position);
    }
    if (Flag(v[6]) && !exploded) {
        exploded = true;
        // Only marks the ball; its own Update and Draw, called below, carry on from there.
        ball->exploding = true;
        Say("blast", SOUND_TEXT_BURST, position);
        Shake(1.3f);
    }
}

void NetKiball::Update()
{
    if (active && ball != nullptr)
        ball->Update(position);
}

void NetKiball::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr || ball == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha));
    ball->Draw(graphic);
    graphic->PopColor();
}

// ---- laser ----------------------------------------------------------------------------------

NetLazer::NetLazer() : NetMagicItem(ITEM_LAZER, "ppafn") {}

NetLazer::~NetLazer()
{
    delete beam;
}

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

void NetLazer::Store(float* v) const
{
    float const values[] = {position.x, position.y, alpha, fired ? 1.0f : 0.0f, static_cast<float>(struckCount)};
    std::copy(std::begin(values), std::end(values), v);
}

void NetLazer::Take(float const* v)
{
    // Kept before TakeShared overwrites position, since the cast needs both the old and the new
    // point.
    b2Vec2 const before = position;
    TakeShared(v);
    if (!active) {
        active = true;
        beam = new LazerBeam();
    }
    if (Flag(v[3]) && !fired) {
        fired = true;
        // The record holds no angle, so the beam's direction comes from the jump between two
        // records: from (2, 3) to (5, 7) the jump is (3, 4) and the angle about 0.93 radians. A
        // jump of zero gives angle 0.
        b2Vec2 const jump = position - before;
        beam->Fire(kBeamLength, position, std::atan2(jump.y, jump.x));
        Say("throw_laser", SOUND_TEXT_LASER, before);
    }
    // Several fighters struck within one snapshot sound as one.
    auto const struck = static_cast<int32_t>(v[4]);
    if (struck > struckCount)
        Say("lightsaber_hit", -1, position);
    // Follows the count down too, so that hits after a reset are heard again.
    struckCount = struck;
}

void NetLazer::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr || beam == nullptr)
        return;
    graphic->PushColor();
    // A fired beam is drawn at half the mirrored opacity: 0.8 becomes 0.4.
    graphic->SetColor(GameColor(1.0f, 0.5f, 1.0f, fired ? 0.5f * alpha : alpha));
    if (beam->beamSprite != nullptr)
        beam->beamSprite->Draw(graphic);
    if (beam->tailSprite != nullptr)
        beam->tailSprite->Draw(graphic);
    if (beam->glow != nullptr) {
        // A fresh random part each draw makes the glow shimmer in size; one value for both sides
        // keeps it square.
        float const side = 4.0f + MagicEffects::Random01();
        beam->glow->position = position;
        beam->glow->size.Set(side, side);
        beam->glow->Draw(graphic);
    }
    graphic->PopColor();
}

// ---- ice shot -------------------------------------------------------------------------------

NetIce::NetIce() : NetMagicItem(ITEM_ICE, "pppadrff") {}

NetIce::~NetIce()
{
    // All three may be set at once, since neither the cast nor the freezing frees the aura.
    delete frost;
    delete stream;
    delete aura;
}

void NetIce::Mirror(RDItem* item)
{
    auto* ice = dynamic_cast<RDItemIce*>(item);
    if (ice == nullptr)
        return;
    position = BodyPosition(ice->body, position);
    if (ice->body != nullptr)
        angle = ice->body->GetAngle();
    alpha = ice->opacity;
    duration = ice->flightTime;
    remaining = ice->flightLeft;
    fired = ice->cast;
    frozen = ice->burst;
}

void NetIce::Store(float* v) const
{
    float const values[] = {position.x, position.y, angle, alpha, duration, remaining, fired ? 1.0f : 0.0f,
                            frozen ? 1.0f : 0.0f};
    std::copy(std::begin(values), std::end(values), v);
}

void NetIce::Take(float const* v)
{
    TakeShared(v);
    // Read before the cast below, which turns it into the stream's heading.
    angle = v[2];
    if (!active) {
        active = true;
        aura = new IceItemAura();
    }
    if (Flag(v[6]) && !fired) {
        fired = true;
        aura->flameSize = 4.0f;
        // The aura stays in use during the flight, so it is told of the cast, and the stream is
        // added beside it.
        aura->fired = true;
        stream = new IceFireAura(8.0f, 4.0f, position, Heading(angle));
        Say("ice_shot", -1, position);
    }
    if (Flag(v[7]) && !frozen) {
        frozen = true;
        // Made once, where the shot was when the freezing was first reported; Update and Draw then
        // only test the pointer.
        frost = new IceFrozenEffect();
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
    // In flight the aura moves here; before the cast, Draw moves it. Doing both in one state would
    // advance it twice a frame.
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
    if (!fired) {
        aura->UpdateAura(position);
        aura->centre = position;
    }
    if (frost != nullptr)
        frost->Draw(graphic);
    if (fired) {
        float const a = LifeShare();
        if (stream != nullptr) {
            MagicEffects::FollowStream(stream->particles, stream->lastPosition, position);
            // The stream gets half the alpha of the aura drawn after it: a share of 0.6 gives 0.3
            // and 0.6.
            graphic->SetColor(GameColor(0.5f, 1.0f, 1.0f, a / 2.0f));
            MagicEffects::DrawPuffs(graphic, stream->sprite, stream->particles);
        }
        graphic->SetColor(GameColor(0.5f, 1.0f, 1.0f, a));
    } else {
        graphic->SetColor(GameColor(0.5f, 1.0f, 1.0f, alpha));
    }
    aura->Draw(graphic);
    graphic->PopColor();
}
