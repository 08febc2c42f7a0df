// The main screen's side of the character screen: making it (the player takes its preview's
// look), opening it from the title menu or the pause overlay, and taking the saved look back.

#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "modes/GameProcess.h"
#include "scene/BattleScene.h"
#include "screens/title/GameMenu.h"
#include "screens/play/MainActionMenu.h"
#include "screens/MenuSupport.h"

void ScreenMain::StartCharacterInfo()
{
    if (StoreScreens::Installed().makeCharacterScreen)
        characterInfo = StoreScreens::Installed().makeCharacterScreen(this);
    CopyPreviewLook();
}

void ScreenMain::CopyPreviewLook()
{
    Ragdoll* preview = characterInfo != nullptr ? characterInfo->Preview() : nullptr;
    if (preview == nullptr)
        return;
    if (player != nullptr)
        player->skin->Copy(preview->skin);
    if (actionMenu != nullptr)
        actionMenu->UpdateAvatar(preview);
    if (gameMenu != nullptr)
        gameMenu->UpdateAvatar(preview);
}

void ScreenMain::InfoAction(void* sender)
{
    if (characterInfo == nullptr)
        return;
    characterInfo->opener = sender;
    if (sender == gameMenu && gameMenu != nullptr) {
        gameMenu->Slide(b2Vec2(WORLD_WIDTH, 0.0f), true);
    } else if (sender == actionMenu && actionMenu != nullptr) {
        FadeOverlayOut();
        actionMenu->Slide(b2Vec2(WORLD_WIDTH, 0.0f), true);
    }
    // In from the right: placed one view to the right, hidden, then slid and faded in.
    characterInfo->Slide(b2Vec2(-WORLD_WIDTH, 0.0f), false);
    characterInfo->Slide(b2Vec2(0.0f, 0.0f), true);
    PauseGame();
}

void ScreenMain::DoneUpdateInfo()
{
    if (characterInfo == nullptr)
        return;
    void* opener = characterInfo->opener;
    if (opener == gameMenu && gameMenu != nullptr) {
        gameMenu->Slide(b2Vec2(0.0f, 0.0f), true);
        characterInfo->Slide(b2Vec2(-WORLD_WIDTH, 0.0f), true);
        Resume();
    } else if (opener == actionMenu && actionMenu != nullptr) {
        // Back to the fight in place: the screen fades out where it stands.
        characterInfo->FadeOut();
        actionMenu->slideOffset.SetZero();
        actionMenu->shown = true;
        actionMenu->ShowPlayAction(true);
        if (scene)
            scene->StopFilmCover(true);
        Resume();
    }
    CopyPreviewLook();
    if (process != nullptr)
        process->Refresh();
}

void ScreenMain::RefreshCharacterInfo()
{
    if (characterInfo == nullptr)
        return;
    characterInfo->Refresh();
}
