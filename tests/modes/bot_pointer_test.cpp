// The edge arrows toward fighters out of sight, for bodies off each edge and corner, and the
// fast-spawn toggle.

#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "modes/shared/BotPointer.h"
#include "modes/shared/BotSpawningSetting.h"
#include "tests/modes/hud_scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Covers two pieces of the battle display. AimAt is tested as pure geometry, from a body's centre
// and extent and the view to an arrow's anchor and direction, with one AimCase per position. The
// scene tests then draw real arrows for real fighters, and tap the fast-spawn toggle while an
// Owner counts the changes it is told of.
struct AimCase {
    const char* name;
    b2Vec2 centre;
    bool shown;
    b2Vec2 anchor;
    b2Vec2 direction;  // before normalising
};

TEST(BotPointerAim, OffEachEdgeAndCorner)
{
    // A view of 80 x 60 round (0, 0): left -40, right 40, bottom -30, top 30.
    const b2Vec2 view(0.0f, 0.0f);
    const b2Vec2 size(80.0f, 60.0f);
    const b2Vec2 extent(1.0f, 2.0f);
    // Beyond a corner the anchor sits 2 below or above it, and the direction runs from anchor to
    // body with its slope capped at 1.2. From (40, 28), the body at (45, 60) lies (5, 32) away, a
    // slope of 6.4, so (1, 1.2) is expected; (100, 35) lies (60, 7) away and keeps its direction.
    // The partly_inside body is centred 0.5 past the edge but reaches 1 back, so no arrow shows.
    const AimCase cases[] = {
        {"right", {60.0f, 5.0f}, true, {40.0f, 5.0f}, {1.0f, 0.0f}},
        {"left", {-60.0f, -3.0f}, true, {-40.0f, -3.0f}, {-1.0f, 0.0f}},
        {"above", {10.0f, 50.0f}, true, {10.0f, 30.0f}, {0.0f, 1.0f}},
        {"below", {0.0f, -50.0f}, true, {0.0f, -30.0f}, {0.0f, -1.0f}},
        {"above_near_left", {-39.0f, 50.0f}, true, {-38.0f, 30.0f}, {-1.0f, 20.0f}},
        {"below_near_right", {39.0f, -50.0f}, true, {38.0f, -30.0f}, {1.0f, -20.0f}},
        {"top_right_steep", {45.0f, 60.0f}, true, {40.0f, 28.0f}, {1.0f, 1.2f}},
        {"top_right_flat", {100.0f, 35.0f}, true, {40.0f, 28.0f}, {60.0f, 7.0f}},
        {"bottom_left_steep", {-45.0f, -60.0f}, true, {-40.0f, -28.0f}, {-1.0f, -1.2f}},
        {"top_left", {-60.0f, 50.0f}, true, {-40.0f, 28.0f}, {-20.0f, 22.0f}},
        {"partly_inside", {40.5f, 0.0f}, false, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {"inside", {5.0f, 5.0f}, false, {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BotPointer::Aim aim = BotPointer::AimAt(c.centre, extent, view, size);
        ASSERT_EQ(aim.shown, c.shown);
        // A hidden arrow's anchor and direction are left unchecked; the zeros in those cases are
        // fillers.
        if (!c.shown)
            continue;
        // The table holds plain offsets, while AimAt returns a unit vector, so the expected
        // direction is normalised first.
        b2Vec2 unit = c.direction;
        unit.Normalize();
        EXPECT_NEAR(aim.anchor.x, c.anchor.x, 1e-4f);
        EXPECT_NEAR(aim.anchor.y, c.anchor.y, 1e-4f);
        EXPECT_NEAR(aim.direction.x, unit.x, 1e-4f);
        EXPECT_NEAR(aim.direction.y, unit.y, 1e-4f);
    }
}

class PointerScene : public hud_test::HudScene {};

TEST_F(PointerScene, ArrowsOnlyForLivingFightersOutOfSight)
{
    Ragdoll* player = AddFighter(0.0f, -1);
    Ragdoll* far = AddFighter(70.0f, -2);
    Ragdoll* dead = AddFighter(-70.0f, -3);
    Run(20);
    // The dead fighter is out of view as well, so its missing arrow can be put down to its health
    // alone.
    dead->bone->SetHealth(0.0f);
    BotPointer pointer;
    // The whole fighter list goes in, the player included, so the choice of whom to point at is
    // left to Draw.
    const auto arrows = Only(DrawnBy([&](GameGraphic* g) { pointer.Draw(g, world->Ragdolls().ToVector()); }), "game_images/bot_pointer");
    ASSERT_EQ(arrows.size(), 1u) << "neither the player in view nor the dead";
    // At the right edge, pulled in by half the arrow and 0.5.
    EXPECT_NEAR(arrows[0].centre.x, 38.0f, 0.05f);
    EXPECT_NEAR(arrows[0].r, 0.7f, 0.01f);
    EXPECT_NEAR(arrows[0].a, 0.5f, 0.01f);
    (void)player;
    (void)far;
}

class Owner : public BotSpawningSettingDelegate {
public:
    void DidSpawningSpeedChange() override { ++changes; }
    int changes = 0;
};

TEST_F(PointerScene, FastSpawnToggleFlipsOnEveryClick)
{
    // Declared before the toggle, which keeps reporting to it through the pointer it is given.
    Owner owner;
    BotSpawningSetting toggle(&owner);
    GameSprite* sprite = toggle.toggleButton->sprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->frameIndex, 1) << "the normal pace shows the second picture";
    // 2.5 beyond the sprite's left edge still hits (margin 3).
    const b2Vec2 near = sprite->position - b2Vec2(3.0f + 2.5f, 0.0f);
    Tap(near, [&] { toggle.Update(GAME_CONTEXT->input); });
    EXPECT_TRUE(toggle.isFastSpawning);
    EXPECT_EQ(sprite->frameIndex, 0);
    // The same tap again must undo the first, bringing the count of changes to 2.
    Tap(near, [&] { toggle.Update(GAME_CONTEXT->input); });
    EXPECT_FALSE(toggle.isFastSpawning);
    EXPECT_EQ(owner.changes, 2);

    // Had the lock let the tap through, the count would be 3.
    toggle.isLocked = true;
    Tap(near, [&] { toggle.Update(GAME_CONTEXT->input); });
    EXPECT_EQ(owner.changes, 2) << "a locked toggle takes no touch";
}

}  // namespace
