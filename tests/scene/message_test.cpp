// Scene and space messages: their timed life, fading, keeping, pausing and blinking, and where
// the scene puts them.

#include "scene_fixture.h"

#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/BlinkEffect.h"
#include "platform/Director.h"
#include "platform/Renderer.h"
#include "scene/SceneMessage.h"
#include "scene/SpaceMessage.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using scene_test::SceneTest;

// Alpha is 1, so a message's color.a reads directly as the fraction of its fade.
const GameColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The tests at the top build messages themselves and step only GameActionManager, so one Process
// call is one frame of a message's life. The tests of the scene's lists go through scene and Ticks
// instead, because placing, measuring and deleting messages needs the scene's own Update and Draw.
class Messages : public SceneTest {
protected:
    // A picture drawn whole (one strip a draw: no shown parts of an atlas picture).
    std::unique_ptr<GameSprite> Picture()
    {
        return std::make_unique<GameSprite>(context->imageManager->FindImage("game_images/logo"));
    }

    // Strips drawn by one Draw of the message.
    template <typename M>
    size_t StripsOf(M& message)
    {
        // The renderer keeps its records until they are cleared, so strips of earlier draws would
        // be counted too without this.
        ClearDrawn();
        message.Draw(context->graphic);
        size_t n = 0;
        for (platform::DrawRecord const& r : platform::Director::Get().GetRenderer().Records())
            n += r.kind == platform::DrawRecord::Kind::Strip ? 1 : 0;
        return n;
    }
};

// Show(10, 200) at rest y 5: waits 10 frames 2 below, rises in for 60, starts to leave 60
// frames before its time is up and is gone 210 frames after it was made.
TEST_F(Messages, ASceneTextWaitsRisesStaysAndLeavesOnTime)
{
    SceneMessageText text("Wave 1", 4.0f, kWhite, b2Vec2(0.0f, 5.0f), 10.0f, 200.0f);
    EXPECT_FLOAT_EQ(text.GetBottom(), 3.0f) << "2 below its rest place, not drawn yet";
    EXPECT_FLOAT_EQ(text.color.a, 0.0f);
    EXPECT_FALSE(text.IsKeepShowing());
    struct Moment {
        int frame;
        float y;
        float alpha;
        bool active;
    };
    // The leave runs from frame 150 to 210 and rises 3, from 5 to 8. Half way through, the ease
    // gives 1 - 0.5^4 = 0.9375, so y is 5 + 3 * 0.9375 = 7.8125 and alpha is 1 - 0.9375 = 0.0625.
    // The odd frame numbers allow one frame more than the nominal times.
    const Moment moments[] = {
        {10, 3.0f, 0.0f, true},     // still waiting
        {71, 5.0f, 1.0f, true},     // fully shown
        {150, 5.0f, 1.0f, true},    // about to leave
        {181, 7.8125f, 0.0625f, true},  // half way out: ease-out of the fourth power
        {211, 8.0f, 0.0f, false},   // gone
    };
    // The counter runs on across the moments, so each row's frame counts from the making of the
    // text and the rows must stay in ascending order.
    int frame = 0;
    for (Moment const& m : moments) {
        for (; frame < m.frame; ++frame)
            GameActionManager::Process();
        EXPECT_NEAR(text.position.y, m.y, 0.05f) << "frame " << m.frame;
        EXPECT_NEAR(text.color.a, m.alpha, 0.02f) << "frame " << m.frame;
        EXPECT_EQ(text.IsActive(), m.active) << "frame " << m.frame;
    }
}

// Fade replaces the pending rise while the text is still in its 30 frame wait. The leave then
// starts from alpha 0, and the message lives only for that leave: 60 frames and one more.
TEST_F(Messages, FadingAWaitingMessageNeverShowsIt)
{
    SceneMessageText text("Boss Time", 4.0f, kWhite, b2Vec2(0.0f, 0.0f), 30.0f, 200.0f);
    text.Fade(0.0f);
    float brightest = 0.0f;
    int frames = 0;
    // The cap of 200 ends the loop if the message never goes; the frame count checked below then
    // fails instead of the test hanging.
    for (; frames < 200 && text.IsActive(); ++frames) {
        GameActionManager::Process();
        brightest = std::max(brightest, text.color.a);
    }
    EXPECT_FLOAT_EQ(brightest, 0.0f);
    EXPECT_NEAR(frames, 61, 1);
}

TEST_F(Messages, AKeptMessageStaysUntilFadedAndThenLeaves)
{
    SceneMessageText text("You win", 4.0f, kWhite, b2Vec2(0.0f, 0.0f), 0.0f, 80.0f);
    // Without this the text would be gone after about 80 frames, so the 300 frames below run well
    // past its normal end.
    text.KeepShowing();
    EXPECT_TRUE(text.IsKeepShowing());
    for (int i = 0; i < 300; ++i)
        GameActionManager::Process();
    EXPECT_TRUE(text.IsActive());
    EXPECT_NEAR(text.color.a, 1.0f, 1e-4f);
    text.Fade(30.0f);
    EXPECT_FALSE(text.IsKeepShowing());
    for (int i = 0; i < 30; ++i)
        GameActionManager::Process();
    EXPECT_NEAR(text.color.a, 1.0f, 1e-4f) << "the leave waits its delay";
    // Starts at 30 because the delay has already been run above. The total is 30 of delay, 60 of
    // leaving and one more frame, 91.
    int frames = 30;
    for (; frames < 200 && text.IsActive(); ++frames)
        GameActionManager::Process();
    EXPECT_NEAR(frames, 91, 1);
}

// Both messages have no delay and the same duration, so the pause is what separates them: 30
// frames leave the text at its starting alpha, while the picture is already more than half faded
// in.
TEST_F(Messages, APauseFreezesTextsButNotPictures)
{
    SceneMessageText text("Wave 2", 4.0f, kWhite, b2Vec2(0.0f, 0.0f), 0.0f, 200.0f);
    SceneMessageImage image(Picture(), kWhite, 0.0f, 200.0f);
    context->paused = true;
    for (int i = 0; i < 30; ++i)
        GameActionManager::Process();
    context->paused = false;
    EXPECT_FLOAT_EQ(text.color.a, 0.0f);
    EXPECT_GT(image.color.a, 0.5f);
}

TEST_F(Messages, AScenePictureBlinksOnlyWhenToldAndASpacePictureAtOnce)
{
    // The duration of 500 keeps the picture from starting to leave during the test, and 70 frames
    // are enough for its 60 frame fade in to end. The single strip is therefore a settled picture,
    // and a second one can only come from the blinking.
    SceneMessageImage scenePicture(Picture(), kWhite, 0.0f, 500.0f);
    for (int i = 0; i < 70; ++i)
        GameActionManager::Process();
    // A pulseAction of 0 means that no pulse is running; Blink starts one on a scene picture,
    // while a space picture has one from its construction.
    EXPECT_EQ(scenePicture.blinkEffect->pulseAction, 0);
    EXPECT_EQ(StripsOf(scenePicture), 1u) << "the picture alone";
    scenePicture.Blink();
    GameActionManager::Process();
    EXPECT_EQ(StripsOf(scenePicture), 2u) << "a growing ghost and the picture";

    SpaceMessageImage spacePicture(Picture(), GameColor(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_NE(spacePicture.blinkEffect->pulseAction, 0);
    for (int i = 0; i < 12; ++i)
        GameActionManager::Process();
    EXPECT_FLOAT_EQ(spacePicture.color.a, 1.0f) << "full alpha whatever the colour said";
}

TEST_F(Messages, ASpaceTextFadesInQuicklyAndOutWhenTold)
{
    // Unlike the space picture, a space text fades in to the alpha of its colour, 0.8 here, and
    // not to 1. Eleven frames are enough for it, against about 60 for a scene text.
    SpaceMessageText text("Wave 3", 4.0f, GameColor(1.0f, 0.8f, 0.2f, 0.8f), b2Vec2(0.0f, 40.0f));
    for (int i = 0; i < 11; ++i)
        GameActionManager::Process();
    EXPECT_NEAR(text.color.a, 0.8f, 1e-4f);
    text.Fade(10.0f);
    for (int i = 0; i < 10; ++i)
        GameActionManager::Process();
    EXPECT_NEAR(text.color.a, 0.8f, 1e-4f);
    int frames = 10;
    for (; frames < 200 && text.IsActive(); ++frames)
        GameActionManager::Process();
    // 10 frames of delay have passed, which leaves about 50 for the leave itself, 10 fewer than a
    // scene message takes.
    EXPECT_NEAR(frames, 61, 1);
}

// --- the scene's lists ---

TEST_F(Messages, OnAScenicMapTheSceneShowsATimedMessageAndDeletesItWhenGone)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    // The last four numbers are x, y, delay and duration. The 30 + 100 ticks below pass the 120
    // frames of its life, and only then does the list drop it.
    scene->AddMessage("Wave 1", 4.0f, kWhite, 0.0f, 6.0f, 0.0f, 120.0f);
    ASSERT_EQ(scene->sceneMessages->items.size(), 1u);
    EXPECT_TRUE(scene->spaceMessages->items.empty());
    Ticks(30);
    EXPECT_NEAR(scene->GetLastMessageBottom().x, 0.0f, 1e-4f);
    EXPECT_LT(scene->GetLastMessageBottom().y, 6.0f) << "measured when first drawn";
    Ticks(100);
    EXPECT_TRUE(scene->sceneMessages->items.empty());
    // With no message left, the scene answers with the camera's centre instead of the bottom of a
    // deleted message.
    EXPECT_EQ(scene->GetLastMessageBottom(), scene->cameraCenter);
}

TEST_F(Messages, OnASpaceMapAMessageWaitsAboveTheViewAndLeavesWithTheFlight)
{
    // Must be set before ChangeMap, since a TestMap copies its shape when it is built.
    scene->shapes[SCENE_MAP_FLAT_SHIP].space = true;
    scene->ChangeMap(SCENE_MAP_FLAT_SHIP, false);
    // A scene message with these numbers would wait 999 frames; here the same arguments only give
    // the text its place.
    scene->AddMessage("Wave 1", 4.0f, kWhite, 3.0f, 2.0f, 999.0f, 1.0f);
    ASSERT_EQ(scene->spaceMessages->items.size(), 1u);
    // max(centre 0, fixed point -30 + 15) + flight 0 + half the view 30 + 2 + half the size 2.
    EXPECT_EQ(scene->spaceMessages->items[0]->GetPosition(), b2Vec2(3.0f, 34.0f));
    Ticks(5);
    ASSERT_EQ(scene->spaceMessages->items.size(), 1u) << "its delay and duration are not used";
    // Once the flight has carried its top below the map's bottom it is gone.
    scene->flightDistance = 34.0f + 50.0f + 5.0f;
    // The message sits at 34 - 89 = -55 after the flight and its top at -53, which is below the
    // map's bottom at -50, half the height of 100.
    Ticks(1);
    EXPECT_TRUE(scene->spaceMessages->items.empty());
}

TEST_F(Messages, ClearingGivesTheSpaceMessagesTheDelayAndTheSceneMessagesNone)
{
    scene->ChangeMap(SCENE_MAP_GRASS, false);
    // Both lists are filled by hand because AddMessage picks one list by the kind of map, and this
    // test needs both in use at once.
    scene->sceneMessages->items.push_back(
        std::make_unique<SceneMessageText>("a", 4.0f, kWhite, b2Vec2(0, 0), 0.0f, 999.0f));
    scene->spaceMessages->items.push_back(std::make_unique<SpaceMessageText>("b", 4.0f, kWhite, b2Vec2(0.0f, 100.0f)));
    Ticks(70);
    // Counted from here, the scene text leaves at once and is gone by about frame 61. The space
    // text waits 40 frames, so it is still at full alpha at frame 30 and still leaving at frame
    // 65, when both lists are checked.
    scene->ClearAllMessage(40.0f);
    Ticks(30);
    EXPECT_NEAR(static_cast<SpaceMessageText*>(scene->spaceMessages->items[0].get())->color.a, 1.0f, 1e-4f);
    Ticks(35);
    EXPECT_TRUE(scene->sceneMessages->items.empty()) << "faded at once, gone after 60 frames";
    EXPECT_EQ(scene->spaceMessages->items.size(), 1u);
}

}  // namespace
