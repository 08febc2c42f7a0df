/*
 * Animates a HUD card with tweens that act on the avatar's position and alpha. The steps that
 * matter later keep their ids in fields, and DidFinishAction matches a finished id to clear it and
 * take the next step. Card and slot point at each other, so every move or leave must also settle
 * who occupies the slot.
 */
#include "modes/shared/BotInfo.h"

#include "app/GameGlobals.h"
#include "app/ui/ActionScheduleItem.h"
#include "app/ui/GameActionManager.h"
#include "fighters/body/Ragdoll.h"
#include "modes/shared/AvatarInfo.h"
#include "widgets/HudSupport.h"

BotInfo::BotInfo(Ragdoll* ragdoll, InfoSlot* place, float size)
    : actionManager(std::make_unique<GameActionManager>()),
      avatar(std::make_unique<AvatarInfo>(ragdoll, place->position, size)),
      slot(place)
{
    slot->occupant = this;
}

BotInfo::~BotInfo()
{
    FreeSlot();
}

// The position is the head's centre, so a size of 6 puts it 4.02 above the edge, clear of the 3
// units of its lower half.
float BotInfo::OffscreenY() const { return WORLD_HEIGHT / 2.0f + 0.67f * avatar->size; }

void BotInfo::Show(bool /*animated*/)
{
    avatar->alpha = 0.0f;
    const float y = avatar->position.y;
    hud::Tween(actionManager.get(), avatar->position.y, OffscreenY(), y, tweenDuration, 0.0f, this, hud::kEaseOut,
               hud::kCube);
    showActionId =
        hud::Tween(actionManager.get(), avatar->alpha, 0.0f, 1.0f, tweenDuration, 0.0f, this, hud::kEaseIn, hud::kCube);
}

void BotInfo::Hide()
{
    StopAll();
    avatar->alpha = 1.0f;
    // For a dying time of 60 the delay is 60 - 15 - 1 = 44, so the fade ends at 59.
    const float dying = avatar->ragdoll != nullptr ? avatar->ragdoll->GetDyingTime() : 0.0f;
    // A fighter already removed has no dying time left: the card then leaves at once.
    const float delay = dying - tweenDuration - 1.0f;
    releaseTimerId = actionManager->AddItem(std::make_unique<ActionScheduleItem>(delay, false), this);
    hud::Tween(actionManager.get(), avatar->position.y, avatar->position.y, OffscreenY(), tweenDuration, delay, this,
               hud::kEaseIn, hud::kCube);
    hideActionId = hud::Tween(actionManager.get(), avatar->alpha, 1.0f, 0.0f, tweenDuration, delay, this, hud::kEaseOut,
                              hud::kCube);
}

void BotInfo::SlideTo(InfoSlot* target)
{
    StopAll();
    FreeSlot();
    slot = target;
    slot->occupant = this;
    moveActionId = hud::Tween(actionManager.get(), avatar->position.x, avatar->position.x, target->position.x,
                              tweenDuration, 0.0f, this, hud::kEaseOut, hud::kFourth);
}

// A leave counts from the call of Hide, its waiting time included.
bool BotInfo::IsMoving() const { return showActionId != 0 || hideActionId != 0 || moveActionId != 0; }

void BotInfo::Draw(GameGraphic* graphic)
{
    if (!isShown)
        return;
    hud::ScreenSpace screen;
    avatar->Draw(graphic);
}

void BotInfo::DidFinishAction(int actionId)
{
    // Idle fields hold 0, so an id of 0 would match the first of them.
    if (actionId == 0)
        return;
    if (actionId == showActionId) {
        showActionId = 0;
    } else if (actionId == hideActionId) {
        hideActionId = 0;
        isShown = false;
    } else if (actionId == moveActionId) {
        moveActionId = 0;
    } else if (actionId == releaseTimerId) {
        releaseTimerId = 0;
        FreeSlot();
    }
}

void BotInfo::StopAll()
{
    // The drop's unnamed height tween goes too.
    for (ActionItem* action : actionManager->actions)
        action->Stop();
    // With the ids cleared, a late report from a stopped action matches nothing.
    showActionId = hideActionId = moveActionId = releaseTimerId = 0;
}

void BotInfo::FreeSlot()
{
    // Another card may have taken the slot meanwhile; its claim must survive this card's release.
    if (slot != nullptr && slot->occupant == this)
        slot->occupant = nullptr;
}
