// Meteor survival on the main screen: the floating master, the clock and the record, the
// impact rules of a rock on the master, the ring and the player's strike, and a seeded run
// until a rock gets through.

#include "tests/modes/arcade_scene.h"

#include "app/GameGlobals.h"
#include "app/ui/BlinkEffect.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/meteor/BreakableItem.h"
#include "modes/meteor/MeteorGame.h"
#include "modes/meteor/RingBarrier.h"
#include "modes/shared/LostView.h"
#include "world_plugins/pickups/HealthSpot.h"
#include "world_plugins/pickups/RDWPLevelScore.h"
#include "world_plugins/pickups/RDWPMagicBolt.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Plays the mode on the main screen, from a chosen saved record to the fall of the master. Tests
// lay rocks by hand where they want a contact and run whole game frames, so the physics reports
// the contact and the mode decides what breaks or dies. A broken rock loses its body at once,
// while the object stays in the mode's list until its effects end, which is why a null body is the
// sign of a break. Other tests call the mode's own events or its spawning directly and read the
// result before a frame has passed.
class MeteorMode : public arcade_test::ArcadeScene {
protected:
    // The default record of 30 seconds is longer than the short tests run, so they do not set off
    // the celebration.
    MeteorGame* StartMeteor(int best = 30)
    {
        return StartMode<MeteorGame>(PROCESS_METEOR, [&](Setting& s) { s.meteorModeScore = best; });
    }
    // A resting rock laid onto `at`; the next frames' contacts decide.
    BreakableItem* RockAt(MeteorGame* mode, b2Vec2 at, b2Vec2 size = b2Vec2(8.0f, 8.0f))
    {
        // The mode owns the rock and the caller borrows it. The list holds pointers, so adding
        // more rocks does not move this one.
        mode->meteors.push_back(std::make_unique<BreakableItem>(screen->GetPhysics(), true, at, size));
        return mode->meteors.back().get();
    }
};

TEST_F(MeteorMode, TheMasterFloatsTranslucentAboveTheFixedPoint)
{
    MeteorGame* mode = StartMeteor();
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(mode->master, nullptr);
    EXPECT_EQ(screen->GetWorld()->Ragdolls().front(), mode->master);
    // With a single point of health, the first rock that counts is fatal.
    EXPECT_FLOAT_EQ(mode->master->bone->MaxHealth(), 1.0f);
    EXPECT_FLOAT_EQ(Player()->bone->MaxEnergy(), 50.0f);
    ASSERT_EQ(mode->GetGems().size(), 1u);
    EXPECT_EQ(mode->GetGems()[0].type, GEM_MORE_BARRIER);
    EXPECT_EQ(Messages().back(), "Protect Your Soul");
    const b2Vec2 fixed = screen->GetScene()->fixedPoint;
    Frames(120);
    const b2Vec2 hip = mode->master->bone->Hip()->GetPosition();
    EXPECT_NEAR(hip.x, fixed.x, 0.01f);
    // The hover changes from frame to frame, so its present offset is part of the expected height.
    EXPECT_NEAR(hip.y, fixed.y + MeteorGame::kMasterHeight + mode->masterHover.offset, 0.01f);
    EXPECT_GT(mode->masterAlpha, 0.1f);
    EXPECT_LE(mode->masterAlpha, 0.75f);
    // 120 frames at 60 to the second.
    EXPECT_EQ(mode->surviveSeconds, 2);
}

TEST_F(MeteorMode, PassingTheRecordIsCelebratedOnceWhenTheNextSecondCounts)
{
    MeteorGame* mode = StartMeteor(1);
    mode->spawnTimer = 0;  // no rocks
    Frames(61);
    // One second equals the record without passing it, so the pulse has not started.
    EXPECT_EQ(mode->surviveSeconds, 1);
    EXPECT_EQ(mode->highScoreBlink->pulseAction, 0);
    Frames(60);
    // The second second is the first above the record of 1.
    EXPECT_EQ(mode->surviveSeconds, 2);
    EXPECT_NE(mode->highScoreBlink->pulseAction, 0);
    Frames(120);
    // After four seconds in all, each further one is above the old record too, and the message has
    // still come once.
    EXPECT_EQ(CountMessages("New Record"), 1);
}

TEST_F(MeteorMode, ARockOnTheMasterKillsBothAndTheMasterComesBackWithTheRevive)
{
    MeteorGame* mode = StartMeteor();
    Ragdoll* master = mode->master;
    RockAt(mode, master->bone->Neck()->GetPosition());
    Frames(2);
    EXPECT_LE(master->bone->Health(), 0.0f);
    // The player was not touched: losing the master takes the player along.
    EXPECT_LE(Player()->bone->Health(), 0.0f);
    EXPECT_NE(mode->masterFadeTween, 0);
    EXPECT_GT(screen->GetScene()->hurtFlash, 0.0f);
    // Noted right after the hit, so that a clock running on during the fade would show.
    const int seconds = mode->surviveSeconds;
    // The fade follows the game speed, which the slow motion holds low for a while.
    Frames(200);
    // Asked through the mode, since the fighter held by the local pointer has left the game by
    // now.
    EXPECT_EQ(mode->master, nullptr);
    EXPECT_EQ(mode->surviveSeconds, seconds) << "the clock stops with the master";
    // The revive brings the player back, and the next frame the master.
    Player()->bone->SetHealth(1.0f);
    Frame();
    ASSERT_NE(mode->master, nullptr);
}

TEST_F(MeteorMode, ARockOnTheMasterOnlyBreaksWhileALifeBoltIsOnItsWay)
{
    MeteorGame* mode = StartMeteor();
    // Sent before the rock is laid down, so the bolt is already under way when the contact comes.
    mode->magicBolt->LifeBolt(Player());
    BreakableItem* rock = RockAt(mode, mode->master->bone->Neck()->GetPosition());
    Frames(2);
    EXPECT_EQ(rock->body, nullptr);
    // The rock is used up by the hit, but neither the master nor the player pays for it.
    EXPECT_FLOAT_EQ(mode->master->bone->Health(), 1.0f);
    EXPECT_GT(Player()->bone->Health(), 0.0f);
}

TEST_F(MeteorMode, TheRingStopsOneRockAndBreaksTheRocksNearTheMaster)
{
    MeteorGame* mode = StartMeteor();
    mode->UseGem(GEM_MORE_BARRIER);
    EXPECT_TRUE(CONFIG->meteorGem);
    EXPECT_TRUE(mode->GetGems().empty());
    ASSERT_NE(mode->ringBarrier, nullptr);
    // The ring has to grow before it turns solid, so rocks laid down earlier would find nothing to
    // hit.
    Frames(12);
    ASSERT_NE(mode->ringBarrier->barrierBody, nullptr);
    const b2Vec2 centre = mode->master->GetPosition();
    // One rock on the ring's edge, one just inside 25 of the master, one far out.
    BreakableItem* onRing = RockAt(mode, centre + b2Vec2(10.0f, 1.5f), b2Vec2(4.0f, 4.0f));
    BreakableItem* near = RockAt(mode, centre + b2Vec2(-20.0f, 0.0f), b2Vec2(3.0f, 3.0f));
    BreakableItem* far = RockAt(mode, centre + b2Vec2(-40.0f, 0.0f), b2Vec2(3.0f, 3.0f));
    Frames(2);
    EXPECT_EQ(onRing->body, nullptr);
    // This rock touched nothing: at a distance of 20 it is broken by the ring giving way. The one
    // at 40 is out of reach.
    EXPECT_EQ(near->body, nullptr);
    EXPECT_NE(far->body, nullptr);
    // Stopping one rock costs the ring, which is now fading.
    EXPECT_NE(mode->ringBarrier->fadeTween, 0);
    EXPECT_FLOAT_EQ(mode->master->bone->Health(), 1.0f);
}

TEST_F(MeteorMode, AfterATeleportAnyTouchOfThePlayerBreaksARockForKiSpots)
{
    MeteorGame* mode = StartMeteor();
    // Not striking, no teleport: the rock stays whole.
    BreakableItem* rock = RockAt(mode, Player()->bone->Neck()->GetPosition(), b2Vec2(4.0f, 4.0f));
    // Leaves time for the contact, so the rock has survived a real touch and not just its placing.
    Frames(2);
    ASSERT_NE(rock->body, nullptr);
    EXPECT_FALSE(mode->CheckMeteorBroken(rock));
    mode->DidTeleport();
    // The check only gives an answer; the rock itself breaks in the next frame.
    EXPECT_TRUE(mode->CheckMeteorBroken(rock));
    // Counted before that frame, because the break is what adds a spot.
    const size_t spots = mode->levelScore->healthSpot->spots.size();
    Frame();
    EXPECT_EQ(rock->body, nullptr);
    EXPECT_EQ(mode->levelScore->healthSpot->spots.size(), spots + 1);
    Frames(4);
    // The window is closed five frames after the teleport, so the touch has to follow soon.
    EXPECT_LE(mode->teleportWindow, 0.0f);
}

TEST_F(MeteorMode, APowerBoostBreaksNearRocksAndThrowsTheFartherOnes)
{
    MeteorGame* mode = StartMeteor();
    const b2Vec2 p = Player()->GetPosition();
    BreakableItem* near = RockAt(mode, p + b2Vec2(0.0f, 20.0f), b2Vec2(3.0f, 3.0f));
    BreakableItem* middle = RockAt(mode, p + b2Vec2(40.0f, 0.0f), b2Vec2(3.0f, 3.0f));
    BreakableItem* far = RockAt(mode, p + b2Vec2(-60.0f, 0.0f), b2Vec2(3.0f, 3.0f));
    // Acts at once, so the bodies are read without a frame between: the rock at 20 is broken, the
    // one at 40 is thrown and the one at 60 is left alone.
    mode->DidPowerBoost();
    EXPECT_EQ(near->body, nullptr);
    ASSERT_NE(middle->body, nullptr);
    // Thrown straight away from the player, here along positive x.
    EXPECT_NEAR(middle->body->GetLinearVelocity().x, 30.0f, 0.5f);
    ASSERT_NE(far->body, nullptr);
    EXPECT_NEAR(far->body->GetLinearVelocity().Length(), 0.0f, 1e-4f);
}

TEST_F(MeteorMode, RocksComeFromOutsideTheViewTowardTheMaster)
{
    // Seeded before the mode starts, so its own first draws repeat as well.
    std::srand(11);
    MeteorGame* mode = StartMeteor();
    const float zoom = screen->GetScene()->zoom;
    // Zooming in shows less of the world, so the visible size is the screen's size divided by the
    // zoom.
    const b2Vec2 view(WORLD_WIDTH / zoom, WORLD_HEIGHT / zoom);
    // No frame runs in between, so the positions and speeds read below are those given at the
    // start.
    for (int i = 0; i < 20; ++i)
        mode->SpawMeteor();
    const b2Vec2 centre = screen->GetScene()->cameraCenter;
    const b2Vec2 master = mode->master->GetPosition();
    for (const std::unique_ptr<BreakableItem>& rock : mode->meteors) {
        ASSERT_NE(rock->body, nullptr);
        const b2Vec2 at = rock->body->GetPosition();
        // Beyond the edge on one axis is enough.
        const bool outside = std::fabs(at.x - centre.x) > view.x / 2.0f || std::fabs(at.y - centre.y) > view.y / 2.0f;
        EXPECT_TRUE(outside) << at.x << ", " << at.y;
        EXPECT_GE(at.y, centre.y - view.y / 2.0f) << "never from below";
        const b2Vec2 v = rock->body->GetLinearVelocity();
        EXPECT_GE(v.Length(), 20.0f - 1e-3f);
        EXPECT_LE(v.Length(), 40.0f + 1e-3f);
        // A positive product means less than 90 degrees off the line to the master, so the aim may
        // scatter.
        EXPECT_GT(b2Dot(v, master - at), 0.0f) << "flies toward the master";
        const float spin = std::fabs(rock->body->GetAngularVelocity());
        EXPECT_GE(spin, 0.3f - 1e-4f);
        EXPECT_LE(spin, 3.0f + 1e-4f);
    }
}

TEST_F(MeteorMode, ASeededRunEndsWhenARockGetsThroughAndKeepsTheRecord)
{
    std::srand(7);
    MeteorGame* mode = StartMeteor(0);
    int frames = 0;
    // The player dies with the master, so this one health covers both ends. The limit of 8000
    // frames keeps a run without a hit from going on for ever.
    while (Player()->bone->Health() > 0.0f && frames < 8000) {
        Frame();
        ++frames;
    }
    ASSERT_LE(Player()->bone->Health(), 0.0f) << "a rock got through within " << frames << " frames";
    EXPECT_GT(mode->surviveSeconds, 0);
    // The offer needs some time after the death before it is shown.
    Frames(100);
    EXPECT_TRUE(mode->lostView->isShown);
    // Any time above the starting record of 0 is a new record, so the file must hold this run's
    // seconds.
    EXPECT_EQ(SavedFile().meteorModeScore, mode->surviveSeconds);
    mode->GameOver();
    EXPECT_EQ(Messages().back(), "GAME OVER");
    Frames(30);
    LeaveForDemo();
}

}  // namespace
