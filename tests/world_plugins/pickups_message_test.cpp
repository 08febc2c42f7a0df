/*
 * Follows speech bubbles from the call that asks for a line to the frame in which it is gone. A
 * line without delay goes straight into `speech->items`; a delayed one waits in `speech->pending`
 * and moves over when its time comes. A bubble shows for its time, then loses alpha over ten
 * frames and is removed. A fighter has one bubble at a time, so a new line takes over the place of
 * the old one. The tests read both lists and also the text really drawn.
 */
#include "world_plugins/hit/MessageItem.h"
#include "world_plugins/hit/RDWPRagdollMessage.h"
#include "tests/world_plugins/pickup_scene.h"

#include <string>

namespace {

using plugin_test::PickupScene;

class Speech : public PickupScene {
protected:
    Speech()
    {
        speech = world->AddPlugin(std::make_unique<RDWPRagdollMessage>());
    }
    // The texts of the bubbles drawn now.
    std::vector<std::string> Said()
    {
        // Draws afresh and collects the labels in drawing order, so the result also tells which
        // speaker's bubble comes first.
        std::vector<std::string> out;
        for (const platform::DrawRecord& r : Labels([&](GameGraphic* g) { speech->Draw(g); }))
            out.push_back(r.text);
        return out;
    }
    using Lines = std::vector<std::string>;

    RDWPRagdollMessage* speech = nullptr;
};

TEST_F(Speech, ALineShowsOverTheHeadForItsTimeThenFadesInTen)
{
    Ragdoll* fighter = AddSide(0.0f, 1, 0);
    speech->ShowRagdollMessage(fighter, "I'm back", 30.0f, 0.0f);
    EXPECT_EQ(Said(), Lines{"I'm back"});
    const b2Vec2 head = fighter->bone->Head()->GetPosition();
    const std::vector<platform::DrawRecord> labels = Labels([&](GameGraphic* g) { speech->Draw(g); });
    EXPECT_EQ(labels[0].colour.r, labels[0].colour.g);
    // The text is a dark grey: 0.35 of 255 is about 89 in each channel.
    EXPECT_NEAR(labels[0].colour.r, 0.35f * 255.0f, 2.0f);
    const std::vector<plugin_test::Drawn> line =
        Only(DrawnBy([&](GameGraphic* g) { speech->Draw(g); }), "game_images/sound_msg/msg_line");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_LT(b2Distance(line[0].centre, head + b2Vec2(2.0f, 3.2f)), 0.2f);
    EXPECT_NEAR(line[0].extent.y, 3.0f, 0.05f);

    // 30 frames of showing and 6 of fading leave the bubble partly faded; the 6 after that pass
    // the end at frame 40.
    Frames(36);
    ASSERT_EQ(speech->items.size(), 1u);
    EXPECT_LT(speech->items[0]->alpha, 1.0f) << "fading";
    Frames(6);
    EXPECT_TRUE(speech->items.empty());
    EXPECT_TRUE(Said().empty());
}

TEST_F(Speech, ANewLineReplacesTheBubbleAtOnceWithAFullShowTime)
{
    Ragdoll* fighter = AddSide(0.0f, 1, 0);
    speech->ShowRagdollMessage(fighter, "Hi there", 20.0f, 0.0f);
    // Five frames past the show time, so a fade is under way for the new line to cancel.
    Frames(25);
    ASSERT_LT(speech->items[0]->alpha, 1.0f);
    speech->ShowRagdollMessage(fighter, "Jump", 20.0f, 0.0f);
    ASSERT_EQ(speech->items.size(), 1u);
    EXPECT_EQ(Said(), Lines{"Jump"});
    EXPECT_FLOAT_EQ(speech->items[0]->alpha, 1.0f);
    // Had the old fade gone on, it would have removed the bubble within the first five of these
    // frames.
    Frames(20);
    EXPECT_EQ(Said(), Lines{"Jump"}) << "the old fade was cancelled";
    EXPECT_FLOAT_EQ(speech->items[0]->alpha, 1.0f);
}

// The delay counts game time, the show time and the fade plain time.
TEST_F(Speech, AQueuedLineWaitsInGameTimeAndReplacesWhatShows)
{
    SetWorldSpeed(0.5f);
    Ragdoll* fighter = AddSide(0.0f, 1, 0);
    speech->ShowRagdollMessage(fighter, "Great", 150.0f, 0.0f);
    speech->ShowRagdollMessage(fighter, "I'm ready", 20.0f, 60.0f);
    // At half speed 110 frames are 55 units of game time, short of the 60-unit delay; 12 more make
    // 61. The first line has 150 plain frames, so it is replaced while still showing, not after
    // running out.
    Frames(110);
    EXPECT_EQ(Said(), Lines{"Great"});
    Frames(12);
    EXPECT_EQ(Said(), Lines{"I'm ready"});
    EXPECT_TRUE(speech->pending.empty());
    Frames(32);
    EXPECT_TRUE(speech->items.empty()) << "20 + 10 plain frames, whatever the game speed";
}

TEST_F(Speech, TwoSpeakersKeepTheirOrderAndALeavingSpeakerTakesItsLinesAlong)
{
    Ragdoll* first = AddSide(-5.0f, 1, 0);
    Ragdoll* second = AddSide(5.0f, 2, 3);
    speech->ShowRagdollMessage(second, "Go right", 100.0f, 0.0f);
    speech->ShowRagdollMessage(first, "Good", 100.0f, 0.0f);
    speech->ShowRagdollMessage(second, "Nice", 100.0f, 0.0f);
    // "Nice" comes first because it reuses the place that "Go right" took before the other fighter
    // spoke.
    EXPECT_EQ(Said(), (Lines{"Nice", "Good"}));

    // Gives the fighter a waiting line as well as a showing one, so its leaving has to clear both
    // lists.
    speech->ShowRagdollMessage(second, "Let's make some move", 100.0f, 30.0f);
    Kill(second);
    Frame();
    EXPECT_EQ(Said(), Lines{"Good"});
    EXPECT_TRUE(speech->pending.empty());
    // Its line's time comes and goes: nothing reads the freed fighter.
    Frames(40);
    EXPECT_EQ(Said(), Lines{"Good"});
}

TEST_F(Speech, LongLinesAreCutAndMissingOnesSayNothing)
{
    Ragdoll* fighter = AddSide(0.0f, 1, 0);
    const std::string longLine(300, 'a');
    speech->ShowRagdollMessage(fighter, longLine.c_str(), 10.0f, 0.0f);
    EXPECT_EQ(speech->items[0]->text, std::string(255, 'a'));
    // The delay sends this line through the other list, where the cut to 255 characters must hold
    // too.
    speech->ShowRagdollMessage(fighter, longLine.c_str(), 10.0f, 5.0f);
    EXPECT_EQ(speech->pending[0]->text.size(), 255u);
    // A null text still replaces the bubble, leaving an empty one, whereas a null fighter adds
    // nothing.
    speech->ShowRagdollMessage(fighter, nullptr, 10.0f, 0.0f);
    EXPECT_EQ(speech->items[0]->text, "");
    speech->ShowRagdollMessage(nullptr, "Hi there", 10.0f, 0.0f);
    EXPECT_EQ(speech->items.size(), 1u);
}

}  // namespace
