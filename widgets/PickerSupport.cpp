/*
 * Finds pictures by name and describes a one-shot fade; LinearFade starts nothing itself, so its
 * definition has no effect until it is given to an action manager.
 */
#include "widgets/PickerSupport.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameImageManager.h"
#include "app/ui/ActionItemDef.h"

GameImage* ListedImage(char const* name)
{
    if (GAME_CONTEXT == nullptr || GAME_CONTEXT->imageManager == nullptr)
        return nullptr;
    return GAME_CONTEXT->imageManager->FindImage(name);
}

ActionItemDef LinearFade(float from, float to)
{
    ActionItemDef def;
    def.curve = 0;
    def.startValue = from;
    def.endValue = to;
    def.duration = 30.0f;
    def.power = 2;
    def.repeat = 1;
    return def;
}
