#pragma once

#include "fighters/body/RDBone.h"

#include <box2d/b2_math.h>

// Where a ki spot homes in and a magic bolt strikes: three tenths of the way from the neck
// down to the hip.
inline b2Vec2 ChestPoint(RDBone const* bone)
{
    const b2Vec2 neck = bone->Neck()->GetPosition();
    return neck + 0.3f * (bone->Hip()->GetPosition() - neck);
}
