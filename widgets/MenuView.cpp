/*
 * Gives menus a camera view for the length of a scope, image buttons found by picture name, and
 * the slide of their offset. ViewScope replaces the camera's view when built and puts the former
 * one back when destroyed, so a menu's drawing belongs inside its life. StartSlide works on the
 * caller's offset through a pointer, so that offset must outlive the tween.
 */
#include "widgets/MenuView.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"

namespace menu {

namespace {

// Offsets shorter than this are (0, 0).
constexpr float kAtRest = 1e-5f;
constexpr float kSlideTime = 30.0f;

}  // namespace

ViewScope::ViewScope(b2Vec2 const& centre)
    : camera(GAME_CONTEXT != nullptr ? GAME_CONTEXT->camera : nullptr)
{
    if (camera == nullptr)
        return;
    // Must come before zoom and centre are overwritten, or the destructor would restore the menu
    // view itself.
    camera->BackupCamera();
    camera->zoom = 1.0f;
    camera->centre = centre;
    camera->UpdateCamera();
}

ViewScope::~ViewScope()
{
    if (camera != nullptr)
        camera->RestoreCamera();
}

GameImage* Picture(char const* name)
{
    if (GAME_CONTEXT == nullptr || GAME_CONTEXT->imageManager == nullptr)
        return nullptr;
    return GAME_CONTEXT->imageManager->FindImage(name);
}

GameButton* MakeImageButton(char const* normal, char const* second, b2Vec2 const& size, GameButtonDelegate* owner)
{
    auto* button = new GameButton();
    button->InitWithImage(Picture(normal), Picture(second), owner);
    button->sprite->size = size;
    return button;
}

int StartSlide(GameActionManager* manager, b2Vec2* offset, b2Vec2 const& target, ActionItemDelegate* owner)
{
    ActionItemDef def;
    def.curve = 1;
    def.power = 1;
    // Starting from the present offset keeps a slide begun halfway from jumping.
    def.startPoint = *offset;
    def.endPoint = target;
    def.duration = kSlideTime;
    def.repeat = 1;
    return manager->AddItem(std::make_unique<ActionV2Item>(offset, def), owner);
}

bool AtRest(b2Vec2 const& offset) { return offset.Length() < kAtRest; }

}  // namespace menu
