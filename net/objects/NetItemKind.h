#pragma once

#include "fighters/held/RDItemTypeEnum.h"

// One member of a replica family: the family's class built for one kind. The family's table
// row for that kind says everything else, so a member adds no code; each member is named by
// an alias beside its family (NetHammer, NetRock, NetBombFrozen...).
template <class Family, RDItemTypeEnum Kind>
class NetItemKind : public Family {
public:
    NetItemKind() : Family(Kind) {}
};
