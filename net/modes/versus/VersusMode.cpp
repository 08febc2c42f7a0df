/*
 * Sets up and takes down what both sides of a versus match show, and hands drawing and loss events
 * to the shared lan helpers.
 */
#include "net/modes/versus/VersusMode.h"

#include "app/data/Setting.h"
#include "modes/shared/SimpleInfoDisplayer.h"
#include "net/modes/LanHostRoom.h"
#include "net/modes/LanModeSupport.h"
#include "net/objects/power/NetPowerManager.h"

void VersusMode::Draw(GameGraphic* graphic) { lan::DrawLostView(graphic, lostView, processDelegate); }

void VersusMode::LostViewDidShow() { lan::LostViewShown(processDelegate); }

void VersusMode::LostViewDidHide() { lan::LostViewHidden(processDelegate); }

void VersusMode::OpenShow()
{
    Setting const* saved = lan::Saved();
    // A missing, zero or negative saved value falls back to 1.
    gameSpeed = saved != nullptr && saved->speed > 0.0f ? saved->speed : 1.0f;
    zoom = saved != nullptr && saved->zoom > 0.0f ? saved->zoom : 1.0f;
}

void VersusMode::CloseHud()
{
    // Pointers are nulled after the delete, so a second call does nothing.
    delete lostView;
    lostView = nullptr;
    infoDisplayer.reset();
    delete powers;
    powers = nullptr;
}

void VersusMode::OpenHud(NetRagdoll* own)
{
    infoDisplayer = std::make_unique<SimpleInfoDisplayer>(own);
    lostView = new LostView(this, own);
    lostView->lifeCount = 0;
    powers = new LanPowers(own, this);
    // Without a battle scene the manager keeps its own default and the fighter is still added.
    if (battleScene != nullptr)
        powers->manager->SetScene(battleScene);
    powers->manager->AddPlayer(own);
}
