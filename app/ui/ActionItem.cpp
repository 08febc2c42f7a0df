/*
 * Ends an action through its flags alone, without deleting it.
 */
#include "app/ui/ActionItem.h"

void ActionItem::Stop() {
    running = false;
    stopped = true;
}
