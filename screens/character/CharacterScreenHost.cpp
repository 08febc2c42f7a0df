/*
 * Keeps the character screen between the menus and the fight. Open notes who asked, sends that
 * menu off, brings the screen in and pauses; DoneUpdateInfo reads the noted opener to choose the
 * way back, then hands the preview's look on. Of the stage's callbacks only `player` may be empty,
 * as the others are called untested. Without a screen, updates, drawing and both transitions do
 * nothing.
 */
#include "screens/character/CharacterScreenHost.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "screens/CharacterScreen.h"
#include "screens/StoreScreens.h"
#include "screens/play/MainActionMenu.h"
#include "screens/title/GameMenu.h"

#include <utility>

CharacterScreenHost::CharacterScreenHost(Stage stage) : stage(std::move(stage)) {}

CharacterScreenHost::~CharacterScreenHost() = default;

void CharacterScreenHost::Init()
{
    if (StoreScreens::Installed().makeCharacterScreen)
        screen = StoreScreens::Installed().makeCharacterScreen(this);
    CopyPreviewLook();
}

void CharacterScreenHost::Update(GameInput* input)
{
    if (screen)
        screen->Update(input);
}

void CharacterScreenHost::Draw(GameGraphic* graphic)
{
    if (!screen)
        return;
    graphic->SetColor(GameColor());
    screen->Draw(graphic);
}

bool CharacterScreenHost::CoversView() const { return screen && screen->CoversView(); }

void CharacterScreenHost::CopyPreviewLook()
{
    // The player may have left the world while the menus still stand, so each target is tested on
    // its own.
    Ragdoll* preview = screen ? screen->Preview() : nullptr;
    if (preview == nullptr)
        return;
    if (Ragdoll* player = stage.player ? stage.player() : nullptr)
        player->skin->Copy(preview->skin.get());
    if (stage.actionBar != nullptr)
        stage.actionBar->UpdateAvatar(preview);
    if (stage.titleMenu != nullptr)
        stage.titleMenu->UpdateAvatar(preview);
}

void CharacterScreenHost::Open(void* sender)
{
    if (!screen)
        return;
    screen->opener = sender;
    // Compares addresses: the sender must be the menu's own pointer, and the null tests keep a
    // null sender from matching an absent menu.
    if (sender == stage.titleMenu && stage.titleMenu != nullptr) {
        stage.titleMenu->Slide(b2Vec2(WORLD_WIDTH, 0.0f), true);
    } else if (sender == stage.actionBar && stage.actionBar != nullptr) {
        stage.fadeOverlayOut();
        stage.actionBar->Slide(b2Vec2(WORLD_WIDTH, 0.0f), true);
    }
    // In from the right: placed one view to the right, hidden, then slid and faded in.
    screen->Slide(b2Vec2(-WORLD_WIDTH, 0.0f), false);
    screen->Slide(b2Vec2(0.0f, 0.0f), true);
    stage.pause();
}

void CharacterScreenHost::DoneUpdateInfo()
{
    if (!screen)
        return;
    void* opener = screen->opener;
    if (opener == stage.titleMenu && stage.titleMenu != nullptr) {
        stage.titleMenu->Slide(b2Vec2(0.0f, 0.0f), true);
        screen->Slide(b2Vec2(-WORLD_WIDTH, 0.0f), true);
        stage.resume();
    } else if (opener == stage.actionBar && stage.actionBar != nullptr) {
        // Back to the fight in place: the screen fades out where it stands.
        screen->FadeOut();
        // Open slid the bar one view away and the end of that slide hid it, so both are undone by
        // hand before the buttons fade in.
        stage.actionBar->slideOffset.SetZero();
        stage.actionBar->shown = true;
        stage.actionBar->ShowPlayAction(true);
        stage.uncover();
        stage.resume();
    }
    CopyPreviewLook();
    stage.refreshMode();
}

void CharacterScreenHost::Refresh()
{
    if (screen)
        screen->Refresh();
}
