/*
 * Shows the opening picture and fades it away. The constructor prepares the two sprites, Open
 * starts an action that takes the background's opacity from 1 to 0, and Draw paints both sprites
 * with that opacity while the action's id is set. When the action ends, DidFinishAction clears the
 * id, which stops the drawing, and then tells the delegate. Before the first Open nothing is
 * drawn.
 */
#include "scene/DoorEffect.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "scene/CameraScope.h"
#include "scene/SceneSprite.h"

namespace {

// The picture read straight from its file (the sprite deletes it with itself); without it, a
// transparent pixel.
GameSprite* LoadSprite(char const* name)
{
    GameImageManager* images = GAME_CONTEXT != nullptr ? GAME_CONTEXT->imageManager : nullptr;
    GameImage* image = images != nullptr ? images->LoadImage(name) : nullptr;
    if (image == nullptr)
        return MakeClearSprite();
    image->spriteOwned = true;
    return new GameSprite(image);
}

}  // namespace

DoorEffect::DoorEffect(DoorEffectDelegate* delegate) : doorDelegate(delegate)
{
    actionManager = new GameActionManager();
    logo = LoadSprite("game_images/logo");
    // Keeps the picture's proportions: one of 600 by 200 becomes 30 by 10 world units. The test
    // avoids dividing by a zero width.
    if (logo->naturalSize.x > 0.0f)
        logo->size.Set(kLogoWidth, kLogoWidth * logo->naturalSize.y / logo->naturalSize.x);
    doorBackground = LoadSprite("game_images/door_bg");
    doorBackground->size.Set(WORLD_WIDTH, WORLD_HEIGHT);
    TileSprite(doorBackground);
}

DoorEffect::~DoorEffect()
{
    delete logo;
    delete doorBackground;
    delete actionManager;
}

void DoorEffect::Open()
{
    actionManager->StopAction(openAction);
    isOpening = true;
    ActionItemDef def;
    def.startValue = 1.0f;
    def.endValue = 0.0f;
    def.duration = kOpenTime;
    openAction = actionManager->AddAction(doorBackground->opacity, def, this);
}

void DoorEffect::Draw(GameGraphic* graphic)
{
    if (openAction < 1)
        return;
    graphic->PushColor();
    // The logo takes the background's opacity too, so both fade as one.
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, doorBackground->opacity));
    {
        // Centres the view on the origin at zoom 1, wherever the game camera stands.
        CameraScope view(graphic->camera);
        view.Set(b2Vec2(0.0f, 0.0f), 1.0f);
        doorBackground->Draw(graphic);
        logo->Draw(graphic);
    }
    graphic->PopColor();
}

void DoorEffect::DidFinishAction(int id)
{
    if (id != openAction)
        return;
    // Cleared before the delegate is told, so that a new Open from inside the callback keeps its
    // id.
    openAction = 0;
    isOpening = false;
    if (doorDelegate != nullptr)
        doorDelegate->DoorEffectDidOpen();
}
