/*
 * Turns finger 0 into presses and clicks and draws the button in the matching look. ProcessInput
 * and Draw both work from the sprite, whose position, size, angle and anchor also give HitTest its
 * area. `pressed` remembers that a press began here, while `state` follows whether the finger is
 * over the button now and so picks the dimmed look. The finger's camera position must be current
 * before ProcessInput runs. A labelled button with an unsized sprite gets its size in Draw, so it
 * has to be drawn once before its text can be hit.
 */
#include "app/ui/GameButton.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButtonDelegate.h"
#include "app/ui/GameInput.h"
#include "app/ui/WidgetSupport.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr float kInvisibleOpacity = 0.00001f;
// A disabled or held button shows at this share of its opacity.
constexpr float kDimmedPicture = 0.3f;
// ... and its coloured label at this share.
constexpr float kDimmedLabel = 0.05f;
constexpr char kClickSound[] = "button";
constexpr char kBlankPicture[] = "framework_images/blank";

// A button made before the context exists gets null and plays no click; InitWithImage looks the
// manager up again through ResetFields.
GameSoundManager* ContextSoundManager() {
    return GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr;
}

}  // namespace

GameButton::GameButton() {
    soundManager = ContextSoundManager();
}

GameButton::GameButton(GameImage* image, char const* text, char const* font, float size,
                       GameButtonDelegate* owner) {
    soundManager = ContextSoundManager();
    delegate = owner;
    // A null image still gets a sprite, one without frames, because HitTest, ProcessInput and Draw
    // all give up when there is none.
    sprite = image != nullptr ? new GameSprite(image) : new GameSprite(std::vector<GameImage*>());
    sprite->size.SetZero();
    SetLabel(text);
    // Only the pointer is kept, unlike the label's text, so the font name must stay valid for as
    // long as the button is drawn.
    fontName = font;
    fontSize = size;
}

GameButton::GameButton(char const* text, char const* font, float size, GameButtonDelegate* owner) {
    soundManager = ContextSoundManager();
    delegate = owner;
    sprite = WidgetSupport::MakeSprite(kBlankPicture);
    sprite->size.SetZero();
    SetLabel(text);
    fontName = font;
    fontSize = size;
}

GameButton::~GameButton() {
    delete sprite;
}

void GameButton::SetLabel(char const* text) {
    label[0] = '\0';
    if (text != nullptr) {
        // strncpy writes no terminator when the text has 255 characters or more, so the last byte
        // is set by hand and longer text is cut.
        std::strncpy(label, text, kLabelCapacity - 1);
        label[kLabelCapacity - 1] = '\0';
    }
}

// Leaves sprite and delegate alone: InitWithImage sets the first before this call and the second
// after it.
void GameButton::ResetFields() {
    soundManager = ContextSoundManager();
    enabled = true;
    pressed = false;
    state = kStateNormal;
    toggled = false;
    label[0] = '\0';
    fontName = nullptr;
    fontSize = 0.0f;
    labelRasterSize = 0.0f;
    labelBold = false;
    labelOutline = false;
    labelOffset.SetZero();
    labelColor = GameColor(0.0f, 0.0f, 0.0f, 0.0f);
    opacity = 1.0f;
    margin = 0.0f;
    extendTop = 0.0f;
    extendBottom = 0.0f;
    extendLeft = 0.0f;
    extendRight = 0.0f;
}

void GameButton::InitWithImage(GameImage* normal, GameImage* second, GameButtonDelegate* owner) {
    std::vector<GameImage*> frames;
    // Null images are skipped, so a lone second image becomes frame 0 and a click has no other
    // frame to show.
    if (normal != nullptr) {
        frames.push_back(normal);
    }
    if (second != nullptr) {
        frames.push_back(second);
    }
    delete sprite;
    sprite = new GameSprite(frames);
    ResetFields();
    delegate = owner;
}

bool GameButton::HitTest(b2Vec2 const& p) const {
    if (sprite == nullptr) {
        return false;
    }
    // With a sprite 100 wide at x = 0, anchor 0 and extendRight 20, the width is 120 and the pivot
    // moves to 10, so the area runs from -50 to 70: only the right side has grown.
    const float width = sprite->size.x + 2.0f * margin + extendLeft + extendRight;
    const float height = sprite->size.y + 2.0f * margin + extendTop + extendBottom;
    // The extends move the pivot along the screen axes, not along the turned sprite.
    const b2Vec2 pivot(sprite->position.x + (extendRight - extendLeft) * 0.5f,
                       sprite->position.y + (extendTop - extendBottom) * 0.5f);
    const b2Vec2 centre(pivot.x - sprite->anchor.x * width, pivot.y - sprite->anchor.y * height);
    return WidgetSupport::InsideTurnedRectangle(p, centre, b2Vec2(width, height), sprite->angle);
}

void GameButton::ProcessInput(GameInput* input) {
    if (input == nullptr || sprite == nullptr) {
        return;
    }
    Finger& finger = input->fingers[0];
    const b2Vec2 p(finger.camX, finger.camY);
    if (finger.state == 1) {
        if (!HitTest(p)) {
            return;
        }
        // Taken even by a disabled button: a press on it must not reach what lies behind.
        finger.state = 0;
        if (!enabled) {
            return;
        }
        state = kStateHeld;
        pressed = true;
        // The delegate may delete the button; the sound needs nothing of it.
        GameSoundManager* sound = soundManager;
        if (delegate != nullptr) {
            delegate->ButtonEventHandler(this, 1);
        }
        if (sound != nullptr) {
            sound->PlaySound(kClickSound, 1.0f, false);
        }
        return;
    }
    // Unlike the press, the release stays in the finger, so widgets polled later also see it and
    // can end their own grabs.
    if (finger.state == 2) {
        state = kStateNormal;
        const bool click = pressed && HitTest(p);
        // Cleared before the callbacks, which may delete the button.
        pressed = false;
        if (!click) {
            return;
        }
        // Switches between frames 0 and 1. The modulo keeps a one-frame sprite on frame 0, since 1
        // % 1 is 0.
        if (sprite->frameCount > 0) {
            sprite->frameIndex = sprite->frameIndex == 0 ? 1 % sprite->frameCount : 0;
        }
        toggled = !toggled;
        if (delegate != nullptr) {
            // Copied because the first callback may delete the button, after which its delegate
            // field can't be read for the second.
            GameButtonDelegate* owner = delegate;
            owner->ButtonEventHandler(this, 2);
            owner->ButtonClickEventHandler(this);
        }
        return;
    }
    // Sliding off only drops the held look; `pressed` stays set, so sliding back restores it and a
    // release there still clicks. Movement is judged by screen position, so a camera moving under
    // a still finger doesn't update the look until the finger moves or lifts.
    if (pressed && (finger.prevX != finger.x || finger.prevY != finger.y)) {
        state = HitTest(p) ? kStateHeld : kStateNormal;
    }
}

void GameButton::Draw(GameGraphic* graphic) {
    if (opacity < kInvisibleOpacity || graphic == nullptr || sprite == nullptr) {
        return;
    }
    const bool dimmed = !enabled || state == kStateHeld;
    graphic->PushColor();
    // Saved before SetColor replaces it, so the label's alpha isn't multiplied by the picture's
    // dimming as well. At alpha 1 and opacity 0.5, a held button's picture gets 0.15 and an opaque
    // label colour 0.025.
    const float a = graphic->color.a;
    GameColor pictureColor = graphic->color;
    pictureColor.a = a * opacity * (dimmed ? kDimmedPicture : 1.0f);
    graphic->SetColor(pictureColor);
    sprite->Draw(graphic);

    if (label[0] != '\0') {
        graphic->text.SetFont(fontName);
        graphic->text.SetFontSize(fontSize);
        // Without a label colour the picture's colour stays set, so the text dims to 0.3 instead
        // of 0.05.
        if (labelColor.a > 0.0f) {
            GameColor textColor = labelColor;
            textColor.a = labelColor.a * a * opacity * (dimmed ? kDimmedLabel : 1.0f);
            graphic->SetColor(textColor);
        }
        const b2Vec2 at = sprite->position + labelOffset;
        if (labelRasterSize > 0.0f) {
            graphic->DrawString(label, at, sprite->angle, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER,
                                labelRasterSize, labelBold, labelOutline);
        } else {
            graphic->DrawString(label, at, sprite->angle, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER,
                                labelBold, labelOutline, false);
        }
        // Text-only buttons take their hit area from the text they show.
        TextFont* font = graphic->text.currentFont;
        // Measured after DrawString, which is when the font knows the text's size. A size that is
        // no longer 0 is kept, so a later change of label doesn't resize the hit area unless the
        // owner zeroes the size.
        if (sprite->size.x == 0.0f && font != nullptr) {
            sprite->size.x = std::fmax(font->lastSize.x, 0.0f);
        }
        if (sprite->size.y == 0.0f) {
            sprite->size.y = fontSize;
        }
    }
    graphic->PopColor();
}
