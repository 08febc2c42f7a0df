// The tutorial's target and its looping hints on the HUD test scene: the target rises, takes
// one hit from what may strike it and fades; the tapping and dragging fingers and the arrow
// keep their rhythm, hidden or not.

#include "app/graphics/GameSprite.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/training/TipEffects.h"
#include "modes/training/TrainingTarget.h"
#include "tests/modes/hud_scene.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

class HitLog : public TrainingTargetDelegate {
public:
    void DidHitTarget(void* target) override
    {
        ++hits;
        last = target;
    }
    int hits = 0;
    void* last = nullptr;
};

class TrainingHints : public hud_test::HudScene {
protected:
    // A loose box of the given collision category overlapping `at`.
    b2Body* Box(b2Vec2 at, uint16_t category)
    {
        b2Body* box = CorePhysicUtility::CreateRectBody(physics->world, 0.5f, 0.5f, at, 0.0f, 0);
        for (b2Fixture* f = box->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            filter.categoryBits = category;
            filter.maskBits = 0xFFFF;
            filter.groupIndex = 0;
            f->SetFilterData(filter);
        }
        box->SetGravityScale(0.0f);
        return box;
    }
    // Frames until `done` holds (counting the frame it starts to), -1 when it never does.
    int FramesUntil(int limit, const std::function<bool()>& done)
    {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (done())
                return i;
        }
        return -1;
    }
    static std::unique_ptr<GameSprite> Finger()
    {
        return std::unique_ptr<GameSprite>(WidgetSupport::MakeSprite("game_images/tip/touch_finger"));
    }
    static std::unique_ptr<GameSprite> Ring()
    {
        return std::unique_ptr<GameSprite>(WidgetSupport::MakeSprite("game_images/tip/touch_point"));
    }

    HitLog log;
};

TEST_F(TrainingHints, TheTargetRisesTakesOneHitFromAStrikeAndFadesAway)
{
    TrainingTarget target(physics, &log);
    target.riseStart.Set(0.0f, -5.0f);
    const b2Vec2 at(6.0f, 4.0f);
    target.Show(at);
    const int bodies = physics->world->GetBodyCount();
    // Shown again while it still has a body: the body is replaced, not added to.
    target.Show(at);
    EXPECT_EQ(physics->world->GetBodyCount(), bodies);
    ASSERT_NE(target.body, nullptr);
    EXPECT_EQ(target.body->GetType(), b2_staticBody);
    EXPECT_FLOAT_EQ(target.body->GetFixtureList()->GetShape()->m_radius, 4.0f);
    EXPECT_FLOAT_EQ(target.current.x, at.x) << "it rises straight up";
    EXPECT_FLOAT_EQ(target.current.y, -5.0f);
    EXPECT_FLOAT_EQ(target.opacity, 0.0f);
    const int rise = FramesUntil(60, [&] { return !target.IsRising(); });
    EXPECT_NEAR(rise, 30, 1);
    EXPECT_FLOAT_EQ(target.current.y, at.y);
    EXPECT_FLOAT_EQ(target.opacity, 1.0f);

    // A plain body (a limb walking by) does not touch it; two strikes at once break it once.
    Box(at, 0x0001);
    physics->Update();
    target.CheckHit();
    EXPECT_EQ(log.hits, 0);
    Box(at + b2Vec2(1.0f, 0.0f), 0x0002);
    Box(at - b2Vec2(1.0f, 0.0f), 0x0002);
    physics->Update();
    target.CheckHit();
    target.CheckHit();
    physics->Update();
    target.CheckHit();
    EXPECT_EQ(log.hits, 1);
    EXPECT_EQ(log.last, &target);
    EXPECT_TRUE(target.broken);
    EXPECT_NE(target.brokenEffect, nullptr) << "shattered";

    target.Hide();
    EXPECT_TRUE(target.IsFading());
    const int fade = FramesUntil(80, [&] { return !target.IsFading(); });
    EXPECT_NEAR(fade, 40, 1);
    EXPECT_FALSE(target.shown);
    EXPECT_EQ(target.body, nullptr);
    EXPECT_EQ(target.brokenEffect, nullptr);
}

TEST_F(TrainingHints, TheTapHintPressesLiftsAndComesBackEvenWhileHidden)
{
    TipTouchEffect tap(Finger(), Ring());
    const b2Vec2 at(-3.0f, 2.0f);
    tap.Animation(at);
    EXPECT_TRUE(tap.visible);
    EXPECT_EQ(tap.finger->frameIndex, 0);
    EXPECT_FLOAT_EQ(tap.finger->position.y, at.y);
    // Hidden from the start: it keeps its rhythm and draws nothing.
    tap.visible = false;
    EXPECT_TRUE(DrawnBy([&](GameGraphic* g) { tap.Draw(g); }).empty());
    const int press = FramesUntil(200, [&] { return tap.finger->frameIndex == 1; });
    EXPECT_NEAR(press, 20, 1);
    const int lift = FramesUntil(200, [&] { return tap.finger->frameIndex == 0; });
    EXPECT_NEAR(lift, 25, 1) << "the ring spreads first";
    // The finger fades (20) and waits (30), then the approach (20) ends in the next press.
    const int again = FramesUntil(200, [&] { return tap.finger->frameIndex == 1; });
    EXPECT_NEAR(again, 70, 2);
    tap.visible = true;
    EXPECT_FALSE(DrawnBy([&](GameGraphic* g) { tap.Draw(g); }).empty()) << "shown at the stage it has reached";
}

TEST_F(TrainingHints, TheDragHintSlidesAsFarAsItGoesAndRestsBeforeLifting)
{
    TipDragEffect drag(Finger(), Ring());
    const b2Vec2 from(0.0f, 0.0f);
    drag.Animation(from, from + b2Vec2(8.0f, 0.0f), 60.0f);
    ASSERT_NEAR(FramesUntil(200, [&] { return drag.finger->frameIndex == 1; }), 20, 1);
    // A pause of 20, then one frame unit per unit of the way.
    EXPECT_NEAR(FramesUntil(200, [&] { return drag.finger->position.x >= 8.0f - 1e-4f; }), 28, 2);
    EXPECT_NEAR(FramesUntil(200, [&] { return drag.finger->frameIndex == 0; }), 60, 2) << "the rest";

    // Between two equal points the slide takes no time and the rest follows the pause.
    drag.Animation(from, from, 40.0f);
    ASSERT_NEAR(FramesUntil(200, [&] { return drag.finger->frameIndex == 1; }), 20, 1);
    EXPECT_NEAR(FramesUntil(200, [&] { return drag.finger->frameIndex == 0; }), 60, 2);
    EXPECT_FALSE(std::isnan(drag.finger->position.x));
    EXPECT_FLOAT_EQ(drag.finger->position.x, from.x);
}

TEST_F(TrainingHints, TheArrowPointsOnAndBouncesBetweenItsEnds)
{
    TipArrowEffect tip(std::unique_ptr<GameSprite>(WidgetSupport::MakeSprite("game_images/tip/arrow")));
    const b2Vec2 from(20.0f, 9.0f);
    const b2Vec2 to(20.0f, 4.0f);
    tip.Animation(from, to);
    EXPECT_NEAR(tip.sprite->angle, -1.5708f, 1e-4f) << "pointing down at the spot";
    Frames(20);
    EXPECT_NEAR(tip.sprite->position.y, to.y, 0.3f);
    Frames(20);
    EXPECT_NEAR(tip.sprite->position.y, from.y, 0.3f);
    Frames(10);
    EXPECT_GT(tip.sprite->position.y, to.y);
    EXPECT_LT(tip.sprite->position.y, from.y);
}

}  // namespace
