#include "app/ui/BlinkEffect.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"

#include <utility>

namespace {

constexpr float kPulseTime = 30.0f;
constexpr float kRestTime = 60.0f;
// The ghost starts at this share of the current alpha.
constexpr float kGhostAlpha = 0.5f;
// The sprite swells by this share of the ghost's growth.
constexpr float kSwellShare = 0.1f;
// A pulse that cannot grow has nothing to show.
constexpr float kNoGrowth = 0.00001f;

}  // namespace

BlinkEffect::BlinkEffect(std::unique_ptr<GameSprite> pulsing, float largest)
    : sprite(std::move(pulsing)), maxScale(largest) {
    actions = new GameActionManager();
    actions->runWhilePaused = true;
    if (sprite != nullptr) {
        baseSize = sprite->size;
    }
}

BlinkEffect::~BlinkEffect() {
    delete actions;
}

void BlinkEffect::StartPulse(float delay) {
    ActionItemDef def;
    def.curve = 0;
    def.startValue = 1.0f;
    def.endValue = maxScale;
    def.duration = kPulseTime;
    def.delay = delay;
    def.repeat = 1;
    pulseAction = actions->AddAction(scale, def, this);
}

void BlinkEffect::StartBlink() {
    if (pulseAction == 0) {
        StartPulse(0.0f);
    }
}

void BlinkEffect::DidFinishAction(int actionId) {
    if (actionId != 0 && actionId == pulseAction) {
        StartPulse(kRestTime);
    }
}

void BlinkEffect::Draw(GameGraphic* graphic, bool pulseOnly) {
    if (graphic == nullptr || sprite == nullptr) {
        return;
    }
    const float growth = maxScale - 1.0f;
    if (pulseAction != 0 && growth > kNoGrowth) {
        const float s = scale;
        const GameColor saved = graphic->color;
        sprite->size = s * baseSize;
        GameColor ghost = saved;
        ghost.a = (1.0f - (s - 1.0f) / growth) * saved.a * kGhostAlpha;
        graphic->SetColor(ghost);
        sprite->Draw(graphic);
        // The sprite swells up to k while the ghost passes it, and is back at 1 when the ghost
        // reaches maxScale.
        const float k = 1.0f + kSwellShare * growth;
        if (s > k) {
            sprite->size = (k - (s - k) * (k - 1.0f) / (maxScale - k)) * baseSize;
        }
        graphic->SetColor(saved);
    }
    if (!pulseOnly) {
        sprite->Draw(graphic);
    }
}
