// The main screen's side of slow motion, the speed force and the opening door.

#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/GameProcess.h"
#include "scene/DoorEffect.h"
#include "scene/SpeedForce.h"

// Slow motion on the first map and the opening door.
void ScreenMain::StartEffects()
{
    slowMotion = std::make_unique<SlowMotion>(this, scene.get(), player);
    // Nothing waits for the door: it has no delegate.
    doorEffect = std::make_unique<DoorEffect>(nullptr);
    doorEffect->Open();
}

// The speed force's copy world, stepped while the player lives in it.
void ScreenMain::UpdateSpeedForce()
{
    SpeedForce* force = slowMotion ? slowMotion->speedForce.get() : nullptr;
    if (force != nullptr && force->IsInside())
        force->world->Update();
}

void ScreenMain::NotificationCallback(int id, void* data)
{
    for (ScreenComponent* component : components)
        if (component->Notify(id, data))
            return;
    // Going to the background or closing the window: the coins and weapons of the fight so
    // far are kept, whatever happens to the run next.
    if (id == NOTIFICATION_ENTER_BACKGROUND && setting != nullptr)
        setting->Save("setting.dat");
}

void ScreenMain::ChangeSpeed(float speed) { ChangeGameSpeed(speed); }
