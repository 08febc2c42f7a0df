// Slow motion frame by frame on board the flat ship: the world easing down and back with the
// sound, the end timer in plain frames, an early stop, the player at full speed in its
// speed-force copy, a map change while it lives there; and the opening door.

#include "ship_fixture.h"

#include "app/data/GameSoundManager.h"
#include "app/graphics/GameSprite.h"
#include "platform/Director.h"
#include "platform/Renderer.h"
#include "scene/DoorEffect.h"
#include "scene/SlowMotion.h"
#include "scene/SpeedForce.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ship_test::ShipScene;

class SlowMotionScene : public ShipScene, public SlowMotionDelegate, public BattleSceneDelegate {
protected:
    SlowMotionScene()
    {
        scene->sceneDelegate = this;
        scene->ChangeMap(SCENE_MAP_FLAT_SHIP, false);
        player = AddOnDeck(0.0f, -1);
        own = player->bone;
        Frames(30);
        slow = std::make_unique<SlowMotion>(this, scene.get(), player);
    }
    ~SlowMotionScene() override { slow.reset(); }

    void ChangeSpeed(float speed) override
    {
        ++speedChanges;
        WORLD_SPEED_RATIO = speed;
        physics->speedFactor = speed;
        physics->stepTime = speed / 60.0f;
    }
    float GetResumeSpeed() override
    {
        ++resumes;
        return resumeSpeed;
    }
    // As the main screen: the player leaves the speed force with the old map.
    void DidLoadMap() override
    {
        if (slow && leaveOnMapChange)
            slow->DidChangeMap();
    }

    // The main screen's frame with the speed force's world stepped after the battle's.
    void SlowFrame()
    {
        physics->Update();
        if (slow->speedForce->IsInside())
            slow->speedForce->world->Update();
        scene->Update();
        world->Update(context);
        ships->Update();
        GameActionManager::Process();
    }
    void SlowFrames(int n)
    {
        for (int i = 0; i < n; ++i)
            SlowFrame();
    }
    float Volume() const { return context->soundManager->masterVolume; }
    // The map bodies of a world (its anchor left out).
    static int StaticBodies(PhysicWorld* copy)
    {
        int n = 0;
        for (b2Body* body = copy->world->GetBodyList(); body != nullptr; body = body->GetNext())
            n += body->GetType() == b2_staticBody && body != copy->anchorBody ? 1 : 0;
        return n;
    }

    Ragdoll* player = nullptr;
    RDBone* own = nullptr;
    std::unique_ptr<SlowMotion> slow;
    float resumeSpeed = 1.0f;
    int resumes = 0;
    int speedChanges = 0;
    bool leaveOnMapChange = true;
};

TEST_F(SlowMotionScene, SlowsDownForItsLengthInPlainFramesAndComesBack)
{
    slow->Action(500.0f, true);
    EXPECT_TRUE(slow->isSlow);
    EXPECT_EQ(player->bone, slow->speedForce->cloneBone.get()) << "the player moves on in its copy";
    EXPECT_EQ(scene->effect, slow->effect.get());
    SlowFrames(31);
    EXPECT_NEAR(WORLD_SPEED_RATIO, 0.025f, 1e-5f) << "down in 30 frames";
    EXPECT_NEAR(physics->stepTime, 0.025f / 60.0f, 1e-8f);
    EXPECT_GT(Volume(), 0.4f);
    SlowFrames(30);
    EXPECT_FLOAT_EQ(Volume(), 0.0f) << "the sound fades out in 60";
    // The end timer runs 440 frames however slow the world is.
    int frame = 61;
    while (slow->resumeAction == 0 && frame < 600) {
        SlowFrame();
        ++frame;
    }
    EXPECT_NEAR(frame, 441, 2);
    EXPECT_EQ(resumes, 1);
    while (slow->isSlow && frame < 700) {
        SlowFrame();
        ++frame;
    }
    EXPECT_NEAR(frame, 501, 3) << "back in 60 more";
    EXPECT_FLOAT_EQ(WORLD_SPEED_RATIO, 1.0f);
    EXPECT_FLOAT_EQ(Volume(), 1.0f);
    EXPECT_EQ(player->bone, own) << "back in its own body";
    for (b2Body* part : own->Bodies())
        EXPECT_TRUE(part->IsEnabled());
    // Nothing runs on afterwards.
    const int changes = speedChanges;
    SlowFrames(600);
    EXPECT_EQ(speedChanges, changes);
    EXPECT_EQ(resumes, 1);
}

TEST_F(SlowMotionScene, ANegativeModeSpeedIsTheCallersToResolveAndANewActionOnlyMovesTheEnd)
{
    resumeSpeed = 0.8f;
    slow->Action(500.0f, false);
    SlowFrames(100);
    // Asked again while slow: no new slow-down, a later end.
    const int changes = speedChanges;
    slow->Action(300.0f, false);
    SlowFrame();
    EXPECT_EQ(speedChanges, changes) << "the world is already slow";
    int frame = 101;
    while (slow->resumeAction == 0 && frame < 800) {
        SlowFrame();
        ++frame;
    }
    EXPECT_NEAR(frame, 100 + 240, 2) << "the newer timer ends it";
    SlowFrames(62);
    EXPECT_FLOAT_EQ(WORLD_SPEED_RATIO, 0.8f);
}

// Stopped early (the player gives up), slow motion ends once: the end timer and the slowing
// tweens are cancelled, so nothing restarts later, perhaps in another mode.
TEST_F(SlowMotionScene, AnEarlyStopEndsItOnceAndCancelsWhatWasPending)
{
    slow->Stop();
    EXPECT_EQ(resumes, 0) << "nothing to stop while the world is not slow";
    slow->Action(500.0f, true);
    SlowFrames(10);
    const float speedAtStop = WORLD_SPEED_RATIO;
    slow->Stop();
    slow->Stop();
    EXPECT_EQ(resumes, 1) << "a second stop while resuming does nothing";
    float last = speedAtStop;
    for (int i = 0; i < 70; ++i) {
        SlowFrame();
        EXPECT_GE(WORLD_SPEED_RATIO, last - 1e-6f) << "no slow-down fights the resume; frame " << i;
        last = WORLD_SPEED_RATIO;
    }
    EXPECT_FALSE(slow->isSlow);
    EXPECT_FLOAT_EQ(WORLD_SPEED_RATIO, 1.0f);
    EXPECT_FLOAT_EQ(Volume(), 1.0f);
    EXPECT_EQ(player->bone, own);
    const int changes = speedChanges;
    SlowFrames(600);
    EXPECT_EQ(resumes, 1) << "the end timer never fires";
    EXPECT_EQ(speedChanges, changes);
    EXPECT_EQ(slow->endTimer, 0);
}

// In its copy world the player falls at the normal pace while a bot in the battle's world
// hangs almost still.
TEST_F(SlowMotionScene, ThePlayerKeepsItsSpeedWhileTheWorldIsSlow)
{
    Ragdoll* bot = AddOnDeck(20.0f, -2);
    bot->bone->SetPosition(b2Vec2(20.0f, 10.0f));
    SlowFrame();
    slow->Action(500.0f, false);
    SlowFrames(40);
    ASSERT_NEAR(WORLD_SPEED_RATIO, 0.025f, 1e-5f);
    EXPECT_NEAR(slow->speedForce->world->speedFactor, 1.0f, 1e-5f) << "the copy world at the player's speed";
    player->bone->SetPosition(b2Vec2(0.0f, 10.0f));
    const float botStart = bot->bone->Hip()->GetPosition().y;
    SlowFrames(20);
    const float playerFall = 10.0f - player->bone->Hip()->GetPosition().y;
    const float botFall = botStart - bot->bone->Hip()->GetPosition().y;
    EXPECT_GT(playerFall, 2.0f) << "about 50 / 2 x (1/3 s) squared";
    EXPECT_LT(botFall, 0.1f);
}

TEST_F(SlowMotionScene, AStunnedPlayerStaysStunnedInItsCopyAndLetsGoOfWhatItHolds)
{
    RDBoneTestAccess::Attack(own).painTimer = 5.0f;
    // Something held in the hand: a joint to a body that is not the player's.
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = own->RightHand()->GetPosition();
    b2Body* box = physics->world->CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.3f, 0.3f);
    box->CreateFixture(&shape, 1.0f);
    b2RevoluteJointDef hold;
    hold.Initialize(own->RightHand(), box, own->RightHand()->GetPosition());
    physics->world->CreateJoint(&hold);
    slow->Action(500.0f, false);
    EXPECT_EQ(box->GetJointList(), nullptr) << "released on entering";
    RDBone* copy = slow->speedForce->cloneBone.get();
    EXPECT_GE(copy->PainTimer(), SpeedForce::kMinCopyPain);
    for (b2Body* part : own->Bodies())
        EXPECT_FALSE(part->IsEnabled()) << "the own body waits, frozen";
    physics->world->DestroyBody(box);
}

// The map changes while the player lives in its copy: it leaves the copy first, so that no
// hit or bot keeps a freed body; the next slow motion runs in a copy of the new map.
TEST_F(SlowMotionScene, AMapChangeWhileInTheCopyLeavesItBeforeTheCopyWorldIsRebuilt)
{
    Ragdoll* bot = AddOnDeck(10.0f, -2);
    slow->Action(500.0f, false);
    SlowFrames(40);
    ASSERT_TRUE(slow->speedForce->IsInside());
    scene->ChangeMap(SCENE_MAP_ROOM_SHIP, false);
    EXPECT_EQ(player->bone, own);
    EXPECT_EQ(slow->cloneMapId, SCENE_MAP_ROOM_SHIP);
    SlowFrames(30);
    EXPECT_GT(bot->bone->Health(), 0.0f);
    slow->Stop();
    SlowFrames(70);
    slow->Action(300.0f, false);
    EXPECT_TRUE(slow->speedForce->IsInside());
    EXPECT_EQ(StaticBodies(slow->speedForce->world.get()), 2) << "the room and its bounds";
    SlowFrames(30);
}

// The player leaving the battle while in its copy: the world deletes the fighter with its own
// body, and slow motion goes on and ends without touching either.
TEST_F(SlowMotionScene, ThePlayerLeavingWhileInItsCopyIsForgotten)
{
    slow->Action(200.0f, false);
    SlowFrames(40);
    ASSERT_TRUE(slow->speedForce->IsInside());
    // As the main screen hears the world's goodbye.
    slow->speedForce->ForgetRagdoll();
    EXPECT_EQ(player->bone, own);
    player->bone->ResetHealth(0.0f);
    player->dyingTime = -1.0f;
    SlowFrame();
    ASSERT_TRUE(world->Ragdolls().empty());
    SlowFrames(200);
    EXPECT_FALSE(slow->isSlow);
    slow->Action(100.0f, false);
    SlowFrames(120);
    EXPECT_FALSE(slow->speedForce->IsInside());
}

// Without the screen's map-change call, the next Action notices the new map and rebuilds.
TEST_F(SlowMotionScene, AnActionOnAnotherMapRebuildsTheCopyWorldFirst)
{
    leaveOnMapChange = false;
    scene->ChangeMap(SCENE_MAP_INFINITE_SHIP, false);
    player->bone->SetPosition(scene->fixedPoint + b2Vec2(0.0f, 4.6f));
    slow->Action(300.0f, false);
    EXPECT_EQ(slow->cloneMapId, SCENE_MAP_INFINITE_SHIP);
    EXPECT_EQ(StaticBodies(slow->speedForce->world.get()), 1) << "the endless deck";
    SlowFrames(30);
    EXPECT_GT(player->bone->Hip()->GetPosition().y, scene->fixedPoint.y) << "standing on the copied deck";
}

class CountingDoor : public DoorEffectDelegate {
public:
    void DoorEffectDidOpen() override { ++opened; }
    void DoorEffectDidClose() override { ++closed; }
    int opened = 0;
    int closed = 0;
};

TEST_F(SlowMotionScene, TheDoorShowsOnlyDuringItsFifteenFrameFadeAndOpensOnce)
{
    CountingDoor listener;
    DoorEffect door(&listener);
    platform::Renderer& renderer = platform::Director::Get().GetRenderer();
    auto drawn = [&] {
        renderer.BeginFrame();
        context->graphic->BeginFrame();
        door.Draw(context->graphic);
        return renderer.Records().size();
    };
    EXPECT_EQ(drawn(), 0u) << "not before it opens";
    door.Open();
    EXPECT_TRUE(door.isOpening);
    std::vector<float> levels;
    for (int frame = 0; frame < 20; ++frame) {
        const size_t records = drawn();
        if (door.openAction != 0) {
            EXPECT_GE(records, 2u) << "door and logo; frame " << frame;
        } else {
            EXPECT_EQ(records, 0u) << frame;
        }
        levels.push_back(door.doorBackground->opacity);
        GameActionManager::Process();
    }
    EXPECT_EQ(listener.opened, 1);
    EXPECT_EQ(listener.closed, 0);
    EXPECT_FALSE(door.isOpening);
    EXPECT_NEAR(levels[7], 0.55f, 0.1f);
    EXPECT_FLOAT_EQ(levels.back(), 0.0f);
}

}  // namespace
