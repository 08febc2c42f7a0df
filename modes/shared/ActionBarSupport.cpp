#include "modes/shared/ActionBarSupport.h"

#include "modes/GameProcessDelegate.h"
#include "widgets/ActionBarButtons.h"

namespace hud {

namespace {

ActionBarButtons* ActionBar(GameProcessDelegate* screen)
{
    return screen != nullptr ? static_cast<ActionBarButtons*>(screen->GetExtendVariable(EXTEND_ACTION_MENU)) : nullptr;
}

}  // namespace

float ActionBarOpacity(GameProcessDelegate* screen)
{
    ActionBarButtons* bar = ActionBar(screen);
    return bar != nullptr ? bar->PauseOpacity() : 1.0f;
}

void SetGemButtonEnabled(GameProcessDelegate* screen, bool enabled)
{
    if (ActionBarButtons* bar = ActionBar(screen))
        bar->EnableGemButton(enabled);
}

bool WeaponMenuShown(GameProcessDelegate* screen)
{
    return screen != nullptr && screen->GetExtendVariable(EXTEND_SHOWN_WEAPON_MENU) != nullptr;
}

}  // namespace hud
