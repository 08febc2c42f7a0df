#pragma once

#include "fighters/body/SoundTextEnum.h"

#include <box2d/b2_math.h>

// Where fighters, skills, plug-ins and items show comic sound words. Holders keep the
// pointer they are given; a holder whose pointer is null shows nothing.
class SoundText {
public:
    virtual ~SoundText() = default;

    // Shows the word of `kind` at the world point, at the kind's own width, placed clear of
    // the words already shown. A kind outside the table shows nothing.
    virtual void AddSoundText(SoundTextEnum kind, const b2Vec2& position) = 0;
    // The same at `width` world units (the height keeps the picture's proportions).
    virtual void AddSoundText(SoundTextEnum kind, const b2Vec2& position, float width)
    {
        (void)width;
        AddSoundText(kind, position);
    }
};
