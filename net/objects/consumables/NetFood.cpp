/*
 * Turns a world food into records on the host and plays out its eating on a joiner. Applying a
 * record fills the stored values, makes the sprite the first time and may set the eating flag.
 * From then on Update runs two timers in turn, the bite and then the shrinking, and Draw derives
 * the sprite's width from the second. Position, angle and alpha keep following the records
 * throughout.
 */
#include "net/objects/consumables/NetFood.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/SoundText.h"
#include "net/objects/NetFeedback.h"
#include "world_plugins/pickups/RDItemFood.h"

#include <algorithm>
#include <cmath>
#include <string>

NetFood::NetFood()
    : NetConsumable(ITEM_FOOD),
      biteDelay(RDItemFood::kChewTime),
      shrinkLength(RDItemFood::kChewTime),
      shrinkLeft(RDItemFood::kChewTime)
{
}

char const* NetFood::Picture(int32_t kind)
{
    static char const* const kPictures[] = {"food1", "food2", "food3", "food4", "food5"};
    return kind >= 0 && kind < 5 ? kPictures[kind] : kPictures[0];
}

std::string NetFood::GetNetData()
{
    // The cast gives null when there is no source item or it is not a food; the values stored last
    // are then sent again.
    if (auto* food = dynamic_cast<RDItemFood*>(sourceItem)) {
        TakeWorld(*food, eating);
        foodKind = food->kind;
    }
    Record f{};
    StoreHead(f, eating);
    f.kind = foodKind;
    return WriteRecord(Layout(), f);
}

NetRecordLayout<NetFood::Record> const& NetFood::Layout()
{
    using F = NetField<Record>;
    // These rows fix the order of the fields in the record, so host and joiner must agree on them.
    static constexpr F kOwn[] = {F::Whole("kind", &Record::kind)};
    static constexpr auto kRows = JoinRows(kHeadRows<Record>, kOwn);
    static constexpr NetRecordLayout<Record> kLayout(kRows);
    return kLayout;
}

bool NetFood::ReadHead(NetData const& record, Head& head) const
{
    Record f{};
    if (!ReadRecord(record, Layout(), f))
        return false;
    // Copies only the head part; the kind is checked but not passed on.
    head = f;
    return true;
}

void NetFood::ApplyNetData(NetData const& record)
{
    Record f{};
    if (!ReadRecord(record, Layout(), f))
        return;
    // The order matters: the sprite needs the width and kind just stored, and the gain needs the
    // new value and position.
    TakeHead(record, f);
    foodKind = f.kind;
    if (!active)
        ActiveItem();
    StartTaking(f, eating, "eating");
}

void NetFood::ActiveItem()
{
    active = true;
    // The picture is chosen once, from the first record's kind; a later kind changes foodKind but
    // not the sprite.
    sprite = WorldSprite(Picture(foodKind));
    SizeSprite(width);
}

void NetFood::SizeSprite(float drawnWidth)
{
    if (sprite == nullptr || sprite->naturalSize.x <= 0.0f)
        return;
    // A picture 64 by 32 drawn 2 wide becomes 2 by 1.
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
        // Time left over from the bite is not carried on, so the shrinking starts on the next
        // frame.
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
        // The width falls to a fifth, not to nothing: for a width of 2 it is 2 before the
        // shrinking, 1.2 halfway and 0.4 at the end.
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
    // Per drawn frame, whatever the frame rate: the food's gain always lasts 50 draws.
    DrawGain(graphic, GameColor(0.1f, 1.0f, 0.1f, 1.0f), 1.0f);
}
