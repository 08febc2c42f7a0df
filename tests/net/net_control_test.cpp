// A joiner's touches replayed on its fighter on the host, inside the joiner's camera view.

#include "tests/fighters/ragdoll_scene.h"
#include "tests/support/RDBoneTestAccess.h"

#include "net/replication/NetControl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using ragdoll_test::CountingRagdoll;
using ragdoll_test::RagdollScene;

class RemoteControl : public RagdollScene {
protected:
    RemoteControl()
    {
        player = AddFighterAs<CountingRagdoll>(0.0f, -1);
        auto made = std::make_unique<NetControl>(context);
        control = made.get();
        player->SetControl(std::move(made));
        player->controlEnabled = true;
        Run(40);  // stands and anchors
        // The host's own view and touch, which no replay may disturb.
        context->camera->centre.Set(-30.0f, 7.0f);
        context->camera->zoom = 1.25f;
        context->camera->UpdateCamera();
        SetFinger(0, 0, b2Vec2(3.0f, 4.0f), b2Vec2(2.0f, 4.0f));
        context->input->fingers[0].camX = 123.0f;  // as an overlay re-projection leaves it
    }

    // One ControlInput text for finger 1, as a joiner writes it.
    static std::string Text(b2Vec2 camera, float zoom, int state, b2Vec2 at, int moved)
    {
        char text[160];
        std::snprintf(text, sizeof text, "%.3f,%.3f,%.3f,%d,%.3f,%.3f,%d,0,0.000,0.000,0", camera.x, camera.y, zoom,
                      state, at.x, at.y, moved);
        return text;
    }

    bool Send(std::string text)
    {
        std::vector<char> copy(text.begin(), text.end());
        copy.push_back('\0');
        return control->ApplyNetData(copy.data());
    }

    // The host's camera and input record, byte for byte where it matters.
    struct HostState {
        float zoom, scale;
        b2Vec2 centre, origin, viewSize;
        size_t backups;
        GameInput* input;
        Finger fingers[GameInput::kFingerCount];
    };
    HostState Host() const
    {
        GameCamera const* camera = context->camera;
        HostState state{camera->zoom, camera->scale, camera->centre, camera->origin, camera->viewSize,
                        camera->backups.size(), context->input, {}};
        std::memcpy(state.fingers, context->input->fingers, sizeof state.fingers);
        return state;
    }
    void ExpectHostUntouched(HostState const& before, char const* what) const
    {
        HostState const after = Host();
        EXPECT_EQ(after.zoom, before.zoom) << what;
        EXPECT_EQ(after.scale, before.scale) << what;
        EXPECT_EQ(after.centre, before.centre) << what;
        EXPECT_EQ(after.origin, before.origin) << what;
        EXPECT_EQ(after.viewSize, before.viewSize) << what;
        EXPECT_EQ(after.backups, before.backups) << what;
        EXPECT_EQ(after.input, before.input) << what;
        EXPECT_EQ(std::memcmp(after.fingers, before.fingers, sizeof before.fingers), 0) << what;
    }

    CountingRagdoll* player = nullptr;
    NetControl* control = nullptr;
};

TEST_F(RemoteControl, ATapStrikesWhereTheJoinerTappedAndLeavesTheHostAlone)
{
    HostState const before = Host();
    b2Vec2 const joinerCamera(40.0f, 2.0f);
    ASSERT_TRUE(Send(Text(joinerCamera, 0.8f, 1, b2Vec2(12.0f, 5.0f), 0)));
    ExpectHostUntouched(before, "after the down");
    ASSERT_TRUE(Send(Text(joinerCamera, 0.8f, 2, b2Vec2(12.0f, 5.0f), 0)));
    ExpectHostUntouched(before, "after the up");
    ASSERT_EQ(player->strikes.size(), 1u);
    EXPECT_EQ(player->strikes[0].at, b2Vec2(12.0f, 5.0f));
    EXPECT_FALSE(control->enabled) << "off again between texts";
    // A text whose moved flag is 0 leaves the screen positions on their previous ones.
    EXPECT_EQ(control->input.fingers[0].x, control->input.fingers[0].prevX);
    EXPECT_EQ(control->input.fingers[1].y, control->input.fingers[1].prevY);
}

TEST_F(RemoteControl, ADragSwipesOrNotByTheJoinersZoom)
{
    // A drag of 3 world units is below the swipe threshold of 3.5 at zoom 1 and above it at 2:
    // what counts is the joiner's screen, not the host's.
    struct Case {
        float zoom;
        int command;
    };
    Case const cases[] = {{1.0f, 0}, {2.0f, 2}};
    for (Case const& c : cases) {
        control->Reset();
        b2Vec2 const camera(5.0f, 5.0f);
        ASSERT_TRUE(Send(Text(camera, c.zoom, 1, b2Vec2(5.0f, 8.0f), 0)));
        ASSERT_TRUE(Send(Text(camera, c.zoom, 0, b2Vec2(8.0f, 8.0f), 1)));
        EXPECT_EQ(control->swipeCommand, c.command) << "zoom " << c.zoom;
        Tick();
        ASSERT_TRUE(Send(Text(camera, c.zoom, 2, b2Vec2(8.0f, 8.0f), 0)));
        player->bone->ForceStopMoving();
        Run(60);
    }
}

TEST_F(RemoteControl, WithoutTextsTheFighterIgnoresEveryTouch)
{
    // The host's own finger taps in the input record the fighter's update reads.
    SetFinger(0, 1, b2Vec2(12.0f, 5.0f), b2Vec2(12.0f, 5.0f));
    Tick();
    SetFinger(0, 2, b2Vec2(12.0f, 5.0f), b2Vec2(12.0f, 5.0f));
    Tick();
    Run(10);
    EXPECT_TRUE(player->strikes.empty());
    EXPECT_EQ(player->bone->MoveDirection(), 0);
}

TEST_F(RemoteControl, EveryBadTextIsDroppedWhole)
{
    char const* const cases[] = {
        "",
        "1,2,1,1,4,5,0,0,0,0",          // ten fields
        "1,2,1,1,4,5,0,0,0,0,0,0",      // twelve
        "1,2,0,1,4,5,0,0,0,0,0",        // zoom 0 would divide by zero
        "1,2,-1,1,4,5,0,0,0,0,0",
        "1,2,25,1,4,5,0,0,0,0,0",       // beyond any view
        "1,2,1,3,4,5,0,0,0,0,0",        // no such finger state
        "1,2,1,-1,4,5,0,0,0,0,0",
        "1,2,1,1,4,5,2,0,0,0,0",        // moved is 0 or 1
        "1,2,1,1,4,5,0,0,0,0,1.5",
        "1,2,1,1,20000,5,0,0,0,0,0",    // far outside any map
        "1,2,1,1,4,-10001,0,0,0,0,0",
        "1,2,1,1,nan,5,0,0,0,0,0",
        "1,2,1,1,inf,5,0,0,0,0,0",
        "1,2,1,1,1e3,5,0,0,0,0,0",
        "1,2,1,1,4abc,5,0,0,0,0,0",
        "1,2,1,1,4.,5,0,0,0,0,0",
        "1,2,1,1,-,5,0,0,0,0,0",
        "1,2,1,1,4,5,0,0,0,0,99999999999",
        "99999999999999999999999999999999999999999.0,2,1,1,4,5,0,0,0,0,0",
    };
    HostState const before = Host();
    for (char const* text : cases) {
        EXPECT_FALSE(Send(text)) << '"' << text << '"';
        EXPECT_FALSE(control->fingerActive) << text;
        EXPECT_EQ(control->input.fingers[0].state, 0) << text;
    }
    ExpectHostUntouched(before, "after the dropped texts");
    EXPECT_TRUE(player->strikes.empty());
    // Empty fields are skipped, so a doubled comma still reads as eleven fields.
    EXPECT_TRUE(Send("1,,2,1,0,4,5,0,0,0,0,0"));
}

}  // namespace
