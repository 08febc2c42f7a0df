#include "net/objects/NetHeldItem.h"

#include "app/graphics/FlipEnum.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/AttackEffect.h"
#include "items/RDItemCommon.h"

#include <algorithm>
#include <cmath>

NetHeldItem::~NetHeldItem()
{
    delete trail;
    delete sprite;
}

void NetHeldItem::SyncDisplay(NetData const& record, float fraction)
{
    Head head{};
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

void NetHeldItem::WriteHead(NetRecordText& text) const
{
    text.Floats({position.x, position.y, angle, size.x, size.y}).Int(flip).Float(alpha);
}

bool NetHeldItem::ParseHead(NetRecordFields const& fields, Head& head)
{
    return fields.Coordinate(0, head.x) && fields.Coordinate(1, head.y) && fields.Coordinate(2, head.angle) &&
           fields.Coordinate(3, head.width) && fields.Coordinate(4, head.height) && fields.Int(5, head.flip) &&
           head.flip >= FLIP_NONE && head.flip <= FLIP_BOTH && fields.Float(6, head.alpha);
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
    PlaceSprite(sprite, size, position, angle);
    sprite->Draw(graphic);
    if (inUse) {
        if (trail == nullptr)
            trail = new AttackEffect();
        trail->Add(sprite, trailInk);
    }
    if (trail != nullptr)
        trail->Draw(graphic);
}
