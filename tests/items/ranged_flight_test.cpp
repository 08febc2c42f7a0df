// Nothing thrown falls for ever: a throw that meets nothing ends once it has dropped far
// below the map or flown for a long time.

#include "items/bombs/RDItemBomb.h"
#include "items/bombs/RDItemBombBlash.h"
#include "tests/items/ranged_scene.h"
#include "items/thrown/RDItemKunai.h"
#include "items/thrown/RDItemRock.h"
#include "items/thrown/RDItemShuriken.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using ranged_test::RangedScene;

class EndlessThrows : public RangedScene {
protected:
    EndlessThrows()
    {
        player = AddFighter(0.0f, -1);
        Run(20);
    }
    Ragdoll* player = nullptr;
};

TEST_F(EndlessThrows, AThrowOffTheMapEndsOnceItFallsFarBelowOrFliesTooLong)
{
    struct Case {
        char const* name;
        std::function<RDItem*()> make;
        b2Vec2 velocity;
        int withinFrames;
    };
    // Off the side of the ground, falling: gone once it is 100 below the anchor (y -175).
    // Straight up with no gravity: gone after the flight limit.
    const Case cases[] = {
        {"kunai falling", [&] { return new RDItemKunai(physics, b2Vec2(0.0f, 0.0f)); }, b2Vec2(30.0f, 0.0f), 300},
        {"shuriken falling", [&] { return new RDItemShuriken(physics, b2Vec2(0.0f, 0.0f)); }, b2Vec2(30.0f, 0.0f), 300},
        {"rock falling", [&] { return new RDItemRock(physics, b2Vec2(0.0f, 0.0f)); }, b2Vec2(30.0f, 0.0f), 300},
        {"bomb falling", [&] { return new RDItemBomb(physics, b2Vec2(0.0f, 0.0f)); }, b2Vec2(30.0f, 0.0f), 300},
        {"blast bomb floating", [&] { return new RDItemBombBlash(physics, b2Vec2(0.0f, 0.0f)); }, b2Vec2(0.0f, 0.0f),
         620},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RDItem* item = c.make();
        ThrowFrom(player, item, b2Vec2(400.0f, 10.0f), c.velocity);
        if (c.velocity.LengthSquared() == 0.0f)
            item->GetBody()->SetGravityScale(0.0f);
        ASSERT_TRUE(InWorld(item));
        EXPECT_TRUE(RunUntil(c.withinFrames, [&] { return !InWorld(item); }));
    }
    EXPECT_TRUE(hits->hits.empty());
}

}  // namespace
