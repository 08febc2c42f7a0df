#include "app/ui/LoadingIndicator.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/WidgetSupport.h"

#include <cmath>

namespace {

constexpr float kFadeTime = 30.0f;
// One clockwise turn every 60 frame units: a turn a second at 60 frames a second.
constexpr float kTurnTime = 60.0f;
constexpr float kTurn = -6.2832f;
constexpr float kSpinnerSize = 10.0f;
// The mask dims what lies behind at half the overlay's opacity.
constexpr float kMaskShare = 0.5f;
constexpr float kSame = 0.00001f;

ActionItemDef Linear(float from, float to, float duration, int repeat) {
    ActionItemDef def;
    def.curve = 0;
    def.startValue = from;
    def.endValue = to;
    def.duration = duration;
    def.repeat = repeat;
    return def;
}

}  // namespace

LoadingIndicator::LoadingIndicator(LoadingIndicatorDelegate* owner) : delegate(owner) {
    actions = new GameActionManager();
    actions->runWhilePaused = true;
    mask = WidgetSupport::MakeSprite("game_images/mask");
    mask->size.Set(WORLD_WIDTH, WORLD_HEIGHT);
    mask->opacity = 0.0f;
    indicator = WidgetSupport::MakeSprite("game_images/indicator");
    indicator->size.Set(kSpinnerSize, kSpinnerSize);
    // Repeats for ever.
    actions->AddAction(indicator->angle, Linear(0.0f, kTurn, kTurnTime, 0), this);
}

LoadingIndicator::~LoadingIndicator() {
    delete actions;
    delete mask;
    delete indicator;
}

void LoadingIndicator::Show() {
    if (showAction != 0 || std::fabs(mask->opacity - 1.0f) < kSame) {
        return;
    }
    if (hideAction != 0) {
        actions->StopAction(hideAction);
        hideAction = 0;
    }
    visible = true;
    showAction = actions->AddAction(mask->opacity, Linear(0.0f, 1.0f, kFadeTime, 1), this);
}

void LoadingIndicator::Hide() {
    // A fade-in that has not moved yet is still transparent, but it is showing: it must go,
    // or the indicator would stay up, taking every touch, after what it waited for is done.
    if (hideAction != 0 || (showAction == 0 && std::fabs(mask->opacity) < kSame)) {
        return;
    }
    if (showAction != 0) {
        actions->StopAction(showAction);
        showAction = 0;
    }
    hideAction = actions->AddAction(mask->opacity, Linear(1.0f, 0.0f, kFadeTime, 1), this);
}

void LoadingIndicator::DidFinishAction(int actionId) {
    if (actionId == 0) {
        return;
    }
    if (actionId == showAction) {
        showAction = 0;
    } else if (actionId == hideAction) {
        hideAction = 0;
        visible = false;
    }
}

void LoadingIndicator::Draw(GameGraphic* graphic) {
    if (!visible || graphic == nullptr) {
        return;
    }
    WidgetSupport::BeginScreenFixed(graphic->camera);
    graphic->PushColor();
    const float opacity = mask->opacity;
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity * kMaskShare));
    mask->Draw(graphic);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity));
    indicator->Draw(graphic);
    graphic->PopColor();
    WidgetSupport::EndScreenFixed(graphic->camera);
}
