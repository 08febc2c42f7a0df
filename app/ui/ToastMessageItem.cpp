/*
 * Takes one toast through its life by chaining actions: the constructor starts a slide and a
 * fade-in, the end of the fade starts the display timer, the timer's end starts the hide, and the
 * end of the hide clears alive. The tweens change position.y and opacity, and Draw reads both each
 * time. The box is fitted to the text size that the previous Draw stored.
 */
#include "app/ui/ToastMessageItem.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/ActionScheduleItem.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/WidgetSupport.h"

namespace {

constexpr float kShowTime = 10.0f;
constexpr float kHideTime = 15.0f;
// How far the toast slides while showing and while hiding, world units.
constexpr float kShowRise = 2.0f;
constexpr float kHideRise = 3.0f;
constexpr int kEaseOut = 1;
constexpr int kFourthPower = 2;
constexpr float kUnmeasured = 0.00001f;
// The box: a tinted fill whose colour darkens what lies behind, at three quarters of the
// toast's opacity.
const GameColor kBoxColour(0.8f, 0.6f, 0.4f, 0.75f);
// The corner pieces are 2 x 2 world units; the box is as wide as the text + 4, as high + 2.
constexpr float kCorner = 2.0f;
constexpr char kFont[] = "comic_sans.ttf";

ActionItemDef Slide(float from, float to, float duration, float delay) {
    ActionItemDef def;
    def.curve = kEaseOut;
    def.power = kFourthPower;
    def.startValue = from;
    def.endValue = to;
    def.duration = duration;
    def.delay = delay;
    def.repeat = 1;
    return def;
}

// One sprite is reused for several pieces, so position, size and flip are all set each time;
// otherwise the last piece's values would carry over.
void DrawPiece(GameGraphic* graphic, GameSprite* sprite, float x, float y, float width, float height,
               FlipEnum flip) {
    sprite->position.Set(x, y);
    sprite->size.Set(width, height);
    sprite->flip = flip;
    sprite->Draw(graphic);
}

}  // namespace

ToastMessageItem::ToastMessageItem(char const* message, float size, b2Vec2 const& at, float display, float delay)
    : textSize(size), position(at), text(message != nullptr ? message : ""), displayTime(display) {
    actions = new GameActionManager();
    actions->runWhilePaused = true;
    mask = WidgetSupport::MakeSprite("game_images/mask");
    corner = WidgetSupport::MakeSprite("game_images/round_corner");
    // Only the fade's number is kept, because its end drives the next step; the end of the slide
    // matches no stored number and is ignored.
    actions->AddAction(position.y, Slide(position.y, position.y + kShowRise, kShowTime, delay), this);
    showAction = actions->AddAction(opacity, Slide(0.0f, 1.0f, kShowTime, delay), this);
}

ToastMessageItem::~ToastMessageItem() {
    delete actions;
    delete mask;
    delete corner;
}

void ToastMessageItem::DidFinishAction(int actionId) {
    // 0 marks an idle number, so without this check an id of 0 would match a cleared showAction.
    if (actionId == 0) {
        return;
    }
    if (actionId == showAction) {
        showAction = 0;
        // The display time counts from the end of the fade-in: with delay 0 and displayTime 60,
        // hiding starts after about 70 frame units and the toast is dead after about 85.
        timerAction = actions->AddItem(std::make_unique<ActionScheduleItem>(displayTime, false), this);
    } else if (actionId == timerAction) {
        timerAction = 0;
        HideToastMessage();
    } else if (actionId == hideAction) {
        alive = false;
    }
}

void ToastMessageItem::HideToastMessage() {
    // hideAction is not cleared when the fade ends, so a toast hides at most once.
    if (hideAction != 0) {
        return;
    }
    if (timerAction != 0) {
        actions->StopAction(timerAction);
        timerAction = 0;
    }
    actions->AddAction(position.y, Slide(position.y, position.y + kHideRise, kHideTime, 0.0f), this);
    hideAction = actions->AddAction(opacity, Slide(opacity, 0.0f, kHideTime, 0.0f), this);
}

void ToastMessageItem::Draw(GameGraphic* graphic) {
    if (!alive || graphic == nullptr) {
        return;
    }
    // Drawn first so that the text lies on top of the box.
    DrawBackground(graphic);
    graphic->PushColor();
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(textSize);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity));
    graphic->DrawString(text.c_str(), position, 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, true, false,
                        true);
    if (graphic->text.currentFont != nullptr) {
        textExtent = graphic->text.currentFont->lastSize;
    }
    graphic->PopColor();
}

void ToastMessageItem::DrawBackground(GameGraphic* graphic) {
    // The text is measured by its first draw; until then there is nothing to fit the box to.
    if (textExtent.x < kUnmeasured) {
        return;
    }
    const float w = textExtent.x;
    const float h = textExtent.y;
    const float x = position.x;
    const float y = position.y;
    graphic->PushColor();
    graphic->SetColor(GameColor(kBoxColour.r, kBoxColour.g, kBoxColour.b, opacity * kBoxColour.a));
    // The pieces meet without overlapping, as a translucent overlap would show darker. For w = 20
    // and h = 6 the middle is 24 x 4, the two strips are 20 x 2 centred 3 from the middle, and the
    // corners fill the 2 x 2 gaps at the ends of the strips, making 24 x 8 in all.
    DrawPiece(graphic, mask, x, y, w + 4.0f, h - 2.0f, FLIP_NONE);
    DrawPiece(graphic, mask, x, y + h * 0.5f, w, 2.0f, FLIP_NONE);
    DrawPiece(graphic, mask, x, y - h * 0.5f, w, 2.0f, FLIP_NONE);
    const float right = x + w * 0.5f + 1.0f;
    const float left = x - w * 0.5f - 1.0f;
    DrawPiece(graphic, corner, right, y + h * 0.5f, kCorner, kCorner, FLIP_NONE);
    DrawPiece(graphic, corner, right, y - h * 0.5f, kCorner, kCorner, FLIP_VERTICAL);
    DrawPiece(graphic, corner, left, y - h * 0.5f, kCorner, kCorner, FLIP_BOTH);
    DrawPiece(graphic, corner, left, y + h * 0.5f, kCorner, kCorner, FLIP_HORIZONTAL);
    graphic->PopColor();
}
