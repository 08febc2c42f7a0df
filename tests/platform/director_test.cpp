/*
 * Checks the state the Director holds for the game: the screen dpi, the view and its visible size,
 * the 2D projection, and the listeners for custom events. Director::Get() hands out one shared
 * object, so each test first makes a TestHost, whose size becomes the size of the surface, and
 * expects to start from defaults. The projection is tested by multiplying points by the matrix in
 * the renderer, and the events by recording the order in which the listeners run.
 */
#include "platform/Director.h"
#include "platform/GLView.h"
#include "platform/Renderer.h"
#include "platform/TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::Director;

// Zero and negative values turn into the desktop default of 240, while every positive value in the
// table is kept, even 1. The default itself is read before the loop, since the loop changes the
// setting.
TEST(DirectorDpi, NonPositiveValuesCountAsDesktopDpi) {
    platform::TestHost host;
    struct Case {
        int set;
        int expected;
    };
    // A dpi of 0 would make every finger movement a swipe: it must never reach the game.
    const Case cases[] = {{0, 240}, {-1, 240}, {-480, 240}, {1, 1}, {160, 160}, {480, 480}};
    EXPECT_EQ(Director::Get().Dpi(), 240) << "desktop default";
    for (const Case& c : cases) {
        Director::Get().SetDpi(c.set);
        EXPECT_EQ(Director::Get().Dpi(), c.expected) << "set " << c.set;
    }
}

TEST(DirectorView, VisibleSizeAndSafeAreaCoverTheWholeSurface) {
    struct Case {
        int w, h;
    };
    const Case cases[] = {{1280, 720}, {720, 1280}, {800, 800}, {1024, 768}};
    for (const Case& c : cases) {
        // The host lives for one round of the loop, so each size starts without a view. The next
        // checks depend on that, as the previous round had set one.
        platform::TestHost host(c.w, c.h);
        Director& director = Director::Get();
        EXPECT_EQ(director.GetView(), nullptr) << "no view before launch";
        // Before a view is set the visible size is zero, so code that divides by it has to wait
        // until after launch.
        EXPECT_EQ(director.VisibleSize().width, 0.0f);
        platform::GLView* view = platform::GLView::Create("TamberkGame");
        ASSERT_NE(view, nullptr);
        director.SetView(view);
        EXPECT_EQ(director.GetView()->Name(), "TamberkGame");
        EXPECT_EQ(director.VisibleSize().width, float(c.w));
        EXPECT_EQ(director.VisibleSize().height, float(c.h));
        // The desktop surface has no notch or rounded corners to avoid, so the safe area starts at
        // 0,0 and equals the full size.
        const platform::Rect safe = view->SafeAreaRect();
        EXPECT_EQ(safe.x, 0.0f);
        EXPECT_EQ(safe.y, 0.0f);
        EXPECT_EQ(safe.width, float(c.w));
        EXPECT_EQ(safe.height, float(c.h));
        // The game sets the visible size as design size: still 1 point per pixel.
        view->SetDesignResolution(float(c.w), float(c.h), 1);
        EXPECT_EQ(director.VisibleSize().width, float(c.w));
        EXPECT_EQ(view->DesignPolicy(), 1);
    }
}

TEST(DirectorProjection, ScreenProjectionMapsPointsBottomLeftToClipSpace) {
    platform::TestHost host(200, 100);
    Director& director = Director::Get();
    director.SetView(platform::GLView::Create("TamberkGame"));
    director.SetProjection2D();
    director.SetDepthTest(false);
    EXPECT_FALSE(director.IsDepthTestEnabled());
    // The matrix is stored column by column: m[0] to m[3] is the first column and m[12] to m[15]
    // holds the translation. That is why the sums below step through the indices in fours.
    const platform::Mat4& p = director.GetRenderer().Projection();
    struct Case {
        float x, y, z, cx, cy;
    };
    // z never moves a vertex out of the clip volume: call order decides what covers what.
    const Case cases[] = {{0, 0, 0, -1, -1}, {200, 100, 0, 1, 1}, {100, 50, 0, 0, 0},
                          {0, 100, 5000, -1, 1}, {200, 0, -5000, 1, -1}};
    for (const Case& c : cases) {
        // On the 200 by 100 surface x maps to 2x / 200 - 1 and y to 2y / 100 - 1, so the point
        // 100,50 lands on 0,0 and the corner 200,100 on 1,1.
        const float cx = p.m[0] * c.x + p.m[4] * c.y + p.m[8] * c.z + p.m[12];
        const float cy = p.m[1] * c.x + p.m[5] * c.y + p.m[9] * c.z + p.m[13];
        const float cz = p.m[2] * c.x + p.m[6] * c.y + p.m[10] * c.z + p.m[14];
        const float cw = p.m[3] * c.x + p.m[7] * c.y + p.m[11] * c.z + p.m[15];
        EXPECT_FLOAT_EQ(cx, c.cx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(cy, c.cy) << c.x << "," << c.y;
        // With w at 1 there is no perspective division, so the values above are already the final
        // clip space coordinates.
        EXPECT_FLOAT_EQ(cw, 1.0f);
        EXPECT_LE(std::abs(cz), 1.0f) << "z " << c.z;
    }
}

TEST(DirectorCustomEvents, ListenersRunByPriorityThenRegistrationAndMayRemoveThemselves) {
    platform::TestHost host;
    Director& director = Director::Get();
    std::vector<std::string> calls;
    // Declared ahead of the listener and captured by reference, because the id is only known once
    // AddCustomEventListener has returned, while the listener needs it later.
    int selfRemoving = 0;
    director.AddCustomEventListener("event_renderer_recreated", 0, [&] { calls.push_back("zero-a"); });
    selfRemoving = director.AddCustomEventListener("event_renderer_recreated", -1, [&] {
        calls.push_back("minus-one");
        // Removing the running listener must not disturb the dispatch under way: zero-a and zero-b
        // still have to follow in the same round.
        director.RemoveCustomEventListener(selfRemoving);
    });
    director.AddCustomEventListener("event_renderer_recreated", 0, [&] { calls.push_back("zero-b"); });
    // It has the lowest priority number and would run first if listeners were not kept apart by
    // event name.
    director.AddCustomEventListener("other_event", -5, [&] { calls.push_back("other"); });

    director.DispatchCustomEvent("event_renderer_recreated");
    EXPECT_EQ(calls, (std::vector<std::string>{"minus-one", "zero-a", "zero-b"}));

    calls.clear();
    director.DispatchCustomEvent("event_renderer_recreated");
    EXPECT_EQ(calls, (std::vector<std::string>{"zero-a", "zero-b"})) << "removed listener stays gone";

    calls.clear();
    director.RemoveCustomEventListener(12345);  // unknown ids are ignored
    director.DispatchCustomEvent("nobody_listens");
    EXPECT_TRUE(calls.empty());
}

// Both listeners have priority 0, so the one registered first runs first and removes the other
// before its turn. A dispatch that walks through a copy of the list without checking for removals
// would still call the second one.
TEST(DirectorCustomEvents, ListenerRemovedByAnEarlierOneIsNotCalled) {
    platform::TestHost host;
    Director& director = Director::Get();
    int second = 0;
    bool secondCalled = false;
    director.AddCustomEventListener("e", 0, [&] { director.RemoveCustomEventListener(second); });
    second = director.AddCustomEventListener("e", 0, [&] { secondCalled = true; });
    director.DispatchCustomEvent("e");
    EXPECT_FALSE(secondCalled);
}

}  // namespace
