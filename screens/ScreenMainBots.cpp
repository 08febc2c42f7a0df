// The main screen's side of the bot picker: the custom-bots gem brings the picker in place of
// the gem menu, and its Done hands the picked bots to the mode.

#include "screens/ScreenMain.h"

#include "app/GameGlobals.h"
#include "app/ui/GameActionManager.h"
#include "modes/GameProcess.h"
#include "widgets/HudSupport.h"
#include "scene/BattleScene.h"
#include "screens/bots/BotPicker.h"
#include "screens/wallets/GemMenu.h"
#include "screens/play/MainActionMenu.h"
#include "screens/play/PlayFlow.h"
#include "screens/MenuSupport.h"

namespace {

constexpr float kPickerFadeTime = 30.0f;

}  // namespace

// The gem menu has gone for the custom bots: the picker comes down from above the view for
// the roster, whose Done uses the gem.
void ScreenMain::OpenBotPicker()
{
    // From one screen height above, down into view.
    botPicker->slideOffset.Set(0.0f, -WORLD_HEIGHT);
    botPicker->visible = false;
    botPicker->opacity = 0.0f;
    botPicker->Slide(b2Vec2(0.0f, 0.0f), true);
}

void ScreenMain::DonePickingBots()
{
    MenuSupport::StopTween(botPicker->actionManager, botPicker->fadeTweenId);
    botPicker->opacity = 1.0f;
    botPicker->fadeTweenId =
        hud::Tween(botPicker->actionManager, botPicker->opacity, 1.0f, 0.0f, kPickerFadeTime, 0.0f, botPicker);
    // The gem menu waits at rest for its next opening.
    MenuSupport::StopTween(gemMenu->actionManager, gemMenu->slideTween);
    gemMenu->slideOffset.SetZero();
    gemMenu->visible = false;
    actionMenu->ShowPlayAction(true);
    scene->StopFilmCover(true);
    process->UseGem(GEM_CUSTOM);
    playFlow->Resume();
}
