/*
 * Serves menus that work straight from the global game context: a scoped camera view, button
 * polling and making, picture lookup and the slide of a menu's offset. A slide changes an offset
 * the menu owns, the same kind of value a ViewScope can be centred on, and AtRest tells when it is
 * back at zero. Without a context, the view scope and polling do nothing.
 */
#include "screens/MenuView.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButtonDelegate.h"
#include "app/ui/GameInput.h"

namespace menu {

namespace {

// Buttons fainter than this are neither drawn nor polled.
constexpr float kInvisible = 1e-5f;
constexpr float kSlideTime = 30.0f;

}  // namespace

ViewScope::ViewScope(b2Vec2 const& centre)
    : camera(GAME_CONTEXT != nullptr ? GAME_CONTEXT->camera : nullptr)
{
    if (camera == nullptr)
        return;
    camera->BackupCamera();
    camera->zoom = 1.0f;
    camera->centre = centre;
    camera->UpdateCamera();
}

ViewScope::~ViewScope()
{
    // This is the pointer taken at construction, so the camera restored is the one that was backed
    // up.
    if (camera != nullptr)
        camera->RestoreCamera();
}

GameInput* Input() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->input : nullptr; }

void PollButton(GameButton* button, GameButtonDelegate* owner)
{
    GameInput* input = Input();
    if (button == nullptr || input == nullptr || button->opacity < kInvisible)
        return;
    button->ProcessInput(input);
    // The report goes to `owner`, not to the button's own delegate, and repeats on each poll while
    // the button is held.
    if (button->state == GameButton::kStateHeld && owner != nullptr)
        owner->ButtonEventHandler(button, GameButton::kStateHeld);
}

GameImage* Picture(char const* name)
{
    if (GAME_CONTEXT == nullptr || GAME_CONTEXT->imageManager == nullptr)
        return nullptr;
    return GAME_CONTEXT->imageManager->FindImage(name);
}

GameButton* MakeImageButton(char const* normal, char const* second, b2Vec2 const& size, b2Vec2 const& centre,
                            GameButtonDelegate* owner)
{
    auto* button = new GameButton();
    // Picture may give null here. This call comes first because the next lines use the button's
    // sprite.
    button->InitWithImage(Picture(normal), Picture(second), owner);
    button->sprite->size = size;
    button->sprite->position = centre;
    return button;
}

int StartSlide(GameActionManager* manager, b2Vec2* offset, b2Vec2 const& target, ActionItemDelegate* owner)
{
    ActionItemDef def;
    def.curve = 1;
    def.power = 1;
    // Starting from the current offset lets a slide begun halfway through another go on without a
    // jump.
    def.startPoint = *offset;
    def.endPoint = target;
    def.duration = kSlideTime;
    def.repeat = 1;
    // The item gets the pointer itself, so the offset must stay alive while the slide runs.
    return manager->AddItem(new ActionV2Item(offset, def), owner);
}

// The opacity limit doubles as a distance tolerance, which spares an exact comparison of floats
// with zero.
bool AtRest(b2Vec2 const& offset) { return offset.Length() < kInvisible; }

}  // namespace menu
