/*
 * Shows the ki ball on a joiner with a single ball object that goes through idle, charge and
 * explosion. Take makes it at the first record and then only switches its state, with the sounds
 * and the shake. Update hands it the replica's current position, and Draw sets the opacity and
 * lets it paint itself.
 */
#include "net/objects/magic/NetKiball.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/body/SoundTextEnum.h"
#include "items/magic/KiBall.h"
#include "items/magic/RDItemKiBall.h"
#include "net/objects/NetFeedback.h"

#include <algorithm>
#include <cmath>

NetKiball::NetKiball() : NetMagicItem(ITEM_KI_BALL, BurstLayout()) {}

NetKiball::~NetKiball() = default;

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
    // The explosion is read from the world item's own ball, so an item without one counts as not
    // exploded.
    exploded = ki->ball != nullptr && ki->ball->exploding;
}

void NetKiball::Store(Record& r) const
{
    StoreShared(r);
    r.burst = exploded ? 1 : 0;
}

void NetKiball::Take(Record const& r)
{
    TakeShared(r);
    if (!active) {
        active = true;
        ball = std::make_unique<KiBall>(position, 4.0f);
    }
    if (r.fired == 1 && !fired) {
        fired = true;
        // The world ball's own charge: it swells to 8 in its own tweens.
        ball->Charge();
        Say("ki_shot", -1, position);
    }
    if (r.burst == 1 && !exploded) {
        exploded = true;
        ball->exploding = true;
        Say("blast", SOUND_TEXT_BURST, position);
        NetFeedback::Shake(1.3f);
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
    // The remaining time does not fade the ball here, unlike fire and ice: the sent opacity is
    // used before and after the cast.
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha));
    ball->Draw(graphic);
    graphic->PopColor();
}
