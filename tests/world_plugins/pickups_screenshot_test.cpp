// The rewards and pickups of a fight drawn with real GL on SDL's offscreen driver: coins on
// the ground, a speech bubble, lying food and a mana potion, a potion being drunk, a ki spot
// with its trail and a life bolt falling onto a fighter with its beam.

#include "fighters/body/AttackTypeEnum.h"
#include "tests/support/OffscreenFightTest.h"
#include "world_plugins/hit/RDWPRagdollMessage.h"
#include "world_plugins/pickups/ChestPoint.h"
#include "world_plugins/pickups/RDItemFood.h"
#include "world_plugins/pickups/RDItemPotion.h"
#include "world_plugins/pickups/RDWPCoin.h"
#include "world_plugins/pickups/RDWPFood.h"
#include "world_plugins/pickups/RDWPLevelScore.h"
#include "world_plugins/pickups/RDWPMagicBolt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Satisfies the bolt plug-in's need for a delegate; the picture is taken before the bolt strikes,
// so there is no grant to act on.
class NoGrant : public RDWPMagicBoltDelegate {
public:
    void GrantLife(Ragdoll*) override {}
};

class PickupsScreenshot : public testsupport::OffscreenFightTest {
protected:
    void SetUp() override
    {
        testsupport::OffscreenFightTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        // A fixed seed gives the same random choices on each run with the same C library.
        std::srand(3);
    }
    NoGrant mode;
};

// Stages everything in one scene, each thing at its own place so that the pixel counts below can
// look at it alone. What takes long comes first: the bolt needs many frames to begin falling. The
// half-drunk potion and the flying spot last only briefly, so they are added a few frames before
// the picture.
TEST_F(PickupsScreenshot, PickupsAreSeen)
{
    AddGround();
    Ragdoll* speaker = AddFighter(-13.0f, -1, GameColor(0.1f, 0.1f, 0.1f, 1.0f));
    speaker->type = 1;
    Ragdoll* drinker = AddFighter(-1.0f, -1, GameColor(0.2f, 0.4f, 0.8f, 1.0f));
    drinker->type = 1;
    Ragdoll* revived = AddFighter(13.0f, -2, GameColor(0.8f, 0.1f, 0.1f, 1.0f));
    Run(3);

    auto* coins = world->AddPlugin(std::make_unique<RDWPCoin>(physics, nullptr, 100));
    for (int i = 0; i < 3; ++i)
        coins->SpawCoin(b2Vec2(5.0f, 2.0f));
    auto* speech = world->AddPlugin(std::make_unique<RDWPRagdollMessage>());
    // 600 frames outlast the wait for the bolt, at most 200, and the five frames after it.
    speech->ShowRagdollMessage(speaker, "I'm stronger now", 600.0f, 0.0f);
    auto* food = world->AddPlugin(std::make_unique<RDWPFood>(nullptr, false, false));
    for (RDItem* lying : std::initializer_list<RDItem*>{new RDItemFood(2, 70, 3.7f, physics, b2Vec2(-8.0f, 3.0f)),
                                                        new RDItemPotion(80, 5.0f, physics, b2Vec2(-4.5f, 3.0f))}) {
        // The items need a ground life longer than that same wait, or they would fade before the
        // picture.
        lying->groundLife = 500.0f;
        world->AddItem(std::unique_ptr<RDItem>(lying));
    }
    auto* level = world->AddPlugin(std::make_unique<RDWPLevelScore>(speaker, nullptr));
    auto* bolts = world->AddPlugin(std::make_unique<RDWPMagicBolt>(&mode, ChestPoint(revived->bone) + b2Vec2(0.0f, 40.0f)));
    bolts->LifeBolt(revived);

    int frames = 0;
    // Waits until the aura is over. The limit ends the loop if that never happens.
    while (bolts->bolts[0]->aura.active && frames < 200) {
        Run(1);
        ++frames;
    }
    // A potion put to the drinker's mouth, half drunk.
    auto made = std::make_unique<RDItemPotion>(60, 4.0f, physics, drinker->bone->Head()->GetPosition());
    // Taken before `made` is moved into the eater's entry, after which `made` is null.
    RDItemPotion* drunk = made.get();
    drunk->usesLeft = 0;
    // Builds by hand the entry that a head strike would have made, with the fighter and the item
    // it now owns.
    food->eating.push_back(std::make_unique<EatingInfo>());
    food->eating.back()->fighter = drinker;
    food->eating.back()->items.push_back(std::move(made));
    drunk->SetOwner(drinker);
    // Added this late, the spot has only five frames to fly and is still on its way to the
    // speaker.
    level->healthSpot->AddHealdSpot(b2Vec2(6.0f, 14.0f), 100);
    Run(5);
    // Moves on only the potion and leaves the rest of the scene still. With the five frames
    // before, that is 39: 15 pass before drinking starts, so about 24 of the 40 draining frames
    // are done.
    for (int i = 0; i < 34; ++i)
        drunk->Update(context);
    ASSERT_EQ(bolts->bolts.size(), 1u);
    ASSERT_FALSE(bolts->bolts[0]->struck) << "caught while falling";

    platform::Image shot;
    ASSERT_TRUE(Shoot("pickups.png", shot,
                      [&](GameGraphic* graphic) {
                          for (std::unique_ptr<MagicBolt> const& bolt : bolts->bolts)
                              bolt->PreDraw(graphic);
                          world->Draw(graphic);
                      },
                      GameColor(0.55f, 0.75f, 0.95f, 1.0f)));
    // Kept for a look when TAMBERK_TEST_SHOTS names a folder.
    testsupport::KeepShot(dir.Path(), "pickups.png");

    // These tests get a pixel's red, green and blue bytes. Their limits have to shut out the sky,
    // which is about 140, 191 and 242.
    auto gold = [](const uint8_t* c) { return c[0] > 150 && c[1] > 110 && c[2] < 80; };
    // The bubble's text is about 89 in each channel, in the middle of this range.
    auto grey = [](const uint8_t* c) { return c[0] < 120 && c[0] > 60 && c[1] < 120 && c[2] < 140; };
    auto violet = [](const uint8_t* c) { return c[0] > 150 && c[2] > 180 && c[1] < 170; };
    // Blue below 232 rules out the bare sky, and red above 150 rules out both the sky and dark
    // shapes.
    auto tinted = [](const uint8_t* c) { return c[2] < 232 && c[0] > 150; };
    auto yellow = [](const uint8_t* c) { return c[0] > 150 && c[1] > 150 && c[2] < 110; };
    EXPECT_GT(CountPixels(shot, b2Vec2(-5, 0), b2Vec2(15, 3), gold), 30) << "the coins";
    const b2Vec2 head = speaker->bone->Head()->GetPosition();
    // Measured from the head's present position, since the fighter has been moving since it was
    // added.
    EXPECT_GT(CountPixels(shot, head + b2Vec2(-6, 4.5f), head + b2Vec2(10, 7), grey), 40) << "the bubble's text";
    EXPECT_GT(CountPixels(shot, level->healthSpot->spots[0].position - b2Vec2(2, 2),
                          level->healthSpot->spots[0].position + b2Vec2(2, 2), violet),
              20)
        << "the ki spot";
    const float x = revived->GetPosition().x;
    EXPECT_GT(CountPixels(shot, b2Vec2(x - 1.0f, 11.0f), b2Vec2(x + 1.0f, 15.0f), tinted), 8) << "the beam";
    // The area surrounds the potion lying near -4.5 and ends before the drinker at about -1, so
    // the potion being drunk does not count.
    EXPECT_GT(CountPixels(shot, b2Vec2(-7, 0), b2Vec2(-3, 5), yellow), 20) << "the potion's fill";
}

}  // namespace
