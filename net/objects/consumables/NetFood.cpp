#include "net/objects/consumables/NetFood.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/SoundText.h"
#include "net/objects/NetFeedback.h"
#include "net/objects/consumables/ConsumableGain.h"
#include "world_plugins/pickups/RDItemFood.h"

#include <algorithm>
#include <cmath>
#include <string>

NetFood::NetFood()
    : NetItem(ITEM_FOOD),
      biteDelay(RDItemFood::kChewTime),
      shrinkLength(RDItemFood::kChewTime),
      shrinkLeft(RDItemFood::kChewTime)
{
}

NetFood::~NetFood()
{
    delete sprite;
}

char const* NetFood::Picture(int32_t kind)
{
    static char const* const kPictures[] = {"food1", "food2", "food3", "food4", "food5"};
    return kind >= 0 && kind < 5 ? kPictures[kind] : kPictures[0];
}

std::string NetFood::GetNetData()
{
    if (auto* food = dynamic_cast<RDItemFood*>(sourceItem)) {
        TakeBodyPose(food->body, position, angle);
        width = food->size;
        alpha = food->opacity;
        eating = food->owner != nullptr;
        usesLeft = food->usesLeft;
        foodKind = food->kind;
    }
    return PackRecord(
        NetRecordText().Floats({position.x, position.y, angle, width, alpha}).Flag(eating).Int(usesLeft).Int(foodKind));
}

bool NetFood::Parse(NetData const& record, Fields& f) const
{
    NetRecordFields const fields = OwnFields(record);
    return fields.Count() == kFields && ConsumableGain::ParseHead(fields, f.x, f.y, f.angle, f.width, f.alpha) &&
           fields.Int(5, f.eating) && (f.eating == 0 || f.eating == 1) && fields.Int(6, f.value) &&
           fields.Int(7, f.kind);
}

void NetFood::ApplyNetData(NetData const& record)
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
    foodKind = f.kind;
    if (!active)
        ActiveItem();
    if (f.eating == 1 && !eating) {
        eating = true;
        NetFeedback::Play(soundManager, "eating");
        if (usesLeft >= 1) {
            scoreAlpha = 1.0f;
            scorePosition = position;
        }
    }
}

void NetFood::SyncDisplay(NetData const& record, float fraction)
{
    Fields f{};
    if (!std::isfinite(fraction) || !Parse(record, f))
        return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    width += (f.width - width) * fraction;
    EaseToward(position, alpha, angle, b2Vec2(f.x, f.y), f.alpha, f.angle, fraction);
}

void NetFood::ActiveItem()
{
    active = true;
    delete sprite;
    sprite = WorldSprite(Picture(foodKind));
    SizeSprite(width);
}

void NetFood::SizeSprite(float drawnWidth)
{
    if (sprite == nullptr || sprite->naturalSize.x <= 0.0f)
        return;
    sprite->size = (drawnWidth / sprite->naturalSize.x) * sprite->naturalSize;
}

void NetFood::Update()
{
    if (!active || !eating)
        return;
    float const frameFactor = NetFeedback::FrameFactor();
    if (biteDelay > 0.0f) {
        biteDelay -= frameFactor;
        if (biteDelay <= 0.0f && soundText != nullptr)
            soundText->AddSoundText(SOUND_TEXT_EATING, position);
        return;
    }
    if (shrinkLeft > 0.0f) {
        shrinkLeft -= frameFactor;
        if (shrinkLeft <= 0.0f && soundText != nullptr)
            soundText->AddSoundText(SOUND_TEXT_EATING, position);
    }
}

void NetFood::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha));
    if (sprite != nullptr) {
        float const left = shrinkLength > 0.0f ? std::max(shrinkLeft, 0.0f) / shrinkLength : 0.0f;
        SizeSprite(0.2f * width + 0.8f * width * left);
        sprite->position = position;
        sprite->angle = angle;
        sprite->Draw(graphic);
    }
    graphic->PopColor();
    DrawScore(graphic);
}

void NetFood::DrawScore(GameGraphic* graphic)
{
    if (scoreAlpha <= 0.0f || usesLeft == 0)
        return;
    ConsumableGain::Draw(graphic, usesLeft, scorePosition, GameColor(0.1f, 1.0f, 0.1f, 1.0f), scoreAlpha);
    // Per drawn frame, whatever the frame rate: the food's gain always lasts 50 draws.
    scoreAlpha -= 1.0f / RDItemPickup::kScoreTime;
    // Steps that add up to 1 in decimals leave a float rounding behind, not one more draw.
    if (scoreAlpha < ConsumableGain::kSpent)
        scoreAlpha = 0.0f;
    scorePosition.y += 0.05f;
}
