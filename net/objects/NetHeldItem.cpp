/*
 * Keeps the drawn state of a held weapon and moves it between the world object, the network record
 * and the screen. The host fills it with TakeWorld and writes it out with StoreHead; a joiner
 * eases toward a record in SyncDisplay and adopts it in TakeHead.
 */
#include "net/objects/NetHeldItem.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/AttackEffect.h"
#include "items/RDItemCommon.h"

#include <algorithm>
#include <cmath>

NetHeldItem::~NetHeldItem() = default;

void NetHeldItem::SyncDisplay(NetData const& record, float fraction)
{
    Head head{};
    // A fraction that is not finite would spoil the stored pose for later frames.
    if (std::isfinite(fraction) && ReadHead(record, head))
        EaseToward(position, alpha, angle, head, fraction);
}

void NetHeldItem::TakeWorld(RDItemCommon const& held, b2Vec2 const& drawn)
{
    TakeBodyPose(held.body, position, angle);
    size = drawn;
    flip = held.sprite != nullptr ? held.sprite->flip : 0;
    alpha = held.opacity;
}

void NetHeldItem::StoreHead(Head& head) const
{
    head.x = position.x;
    head.y = position.y;
    head.angle = angle;
    head.width = size.x;
    head.height = size.y;
    head.flip = flip;
    head.alpha = alpha;
}

void NetHeldItem::TakeHead(NetData const& record, Head const& head)
{
    TakePose(record, head, position, angle, alpha);
    size.Set(head.width, head.height);
    flip = head.flip;
}

void NetHeldItem::DrawWithTrail(GameGraphic* graphic, GameColor const& ink, bool inUse, GameColor const& trailInk)
{
    graphic->SetColor(ink);
    // The sprite must exist by now, and it is placed before the trail is given it.
    PlaceSprite(sprite.get(), size, position, angle);
    sprite->Draw(graphic);
    if (inUse) {
        if (trail == nullptr)
            trail = std::make_unique<AttackEffect>();
        trail->Add(sprite.get(), trailInk);
    }
    if (trail != nullptr)
        trail->Draw(graphic);
}
