/*
 * Stops both tweens of a move and clears their numbers, even without a manager.
 */
#include "widgets/SlidingPanel.h"

#include "app/ui/GameActionManager.h"

void SlidingPanel::Stop(GameActionManager* manager, int& id)
{
    if (id != 0 && manager != nullptr) {
        manager->StopAction(lead);
        manager->StopAction(id);
    }
    lead = 0;
    id = 0;
}
