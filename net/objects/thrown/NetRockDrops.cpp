/*
 * Finds the world's weapon-drop plug-in, or appends one, and starts its rock timer.
 */
#include "net/objects/thrown/NetRockDrops.h"

#include "fighters/RagdollWorld.h"
#include "world_plugins/pickups/RDWPWeapon.h"

namespace NetRockDrops {

RDWPWeapon* Start(DropSceneDelegate* scene, RagdollWorld* world)
{
    if (world == nullptr)
        return nullptr;
    RDWPWeapon* weapons = nullptr;
    for (RDWorldPlugin* plugin : world->Plugins()) {
        if ((weapons = dynamic_cast<RDWPWeapon*>(plugin)) != nullptr)
            break;
    }
    // The pointer is null here when no plug-in matched, since each failed cast overwrites it; a
    // plug-in already present is reused.
    if (weapons == nullptr)
        weapons = world->AddPlugin(std::make_unique<RDWPWeapon>(scene));
    weapons->StartRockDrops();
    return weapons;
}

}  // namespace NetRockDrops
