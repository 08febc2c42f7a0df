/*
 * Puts blank clothes on a fighter whose skin has none; a null fighter or missing skin is ignored.
 */
#include "net/modes/LanFighters.h"

#include "fighters/body/RDClothes.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"

namespace lan {

void KeepClothesOn(Ragdoll* fighter)
{
    if (fighter != nullptr && fighter->skin != nullptr && fighter->skin->clothes == nullptr)
        fighter->skin->clothes = new BlankClothes();
}

}  // namespace lan
