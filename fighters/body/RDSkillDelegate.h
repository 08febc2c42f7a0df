#pragma once

#include "fighters/body/BodyTypeEnum.h"

#include <memory>

class RDBone;
class RDItem;

// The fighter as its skill sees it.
class RDSkillDelegate {
public:
    virtual ~RDSkillDelegate() = default;

    // The fighter's body.
    virtual RDBone* GetBone() = 0;
    // Puts `item` (handed over) into hand 12 or 13, deleting what that hand held.
    virtual void TakeItem(std::unique_ptr<RDItem> item, BodyTypeEnum hand) = 0;
};
