#include "modes/shared/BotInfo.h"

#include "app/GameGlobals.h"
#include "app/ui/ActionScheduleItem.h"
#include "app/ui/GameActionManager.h"
#include "fighters/Ragdoll.h"
#include "modes/shared/AvatarInfo.h"
#include "modes/shared/HudSupport.h"

namespace {

// Curves and powers of the action manager.
constexpr int kEaseOut = 1;
constexpr int kEaseIn = 2;
constexpr int kCube = 1;
constexpr int kFourth = 2;

int Tween(GameActionManager* manager, float& value, float from, float to, int curve, int power, float duration,
          float delay, ActionItemDelegate* owner)
{
    ActionItemDef def;
    def.curve = curve;
    def.power = power;
    def.startValue = from;
    def.endValue = to;
    def.duration = duration;
    def.delay = delay;
    return manager->AddAction(value, def, owner);
}

}  // namespace

BotInfo::BotInfo(Ragdoll* ragdoll, InfoSlot* place, float size)
    : actionManager(new GameActionManager()), avatar(new AvatarInfo(ragdoll, place->position, size)), slot(place)
{
    slot->occupant = this;
}

BotInfo::~BotInfo()
{
    FreeSlot();
    delete actionManager;
    delete avatar;
}

float BotInfo::OffscreenY() const { return WORLD_HEIGHT / 2.0f + 0.67f * avatar->size; }

void BotInfo::Show(bool /*animated*/)
{
    avatar->alpha = 0.0f;
    const float y = avatar->position.y;
    Tween(actionManager, avatar->position.y, OffscreenY(), y, kEaseOut, kCube, tweenDuration, 0.0f, this);
    showActionId = Tween(actionManager, avatar->alpha, 0.0f, 1.0f, kEaseIn, kCube, tweenDuration, 0.0f, this);
}

void BotInfo::Hide()
{
    StopAll();
    avatar->alpha = 1.0f;
    const float dying = avatar->ragdoll != nullptr ? avatar->ragdoll->GetDyingTime() : 0.0f;
    // A fighter already removed has no dying time left: the card then leaves at once.
    const float delay = dying - tweenDuration - 1.0f;
    releaseTimerId = actionManager->AddItem(new ActionScheduleItem(delay, false), this);
    Tween(actionManager, avatar->position.y, avatar->position.y, OffscreenY(), kEaseIn, kCube, tweenDuration, delay,
          this);
    hideActionId = Tween(actionManager, avatar->alpha, 1.0f, 0.0f, kEaseOut, kCube, tweenDuration, delay, this);
}

void BotInfo::SlideTo(InfoSlot* target)
{
    StopAll();
    FreeSlot();
    slot = target;
    slot->occupant = this;
    moveActionId =
        Tween(actionManager, avatar->position.x, avatar->position.x, target->position.x, kEaseOut, kFourth,
              tweenDuration, 0.0f, this);
}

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
    showActionId = hideActionId = moveActionId = releaseTimerId = 0;
}

void BotInfo::FreeSlot()
{
    if (slot != nullptr && slot->occupant == this)
        slot->occupant = nullptr;
}
