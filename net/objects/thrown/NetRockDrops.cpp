#include "net/objects/thrown/NetRockDrops.h"

#include "fighters/RagdollWorld.h"
#include "world_plugins/pickups/RDWPWeapon.h"

namespace NetRockDrops {

RDWPWeapon* Start(DropSceneDelegate* scene, RagdollWorld* world)
{
    if (world == nullptr)
        return nullptr;
    RDWPWeapon* weapons = nullptr;
    for (RDWorldPlugin* plugin : world->plugins) {
        if ((weapons = dynamic_cast<RDWPWeapon*>(plugin)) != nullptr)
            break;
    }
    if (weapons == nullptr) {
        weapons = new RDWPWeapon(scene);
        world->AddPlugin(weapons);
    }
    weapons->StartRockDrops();
    return weapons;
}

}  // namespace NetRockDrops
