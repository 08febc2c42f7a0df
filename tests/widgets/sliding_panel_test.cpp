#include "tests/app/actions_test_support.h"

#include "widgets/SlidingPanel.h"

namespace {

using SlidingPanelTest = ActionTest;

// A move called off while another owner's tween was started between its two: exactly the
// move's tweens stop, the other one runs on to its end.
TEST_F(SlidingPanelTest, StoppingAMoveLeavesATweenStartedBetweenItsTwoAlone)
{
    GameActionManager manager;
    RecordingDelegate panelOwner;
    RecordingDelegate other;
    float slide = 0.0f;
    float between = 0.0f;
    float fade = 0.0f;
    SlidingPanel panel;
    const int first = manager.AddAction(slide, MakeDef(0, 0, 10, 10), &panelOwner);
    const int unrelated = manager.AddAction(between, MakeDef(0, 0, 1, 4), &other);
    int kept = panel.Moved(first, manager.AddAction(fade, MakeDef(0, 0, 1, 10), &panelOwner));
    manager.Update();

    panel.Stop(&manager, kept);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(panel.lead, 0);
    const float slideAtStop = slide;
    const float fadeAtStop = fade;
    panelOwner.events.clear();
    for (int frame = 0; frame < 20; ++frame)
        manager.Update();
    EXPECT_EQ(panelOwner.Count(), 0u) << "a stopped move reports nothing more";
    EXPECT_EQ(slide, slideAtStop);
    EXPECT_EQ(fade, fadeAtStop);
    EXPECT_EQ(between, 1.0f);
    ASSERT_EQ(other.Finishes(), 1);
    EXPECT_EQ(other.events.back().id, unrelated);
}

}  // namespace
