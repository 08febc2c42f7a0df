#pragma once

#include "fighters/body/BodyTypeEnum.h"
#include "fighters/body/RDBone.h"
#include "fighters/control/AIMath.h"

// Looking a fighter's parts up by number, always through its current body: the speed force
// may swap the body for another, so no plug-in keeps a part's Box2D body between frames.
namespace body_parts {

// The body of part 1..15, or null (also without a body).
inline b2Body* Body(RDBone* bone, int part)
{
    return bone != nullptr ? AIMath::PartBody(bone, part) : nullptr;
}

// Which of the fifteen parts `body` is, checked from 1 up; BODY_NONE when none.
inline BodyTypeEnum PartOf(RDBone* bone, const b2Body* body)
{
    if (bone == nullptr || body == nullptr)
        return BODY_NONE;
    for (int part = BODY_HEAD; part <= BODY_RIGHT_FOOT_BLOCK; ++part) {
        if (AIMath::PartBody(bone, part) == body)
            return static_cast<BodyTypeEnum>(part);
    }
    return BODY_NONE;
}

// The mask of the part's first fixture, 0 without one.
inline uint16_t Mask(RDBone* bone, int part)
{
    const b2Body* body = Body(bone, part);
    const b2Fixture* f = body != nullptr ? body->GetFixtureList() : nullptr;
    return f != nullptr ? f->GetFilterData().maskBits : 0;
}

// A part is intact while bit 0x0002 of its mask is set; cutting clears it.
inline bool Intact(RDBone* bone, int part) { return (Mask(bone, part) & 0x0002) != 0; }

}  // namespace body_parts
