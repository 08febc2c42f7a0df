#pragma once

#include "fighters/body/Ragdoll.h"
#include "fighters/held/RDItem.h"

#include <memory>
#include <utility>

// The tests' way into a fighter's hands: a test that puts an item into a hand the way the
// fighter's own pick-up does (no power multiplier, no update at once) goes through here. The
// game has no such door.
class RagdollTestAccess {
public:
    static void PutInHand(Ragdoll* fighter, std::unique_ptr<RDItem> item, BodyTypeEnum hand)
    {
        fighter->Slot(hand) = std::move(item);
    }
};
