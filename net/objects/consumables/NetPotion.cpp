/*
 * Turns a world potion into records on the host and plays out its drinking on a joiner. The shared
 * head is the whole record, so the liquid's level is never sent: each joiner drains its own once a
 * record has set the drinking flag. Update lowers the level after a delay, and Draw cuts the
 * liquid's picture to match before the gain is drawn over it.
 */
#include "net/objects/consumables/NetPotion.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "net/objects/NetFeedback.h"
#include "world_plugins/pickups/RDItemPotion.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using NetFeedback::FrameFactor;

}  // namespace

NetPotion::NetPotion() : NetConsumable(ITEM_POTION) {}

NetPotion::~NetPotion() = default;

std::string NetPotion::GetNetData()
{
    // Without a potion as its source the record repeats the stored values.
    if (auto* potion = dynamic_cast<RDItemPotion*>(sourceItem))
        TakeWorld(*potion, drinking);
    Head head{};
    StoreHead(head, drinking);
    return WriteRecord(Layout(), head);
}

NetRecordLayout<NetConsumable::Head> const& NetPotion::Layout()
{
    static constexpr NetRecordLayout<Head> kLayout(kHeadRows<Head>);
    return kLayout;
}

bool NetPotion::ReadHead(NetData const& record, Head& head) const
{
    return ReadRecord(record, Layout(), head);
}

void NetPotion::ApplyNetData(NetData const& record)
{
    Head head{};
    if (!ReadHead(record, head))
        return;
    // Must come before the sprites are made, which are sized from the stored width, and before the
    // gain starts, which uses the stored value and position.
    TakeHead(record, head);
    if (!active)
        ActiveItem();
    StartTaking(head, drinking, "potiondrink");
}

void NetPotion::ActiveItem()
{
    active = true;
    sprite = WorldSprite("potion");
    liquid = WorldSprite("potion_rate");
    // Guards the division below; both sprites then keep the size they were made with.
    if (sprite == nullptr || sprite->naturalSize.x <= 0.0f)
        return;
    float const k = width / sprite->naturalSize.x;
    sprite->size = k * sprite->naturalSize;
    // The liquid is scaled as the bottle is, so that it fills the bottle as the world
    // potion's does (both pictures share one canvas).
    if (liquid != nullptr)
        liquid->size = k * liquid->naturalSize;
}

void NetPotion::Update()
{
    if (!active || !drinking)
        return;
    float const frameFactor = FrameFactor();
    if (sipDelay > 0.0f) {
        sipDelay -= frameFactor;
        // The frame that ends the delay drains nothing; the level first falls on the next one.
        return;
    }
    // A long frame can ask for more than is left: at level 0.04 a frame factor of 2 takes 0.05,
    // and the clamp stops at 0.
    if (level > 0.0f)
        level = std::max(0.0f, level - kDrainRate * frameFactor);
}

void NetPotion::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr)
        return;
    DrawPotion(graphic);
    DrawScore(graphic);
}

void NetPotion::DrawPotion(GameGraphic* graphic)
{
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha));
    if (sprite != nullptr) {
        sprite->position = position;
        sprite->angle = angle;
        sprite->Draw(graphic);
    }
    // An empty level is skipped, as the polygon would have no height.
    if (liquid != nullptr && liquid->CurrentImage() != nullptr && level > 0.0f) {
        liquid->position = position;
        liquid->angle = angle;
        float const hx = 0.5f * liquid->size.x;
        float const hy = 0.5f * liquid->size.y;
        // The polygon is centred on the sprite and keeps its side at +hy while the other side
        // moves. With hy at 1, level 1 puts the edge at -1, the full picture, and level 0.25 puts
        // it at 0.5, leaving the last quarter.
        float const edge = hy - 2.0f * hy * level;
        std::vector<b2Vec2> const full{b2Vec2(hx, hy), b2Vec2(hx, edge), b2Vec2(-hx, edge), b2Vec2(-hx, hy)};
        graphic->SetColor(GameColor(0.8f, 0.8f, 0.2f, alpha));
        graphic->drawing.DrawPolygon(liquid->CurrentImage(), full, liquid->position, liquid->size.x, liquid->size.y,
                                     liquid->angle, liquid->anchor, liquid->depth);
    }
    graphic->PopColor();
}

void NetPotion::DrawScore(GameGraphic* graphic)
{
    // The step follows the frame factor, unlike the food's fixed one, so at a factor of 2 the gain
    // takes half as many draws.
    DrawGain(graphic, GameColor(0.8f, 0.8f, 0.2f, 1.0f), FrameFactor());
}
