/*
 * Puts the camera into a plain menu view for a scope and does the small calculations menus share
 * for buttons, tweens, strips and pictures. The view is saved on entry and restored on exit, so
 * layout and touch tests belong inside the scope. The helpers keep no state: tween ids, drag flags
 * and offsets live with the caller and are changed through references.
 */
#include "screens/MenuSupport.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameButtonDelegate.h"
#include "app/ui/GameInput.h"
#include "app/ui/WidgetSupport.h"

#include <cmath>

namespace {

GameCamera* ContextCamera() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->camera : nullptr; }

}  // namespace

MenuView::MenuView(b2Vec2 const& centre) : MenuView(ContextCamera(), centre) {}

MenuView::MenuView(GameCamera* camera, b2Vec2 const& centre) : camera_(camera)
{
    if (camera_ == nullptr)
        return;
    // The backup must precede the assignments, or the destructor would bring back the menu's own
    // view.
    camera_->BackupCamera();
    camera_->zoom = 1.0f;
    camera_->centre = centre;
    camera_->UpdateCamera();
}

MenuView::~MenuView()
{
    if (camera_ != nullptr)
        camera_->RestoreCamera();
}

void MenuSupport::PollButton(GameButton* button, GameInput* input)
{
    if (button == nullptr || button->opacity < kInvisible)
        return;
    // A release may end in a click whose delegate deletes the button; a release never leaves
    // it held, so the button is not looked at again then.
    const bool release = input != nullptr && input->fingers[0].state == 2;
    button->ProcessInput(input);
    // The release test stands first, so that after a release the button is not read at all.
    if (!release && button->state == GameButton::kStateHeld && button->delegate != nullptr)
        button->delegate->ButtonEventHandler(button, 3);
}

void MenuSupport::StopTween(GameActionManager* manager, int& id)
{
    if (id != 0 && manager != nullptr)
        manager->StopAction(id);
    // Cleared even without a manager, so the caller's id never stays set.
    id = 0;
}

ActionItemDef MenuSupport::Tween(int curve, int power, float duration, float from, float to, float delay)
{
    ActionItemDef def;
    def.curve = curve;
    def.power = power;
    def.duration = duration;
    def.delay = delay;
    def.repeat = 1;
    def.startValue = from;
    def.endValue = to;
    return def;
}

bool MenuSupport::OnRow(GameSprite const* first, b2Vec2 const& p)
{
    // Only y counts: a picture 4 high at y 10 accepts points strictly between 8 and 12, at any x.
    return first != nullptr && std::fabs(p.y - first->position.y) < first->size.y * 0.5f;
}

bool MenuSupport::DragStrip(b2Vec2 const& p, float threshold, b2Vec2& last, bool& dragging, float& offset)
{
    if (!dragging) {
        // `last` stays put below the threshold, so slow movement adds up. With threshold 2 and
        // `last` at 0, a finger at 1.5 does nothing, at 3 it starts the drag with offset
        // unchanged, and at 5 it adds 2. The caller clears `dragging` for the next touch.
        if (std::fabs(p.x - last.x) <= threshold)
            return false;
        dragging = true;
        last = p;
    }
    offset += p.x - last.x;
    last = p;
    return true;
}

float MenuSupport::HeightAt(GameSprite const* sprite, float width)
{
    if (sprite == nullptr || sprite->naturalSize.x == 0.0f)
        return width;
    // A 200 by 100 picture at width 10 gets height 5.
    return width * sprite->naturalSize.y / sprite->naturalSize.x;
}

void MenuSupport::SetWidth(GameSprite* sprite, float width)
{
    if (sprite != nullptr)
        sprite->size.Set(width, HeightAt(sprite, width));
}

bool MenuSupport::Hits(GameSprite const* sprite, b2Vec2 const& p)
{
    if (sprite == nullptr)
        return false;
    // The anchor is a fraction of the size, counted from the centre: with anchor 0.5 and width 4
    // the centre lies 2 left of the position.
    const b2Vec2 centre(sprite->position.x - sprite->anchor.x * sprite->size.x,
                        sprite->position.y - sprite->anchor.y * sprite->size.y);
    return WidgetSupport::InsideTurnedRectangle(p, centre, sprite->size, sprite->angle);
}


float MenuSupport::FrameFactor() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f; }

void MenuSupport::PlaySound(char const* name)
{
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound(name, 1.0f, false);
}
