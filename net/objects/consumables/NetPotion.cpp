#include "net/objects/consumables/NetPotion.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "net/objects/NetFeedback.h"
#include "net/objects/NetRecordFields.h"
#include "net/objects/consumables/ConsumableGain.h"
#include "world_plugins/pickups/RDItemPotion.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using NetFeedback::FrameFactor;

}  // namespace

NetPotion::NetPotion() : NetItem(ITEM_POTION) {}

NetPotion::~NetPotion()
{
    delete liquid;
    delete sprite;
}

std::string NetPotion::GetNetData()
{
    if (auto* potion = dynamic_cast<RDItemPotion*>(sourceItem)) {
        TakeBodyPose(potion->body, position, angle);
        width = potion->size;
        alpha = potion->opacity;
        drinking = potion->owner != nullptr;
        usesLeft = potion->usesLeft;
    }
    return PackRecord(NetRecordText().Floats({position.x, position.y, angle, width, alpha}).Flag(drinking).Int(usesLeft));
}

bool NetPotion::Parse(NetData const& record, Fields& f) const
{
    NetRecordFields const fields = OwnFields(record);
    return fields.Count() == kFields && ConsumableGain::ParseHead(fields, f.x, f.y, f.angle, f.width, f.alpha) &&
           fields.Int(5, f.drinking) && (f.drinking == 0 || f.drinking == 1) && fields.Int(6, f.value);
}

void NetPotion::ApplyNetData(NetData const& record)
{
    Fields f{};
    if (!Parse(record, f))
        return;
    objectId = record.ints[0];
    position.Set(f.x, f.y);
    angle = f.angle;
    width = f.width;
    alpha = std::clamp(f.alpha, 0.0f, 1.0f);
    usesLeft = f.value;
    if (!active)
        ActiveItem();
    if (f.drinking == 1 && !drinking) {
        drinking = true;
        NetFeedback::Play(soundManager, "potiondrink");
        if (usesLeft >= 1) {
            scoreAlpha = 1.0f;
            scorePosition = position;
        }
    }
}

void NetPotion::SyncDisplay(NetData const& record, float fraction)
{
    Fields f{};
    if (!std::isfinite(fraction) || !Parse(record, f))
        return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    width += (f.width - width) * fraction;
    EaseToward(position, alpha, angle, b2Vec2(f.x, f.y), f.alpha, f.angle, fraction);
}

void NetPotion::ActiveItem()
{
    active = true;
    delete sprite;
    delete liquid;
    sprite = WorldSprite("potion");
    liquid = WorldSprite("potion_rate");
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
        return;
    }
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
    if (liquid != nullptr && liquid->CurrentImage() != nullptr && level > 0.0f) {
        liquid->position = position;
        liquid->angle = angle;
        float const hx = 0.5f * liquid->size.x;
        float const hy = 0.5f * liquid->size.y;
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
    if (scoreAlpha <= 0.0f || usesLeft == 0)
        return;
    ConsumableGain::Draw(graphic, usesLeft, scorePosition, GameColor(0.8f, 0.8f, 0.2f, 1.0f), scoreAlpha);
    float const frameFactor = FrameFactor();
    scoreAlpha -= frameFactor / RDItemPickup::kScoreTime;
    // Steps that add up to 1 in decimals leave a float rounding behind, not one more draw.
    if (scoreAlpha < ConsumableGain::kSpent)
        scoreAlpha = 0.0f;
    scorePosition.y += 0.05f * frameFactor;
}
