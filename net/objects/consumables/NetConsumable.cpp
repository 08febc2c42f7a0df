/*
 * Holds the state and steps that a consumable's replica needs whatever its kind. On the host the
 * world pickup is copied into the stored values, which then fill the record's head. On a joiner a
 * checked head goes into the same values, the first one marked as taken starts the sound and the
 * gain, and each draw moves that gain on. Derived classes supply the record check and keep the
 * taken flag themselves.
 */
#include "net/objects/consumables/NetConsumable.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "net/objects/NetFeedback.h"
#include "world_plugins/pickups/RDItemPickup.h"

#include <algorithm>
#include <cmath>
#include <string>

NetConsumable::~NetConsumable() = default;

void NetConsumable::SyncDisplay(NetData const& record, float fraction)
{
    Head head{};
    // Clamping would let a NaN fraction through, and it would then stick in width, so it is
    // refused first.
    if (!std::isfinite(fraction) || !ReadHead(record, head))
        return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // A width of 1 with a record of 2 and a fraction of 0.25 becomes 1.25.
    width += (head.width - width) * fraction;
    EaseToward(position, alpha, angle, head, fraction);
}

void NetConsumable::TakeWorld(RDItemPickup const& pickup, bool& taken)
{
    TakeBodyPose(pickup.body, position, angle);
    width = pickup.size;
    alpha = pickup.opacity;
    taken = pickup.owner != nullptr;
    usesLeft = pickup.usesLeft;
}

void NetConsumable::StoreHead(Head& head, bool taken) const
{
    head.x = position.x;
    head.y = position.y;
    head.angle = angle;
    head.width = width;
    head.alpha = alpha;
    head.taken = taken ? 1 : 0;
    head.value = usesLeft;
}

void NetConsumable::TakeHead(NetData const& record, Head const& head)
{
    TakePose(record, head, position, angle, alpha);
    width = head.width;
    usesLeft = head.value;
}

void NetConsumable::StartTaking(Head const& head, bool& taken, char const* sound)
{
    // The host repeats the flag in later records; the caller's own flag lets only the first one
    // through.
    if (head.taken != 1 || taken)
        return;
    taken = true;
    NetFeedback::Play(soundManager, sound);
    // Reads the uses left and the position, so TakeHead must have run for this record. With a
    // value of 0 or less the sound plays but no gain appears.
    if (usesLeft >= 1) {
        scoreAlpha = 1.0f;
        scorePosition = position;
    }
}

void NetConsumable::DrawGain(GameGraphic* graphic, GameColor colour, float step)
{
    if (scoreAlpha <= 0.0f || usesLeft == 0)
        return;
    // Without a graphic or a font nothing is drawn, but the gain moves and fades all the same.
    if (graphic != nullptr)
        DrawGainText(graphic, colour);
    // Alpha runs from 1 to 0 over kScoreTime units of step, while the text climbs 0.05 per unit.
    scoreAlpha -= step / RDItemPickup::kScoreTime;
    // Steps that add up to 1 in decimals leave a float rounding behind, not one more draw.
    if (scoreAlpha < kSpent)
        scoreAlpha = 0.0f;
    scorePosition.y += 0.05f * step;
}

void NetConsumable::DrawGainText(GameGraphic* graphic, GameColor colour) const
{
    graphic->PushColor();
    graphic->text.SetFont("comic_sans.ttf");
    // The same height as the world pickups' gain.
    graphic->text.SetFontSize(2.2f);
    colour.a = scoreAlpha;
    graphic->SetColor(colour);
    if (graphic->text.currentFont != nullptr) {
        std::string const text = "+" + std::to_string(usesLeft);
        graphic->DrawString(text.c_str(), scorePosition, 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, false,
                            false, false);
    }
    graphic->PopColor();
}
