#pragma once

#include <box2d/box2d.h>

#include <vector>

// The static hull bodies of the ships: a deck, pads and walls built as one static body from
// boxes and edge chains, with the ground rules every map body follows (what fighters stand
// on, pass from below, drop through, and what lying items rest on).
class ShipHull {
public:
    enum Kind {
        BOX,          // solid box: ground and item floor (0x0012)
        DROP_EDGES,   // one-way platform fighters may drop through (0x0036)
        GROUND_EDGES, // one-way ground fighters cannot drop through (0x0016)
    };
    // One piece of a hull. A chain carries bodies on the left of its direction, so a deck
    // drawn left to right is stood on from above and passed from below.
    struct Shape {
        Kind kind = BOX;
        b2Vec2 centre{0.0f, 0.0f};      // box
        b2Vec2 size{0.0f, 0.0f};        // box: full width and height
        std::vector<b2Vec2> points;     // chains: one edge per pair of neighbours
    };

    // A box piece and a chain piece.
    static Shape Box(float width, float height, b2Vec2 centre);
    static Shape Chain(Kind kind, std::vector<b2Vec2> points);
    // One static body at the origin holding every piece; a chain of fewer than two points,
    // a zero-length edge or an empty box adds nothing.
    static b2Body* Create(b2World* world, std::vector<Shape> const& shapes);
    // The walls, ceiling and floor 50 outside a map of `mapSize`, so that nothing flung off
    // the ship flies for ever.
    static std::vector<Shape> Bounds(b2Vec2 mapSize);
    // A copy of `source` in `world`: its type, damping, transform and fixtures with their
    // material and filters; no user data, no velocity.
    static b2Body* Copy(b2Body const* source, b2World* world);
};
