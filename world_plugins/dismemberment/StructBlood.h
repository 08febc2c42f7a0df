#pragma once

#include <box2d/b2_math.h>

#include <cstddef>
#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;

// One drop of blood: it falls under a light gravity, turned along its flight, and its life
// is also its opacity.
struct StructBlood {
    float life = 1.0f;
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 velocity{0.0f, 0.0f};  // world units per frame unit
    float angle = 0.0f;           // radians
    float scale = 0.0f;           // of the blood picture's natural size
};

// Whoever keeps the drops a wound or a stump drips.
class RDBloodEmiterDelegate {
public:
    virtual ~RDBloodEmiterDelegate() = default;
    // Takes one new drop.
    virtual void SpawBlood(StructBlood const& drop) = 0;
};

namespace blood_drops {

// A new drop at `at`, drifting a little sideways and thrown gently upward.
StructBlood MakeDrop(b2Vec2 const& at);
// One step of a dripping source's life and timer at the game speed: true when a drop is due,
// the timer then set to the next one, 5 to 10 frame units away.
bool Drip(float& life, float& timer);
// Steps every emitter, last first, and deletes those whose life has run out.
template <typename Emiter>
void StepEmiters(std::vector<std::unique_ptr<Emiter>>& emiters)
{
    for (size_t i = emiters.size(); i-- > 0;) {
        emiters[i]->Update();
        if (emiters[i]->life <= 0.0f)
            emiters.erase(emiters.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
// One step of every drop at the game speed: a drop lives 40 frame units at normal speed.
void Step(std::vector<StructBlood>& drops);
// Every drop in red at its life's opacity, with `sprite` (null draws nothing).
void Draw(GameGraphic* graphic, GameSprite* sprite, std::vector<StructBlood> const& drops);

}  // namespace blood_drops
