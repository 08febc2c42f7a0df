#pragma once

#include <vector>

class Ragdoll;

// The world as an item sees it: items that act on several fighters at once walk its list.
class RDItemDelegate {
public:
    virtual ~RDItemDelegate() = default;

    // The battle's active fighters, in the world's order, whatever their health.
    virtual std::vector<Ragdoll*> GetRagdollList() = 0;
};
