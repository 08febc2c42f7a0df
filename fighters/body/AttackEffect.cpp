/*
 * Turns the sprite fed through Add into a trail of fading copies. Add only overwrites one pending
 * snapshot; Draw has SyncDisplay move it into the list when due, paints the list, then fades it.
 * Within a frame Add must come before Draw, because Draw ends by clearing the flag that Add
 * raises.
 */
#include "fighters/body/AttackEffect.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"

#include <cmath>
#include <utility>

namespace {

// One recording step of the trail's grid and the tolerance that accepts a frame as due.
constexpr float kStep = 0.016666668f;
constexpr float kDue = 0.016566668f;

float FrameFactor()
{
    return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
}

}  // namespace

AttackEffect::AttackEffect() = default;

AttackEffect::~AttackEffect() = default;

void AttackEffect::Add(GameSprite* sprite, GameColor color)
{
    active = true;
    if (sprite != pending.source)
        restart = true;
    pending.source = sprite;
    totalTime += FrameFactor() / 60.0f;
    // A copy fed earlier this frame, or left unrecorded, is replaced.
    pending.copy = std::make_unique<GameSprite>(sprite);
    pending.color = color;
    pending.time = totalTime;
    pending.position = pending.copy->position;
    pending.angle = pending.copy->angle;
    pending.size = pending.copy->size;
}

void AttackEffect::SyncDisplay()
{
    if (!active) {
        // A frame without Add breaks the trail, so the next snapshot is recorded at once instead
        // of being interpolated across the gap.
        restart = true;
        return;
    }
    if (pending.copy == nullptr)
        return;
    if (restart || parts.empty()) {
        restart = false;
        sinceLast = 0.0f;
    } else {
        sinceLast += FrameFactor() / 60.0f;
        if (!(sinceLast > kDue))
            return;
        sinceLast -= kStep;
        // Time is left over after a long frame, so the position is pulled back to one step after
        // the last record. With a frame factor of 2 right after a record, span is 2/60 s and the
        // point lands halfway; the other 1/60 s stays in sinceLast.
        if (std::fabs(sinceLast) >= 0.0001f) {
            const AttackEffectPart& last = parts.back();
            const float span = pending.time - last.time;
            if (span > 0.0f) {
                pending.position = last.position + (kStep / span) * (pending.position - last.position);
                pending.time = last.time + kStep;
            }
        } else {
            sinceLast = 0.0f;
        }
    }
    // The record takes the copy (the pending one is left empty) and keeps the other fields.
    parts.push_back(std::move(pending));
}

void AttackEffect::Draw(GameGraphic* graphic)
{
    SyncDisplay();
    graphic->PushColor();
    for (AttackEffectPart& part : parts) {
        graphic->SetColor(GameColor(part.color.r, part.color.g, part.color.b, part.color.a * 0.7f));
        GameSprite* copy = part.copy.get();
        copy->position = part.position;
        copy->angle = part.angle;
        // Grows as alpha falls: 0.95 of the fed size at alpha 0.5, nearing 1.2 at the end.
        copy->size = (1.2f - 0.5f * part.color.a) * part.size;
        copy->Draw(graphic);
    }
    const float fade = FrameFactor() * 0.05f;
    // Runs backwards so that an erase shifts only entries already faded.
    for (size_t i = parts.size(); i-- > 0;) {
        parts[i].color.a -= fade;
        if (parts[i].color.a <= 0.0f) {
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    graphic->PopColor();
    active = false;
}
