#pragma once

#include "fighters/RDWorldPlugin.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameSprite;
class Ragdoll;

// Small red arrows at the edges of the view, one for every living fighter whose body is
// wholly out of sight, pointing toward it. Drawn in world space by its owner with the world's
// fighter list; never installed in the ragdoll world.
class BotPointer : public RDWorldPlugin {
public:
    // Where an arrow stands and where it points; `shown` false for a fighter in sight.
    struct Aim {
        bool shown = false;
        b2Vec2 anchor{0.0f, 0.0f};     // on the view's edge
        b2Vec2 direction{0.0f, 0.0f};  // unit (unless degenerate)
    };

    BotPointer();
    ~BotPointer() override;
    BotPointer(BotPointer const&) = delete;
    BotPointer& operator=(BotPointer const&) = delete;

    // An arrow for every living fighter of the list out of the current camera's view.
    void Draw(GameGraphic* graphic, std::vector<Ragdoll*> ragdolls);
    using RDWorldPlugin::Draw;

    // The arrow for a body box of centre `centre` and half extents `extent` seen by a view of
    // `viewCentre` and `viewSize`. Near a corner the arrow stays 2 units in from it and points
    // at the body, but never steeper than 1.2 toward the top right or bottom left.
    static Aim AimAt(b2Vec2 centre, b2Vec2 extent, b2Vec2 viewCentre, b2Vec2 viewSize);

    std::unique_ptr<GameSprite> sprite;  // 3 x 3
};
