/*
 * Shows the fireball on a joiner with one aura that lasts through hold and flight, and an
 * explosion added at the burst. Take makes the aura with the first record and sets the active
 * flag, which is why Update and Draw test that flag before they use the aura. Draw moves the aura
 * while the ball is idle and Update once it is fired, so the two do not both move it.
 */
#include "net/objects/magic/NetFire.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/body/SoundTextEnum.h"
#include "items/RDExploreEffect.h"
#include "items/magic/FireItemAura.h"
#include "items/magic/RDItemFire.h"

#include <algorithm>
#include <cmath>

NetFire::NetFire() : NetMagicItem(ITEM_FIRE, BurstLayout()) {}

NetFire::~NetFire() = default;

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

void NetFire::Store(Record& r) const
{
    StoreShared(r);
    r.burst = exploded ? 1 : 0;
}

void NetFire::Take(Record const& r)
{
    TakeShared(r);
    if (!active) {
        active = true;
        aura = std::make_unique<FireItemAura>();
    }
    if (r.fired == 1 && !fired) {
        fired = true;
        aura->flameSize = 4.0f;
        Say("throw_fire", -1, position);
    }
    // Not an else: one record may show both the cast and the burst, and then both steps run, the
    // cast first.
    if (r.burst == 1 && !exploded) {
        exploded = true;
        explosion = std::make_unique<RDExploreEffect>();
        explosion->active = true;
        explosion->centre = position;
        explosion->InitParticles(1.0f);
        Say("explosion", SOUND_TEXT_BURST, position);
    }
}

void NetFire::Pulse()
{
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
    // The idle ball shows the sent opacity; a fired one fades with its remaining time, so 30 of
    // 120 units left gives 0.25.
    graphic->SetColor(GameColor(1.0f, 0.5f, 0.0f, fired ? LifeShare() : alpha));
    aura->Draw(graphic);
    graphic->PopColor();
}
