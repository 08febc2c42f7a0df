#pragma once

#include "world_plugins/SoundTextEnum.h"

#include <box2d/box2d.h>

// Where fighters, skills, plug-ins and items show comic sound words. Holders keep the
// pointer they are given; a holder whose pointer is null shows nothing.
class SoundText {
public:
    virtual ~SoundText() = default;

    // Shows the word of `kind` at the world point, at the kind's size, placed clear of the
    // words already shown. Cannot fail.
    virtual void AddSoundText(SoundTextEnum kind, const b2Vec2& position) = 0;
};
