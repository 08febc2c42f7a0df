// Guns and their bullets: aiming over six steps, one shot per attack, the mirrored hand,
// resting back, wearing out; bullets that hit the nearest part or pierce everybody once,
// push by distance, spare team-mates and defenders, and end when their time is up.

#include "app/graphics/GameSprite.h"
#include "items/ItemStrike.h"
#include "items/guns/RDItemGun.h"
#include "items/guns/RDItemGunBullet.h"
#include "items/guns/RDItemModernGun.h"
#include "items/guns/RDItemModernGunBullet.h"
#include "items/guns/RDItemSniper.h"
#include "items/guns/RDItemSniperBullet.h"
#include "tests/items/ranged_scene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using ranged_test::RangedScene;

// Checks when guns fire, where their bullets start and whom they hit. Attack stages a strike on
// the holder, updates the gun itself and counts the strike time down without stepping the world,
// so a shot shows up as a longer list of bullets. The BulletFlight tests keep the same shooter but
// put bullets straight into the world and let it step them, once for the plain kind and once for
// the piercing kind. Tests that slow the game down set the speed back to 1 at their end, since
// later code would otherwise run slowed too.
class Guns : public RangedScene {
protected:
    Guns()
    {
        player = AddFighter(0.0f, -1);
        Run(30);
    }

    // The bullets in the world's list.
    std::vector<RDItem*> Bullets() const
    {
        std::vector<RDItem*> found;
        for (RDItem* item : world->Items()) {
            if (item->itemType == ITEM_GUN_BULLET || item->itemType == ITEM_SNIPER_BULLET ||
                item->itemType == ITEM_MODERN_GUN_BULLET)
                found.push_back(item);
        }
        return found;
    }

    // One attack of the holder's right hand as the body runs it: the strike time starts at
    // `strikeTime` and falls by one a frame; the gun is updated `frames` times. Returns the
    // update (1-based) in which the first bullet appeared, 0 for none.
    int Attack(RDItemGunBase* gun, b2Vec2 direction, float strikeTime, int frames, BodyTypeEnum hand = BODY_RIGHT_HAND_BLOCK)
    {
        RDBone* b = player->bone;
        const bool right = hand == BODY_RIGHT_HAND_BLOCK;
        RDBoneTestAccess::StageStrike(b, right ? ATTACK_RIGHT_HAND : ATTACK_LEFT_HAND, right ? b->RightHand() : b->LeftHand(),
                                      strikeTime, direction);
        // Bullets from earlier attacks may still be in the list, so only growth beyond this count
        // means a shot.
        const std::size_t before = Bullets().size();
        int firedAt = 0;
        for (int i = 1; i <= frames; ++i) {
            gun->Update(context);
            // Read after the first update and before the countdown, to show the time the gun
            // itself has set.
            if (i == 1)
                firstStrikeTime = b->StrikeTimer();
            if (firedAt == 0 && Bullets().size() > before) {
                firedAt = i;
                // Kept from the very update that fired, because the gun goes on being updated and
                // may move afterwards.
                firedFrom = gun->GetPosition();
            }
            // Taken off after the update, down to 0 at the lowest. A strike cut to 6 in update 1
            // therefore reads 5 in update 2 and 0 in update 7.
            b->SetStrikeLeft(std::max(0.0f, b->StrikeTimer() - 1.0f));
        }
        RDBoneTestAccess::EndStagedStrike(b);
        RDBoneTestAccess::Attack(b).strikeBlocked = false;
        // One more update with no strike running lets the gun see that the attack is over, so the
        // next staged strike counts as a new one. A shot here would not show in the result.
        gun->Update(context);
        return firedAt;
    }

    Ragdoll* player = nullptr;
    float firstStrikeTime = 0.0f;
    b2Vec2 firedFrom{0.0f, 0.0f};
};

TEST_F(Guns, AGunAimsOverSixStepsAndFiresOncePerAttack)
{
    struct Case {
        float speedFactor;
        int firesAt;
    };
    // At full speed the aim takes six steps and the shot falls in update 7. At half speed it takes
    // until update 12, although the helper still takes one off the strike time in each update.
    for (Case const c : {Case{1.0f, 7}, Case{0.5f, 12}}) {
        SCOPED_TRACE(c.speedFactor);
        physics->speedFactor = c.speedFactor;
        auto* gun = new RDItemGun(physics, b2Vec2(3.0f, 0.0f));
        gun->power = 50.0f;
        player->TakeItem(std::unique_ptr<RDItem>(gun), BODY_RIGHT_HAND_BLOCK);
        const b2Vec2 aim(0.6f, 0.8f);
        const int firedAt = Attack(gun, aim, 15.0f, 20);
        EXPECT_FLOAT_EQ(firstStrikeTime, 6.0f) << "the strike is cut to the aiming time";
        EXPECT_EQ(firedAt, c.firesAt);
        ASSERT_EQ(Bullets().size(), 1u) << "one shot per attack";
        auto* bullet = static_cast<RDItemBulletBase*>(Bullets().front());
        EXPECT_NEAR(bullet->flightDirection.x, aim.x, 1e-5f);
        EXPECT_NEAR(bullet->flightDirection.y, aim.y, 1e-5f);
        EXPECT_FLOAT_EQ(bullet->power, 50.0f);
        EXPECT_EQ(bullet->owner, player);
        EXPECT_EQ(gun->usesLeft, 0);
        EXPECT_EQ(Played("gun_shot"), 1);
        // Cleared so that the second round of the loop again finds exactly one shot.
        platform::AudioEngine::ClearCalls();
        // The next attack of a gun without uses fires nothing.
        EXPECT_EQ(Attack(gun, aim, 15.0f, 20), 0);
        // The bullet is ended by hand and the Tick below lets the world drop it; left in the list,
        // it would make two bullets in the next round.
        bullet->alive = false;
        player->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
        Tick();
    }
    physics->speedFactor = 1.0f;
}

TEST_F(Guns, TheHoldersOwnStrikeFiresOneBulletTowardTheTarget)
{
    auto* gun = new RDItemGun(physics, b2Vec2(3.0f, 0.0f));
    player->TakeItem(std::unique_ptr<RDItem>(gun), BODY_RIGHT_HAND_BLOCK);
    Run(5);
    const b2Vec2 target = player->bone->Neck()->GetPosition() + b2Vec2(30.0f, 0.0f);
    ASSERT_TRUE(player->Attack(ATTACK_RIGHT_HAND, target, 1.0f, false));
    bool sawCut = false;
    ASSERT_TRUE(RunUntil(60, [&] {
        // Remembered across frames, since the strike and its timer may be over by the time the
        // bullet appears.
        sawCut = sawCut || (player->bone->Striker() != nullptr && player->bone->StrikeTimer() <= 6.0f);
        return !Bullets().empty();
    }));
    EXPECT_TRUE(sawCut);
    EXPECT_EQ(gun->usesLeft, 0);
    Run(40);
    // The bullet may already have ended by now, so none is allowed as well. The sound count below
    // is what shows that exactly one shot was fired.
    ASSERT_LE(Bullets().size(), 1u) << "one shot per attack";
    EXPECT_EQ(Played("gun_shot"), 1);
    EXPECT_EQ(player->RightItem(), nullptr) << "spent, it faded out in the hand";
}

TEST_F(Guns, AGunInTheLeftHandIsMirroredAndFiresFromTheMirroredMuzzle)
{
    auto* gun = new RDItemGun(physics, b2Vec2(3.0f, 0.0f));
    player->TakeItem(std::unique_ptr<RDItem>(gun), BODY_LEFT_HAND_BLOCK);
    ASSERT_GT(Attack(gun, b2Vec2(1.0f, 0.0f), 10.0f, 12, BODY_LEFT_HAND_BLOCK), 0);
    EXPECT_EQ(gun->sprite->flip, FLIP_VERTICAL);
    auto* bullet = static_cast<RDItemBulletBase*>(Bullets().front());
    // The aim is level, so the muzzle offset needs no turning: mirroring changes only the sign of
    // its y.
    const b2Vec2 expected = firedFrom + b2Vec2(gun->muzzleOffset.x, -gun->muzzleOffset.y);
    EXPECT_NEAR(bullet->startPoint.x, expected.x, 1e-3f);
    EXPECT_NEAR(bullet->startPoint.y, expected.y, 1e-3f);
}

TEST_F(Guns, AtRestTheGunSinksBackOnlyToWithinFortyFiveDegreesOfTheHand)
{
    struct Case {
        float offset;
        float settles;
    };
    // 0.7854 is 45 degrees in radians. An offset of 1.2 either way sinks back to that limit, while
    // 0.5 is already inside it and must stay as it is.
    for (Case const c : {Case{1.2f, 0.7854f}, Case{-1.2f, -0.7854f}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE(c.offset);
        auto* gun = new RDItemModernGun(physics, b2Vec2(3.0f, 0.0f));
        player->TakeItem(std::unique_ptr<RDItem>(gun), BODY_RIGHT_HAND_BLOCK);
        gun->aimAngleOffset = c.offset;
        // Only the gun is updated and the world stands still, so the hand keeps its angle
        // throughout.
        for (int i = 0; i < 100; ++i)
            gun->Update(context);
        EXPECT_NEAR(gun->aimAngleOffset, c.settles, 0.031f);
        // Settling may only bring the gun closer: it must not end further out than the limit or
        // than where it began.
        EXPECT_LE(std::fabs(gun->aimAngleOffset), std::max(0.7854f, std::fabs(c.offset)));
        player->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
    }
}

TEST_F(Guns, TheSniperShakesTheViewAndNeverComesBack)
{
    auto* sniper = new RDItemSniper(physics, b2Vec2(3.0f, 0.0f));
    player->TakeItem(std::unique_ptr<RDItem>(sniper), BODY_RIGHT_HAND_BLOCK);
    ASSERT_GT(Attack(sniper, b2Vec2(1.0f, 0.0f), 10.0f, 12), 0);
    ASSERT_EQ(shakes.shakes.size(), 1u);
    EXPECT_FLOAT_EQ(shakes.shakes[0], 1.3f);
    EXPECT_EQ(Played("sniper_shot"), 1);
    EXPECT_EQ(Bullets().front()->itemType, ITEM_SNIPER_BULLET);
    EXPECT_FALSE(sniper->Respaw());
    EXPECT_FALSE(sniper->CanLockTarget());

    // The sniper stays in the right hand, so its one recorded shake must still be the only one
    // after the pistol fires from the left.
    auto* gun = new RDItemGun(physics, b2Vec2(3.0f, 0.0f));
    player->TakeItem(std::unique_ptr<RDItem>(gun), BODY_LEFT_HAND_BLOCK);
    ASSERT_GT(Attack(gun, b2Vec2(1.0f, 0.0f), 10.0f, 12, BODY_LEFT_HAND_BLOCK), 0);
    EXPECT_EQ(shakes.shakes.size(), 1u) << "the pistol shakes nothing";
    EXPECT_TRUE(gun->CanLockTarget());
    EXPECT_TRUE(gun->Respaw());
    EXPECT_FALSE(gun->trailOn);
}

TEST_F(Guns, AGunWithThreeUsesFiresThreeShotsThenFadesInTheHand)
{
    auto* gun = new RDItemGun(physics, b2Vec2(3.0f, 0.0f));
    gun->usesLeft = 3;
    player->TakeItem(std::unique_ptr<RDItem>(gun), BODY_RIGHT_HAND_BLOCK);
    for (int shot = 1; shot <= 3; ++shot) {
        ASSERT_GT(Attack(gun, b2Vec2(1.0f, 0.0f), 10.0f, 12), 0) << shot;
        EXPECT_EQ(gun->usesLeft, 3 - shot);
        if (shot < 3) {
            EXPECT_FLOAT_EQ(gun->opacity, 1.0f) << "uses left: no fading";
        }
    }
    // The attacks do not step the world, so no bullet has aged or ended and all three are still
    // listed.
    EXPECT_EQ(Bullets().size(), 3u);
    EXPECT_LT(gun->opacity, 1.0f) << "the last shot starts the fade";
    Run(10);
    EXPECT_EQ(player->RightItem(), nullptr) << "faded out in the hand";
}

TEST_F(Guns, PickUpQueriesTestTheTurnedRectangle)
{
    auto* sniper = new RDItemSniper(physics, b2Vec2(0.0f, 20.0f));
    sniper->GetBody()->SetTransform(b2Vec2(0.0f, 20.0f), 0.0f);
    // Half extents (4, 1) along its length.
    EXPECT_TRUE(sniper->QueryAABB(b2Vec2(4.5f, 20.0f), b2Vec2(1.0f, 1.0f)));
    EXPECT_FALSE(sniper->QueryAABB(b2Vec2(5.5f, 20.0f), b2Vec2(1.0f, 1.0f)));
    // A quarter turn points the length upwards: the place beside it that was hit before is now
    // missed, and one as far above the centre is hit. An upright bounding box taken before the
    // turn would get both wrong.
    sniper->GetBody()->SetTransform(b2Vec2(0.0f, 20.0f), 1.5708f);
    EXPECT_FALSE(sniper->QueryAABB(b2Vec2(4.5f, 20.0f), b2Vec2(1.0f, 1.0f)));
    EXPECT_TRUE(sniper->QueryAABB(b2Vec2(0.0f, 24.5f), b2Vec2(1.0f, 1.0f)));
    // It was given to no hand and no world, so the test still owns it.
    delete sniper;
}

// --- bullets ---

struct BulletCase {
    char const* name;
    bool pierces;
    // The pain a hit gives at first; the test takes 20 off for the frames that may have run since.
    float pain;
};

class BulletFlight : public Guns, public ::testing::WithParamInterface<BulletCase> {
protected:
    RDItemBulletBase* Fire(b2Vec2 start, b2Vec2 direction, float power = 40.0f)
    {
        RDItemBulletBase* bullet = nullptr;
        if (GetParam().pierces)
            bullet = new RDItemSniperBullet(player, physics, start, direction);
        else
            bullet = new RDItemGunBullet(player, physics, start, direction);
        bullet->power = power;
        // The world owns the bullet from here, so the returned pointer is good only as long as
        // InWorld holds.
        world->ReturnItemToWorld(std::unique_ptr<RDItem>(bullet));
        return bullet;
    }

    // Two enemies, one behind the other on the bullet's line.
    void TwoInLine()
    {
        nearer = AddFighter(12.0f, -2);
        farther = AddFighter(20.0f, -2);
        Run(20);
        nearer->bone->SetHealth(1000.0f);
    farther->bone->SetHealth(1000.0f);
        // Cleared so that pain found afterwards comes from the bullet alone.
        RDBoneTestAccess::Attack(nearer->bone).painTimer = RDBoneTestAccess::Attack(farther->bone).painTimer = 0.0f;
    }

    Ragdoll* nearer = nullptr;
    Ragdoll* farther = nullptr;
};

TEST_P(BulletFlight, ABulletHitsTheNearerFighterAndOnlyASniperBulletPiercesToTheNext)
{
    TwoInLine();
    const float y = nearer->bone->Neck()->GetPosition().y;
    RDItemBulletBase* bullet = Fire(b2Vec2(4.0f, y), b2Vec2(1.0f, 0.0f));
    // At 3 units a frame this is about 57 units from x 4, well past both enemies at 12 and 20, yet
    // short of the 50 frames a bullet lives. A piercing bullet must therefore still be in the
    // world.
    Run(20);
    EXPECT_FLOAT_EQ(nearer->bone->Health(), 1000.0f - 41.0f) << "power 40 + strength 1";
    EXPECT_EQ(hits->HitsOn(nearer), 1);
    EXPECT_GE(nearer->bone->PainTimer(), GetParam().pain - 20.0f);
    EXPECT_EQ(hits->HitsOn(farther), GetParam().pierces ? 1 : 0);
    EXPECT_FLOAT_EQ(farther->bone->Health(), GetParam().pierces ? 1000.0f - 41.0f : 1000.0f);
    ASSERT_FALSE(hits->hits.empty());
    EXPECT_EQ(hits->hits.front().victim, nearer) << "the nearer first";
    for (auto const& hit : hits->hits) {
        EXPECT_EQ(hit.type, HIT_ITEM);
        EXPECT_EQ(hit.source, static_cast<void*>(bullet));
        EXPECT_NEAR(hit.direction.x, 1.0f, 1e-5f);
    }
    EXPECT_EQ(InWorld(bullet), GetParam().pierces) << "a plain bullet ends at its hit";
}

TEST_P(BulletFlight, TeamMatesAndDefendersAreNeverHit)
{
    Ragdoll* mate = AddFighter(10.0f, -1);
    Ragdoll* guard = AddFighter(18.0f, -2);
    Run(20);
    guard->bone->SetDefending(true);
    Fire(b2Vec2(4.0f, mate->bone->Neck()->GetPosition().y), b2Vec2(1.0f, 0.0f));
    Run(20);
    EXPECT_EQ(hits->HitsOn(mate), 0);
    EXPECT_EQ(hits->HitsOn(guard), 0);
    EXPECT_EQ(hits->HitsOn(player), 0);
}

TEST_P(BulletFlight, WhenTheTargetLeavesAPlainBulletEndsAndASniperBulletFliesOn)
{
    TwoInLine();
    RDItemBulletBase* bullet = Fire(b2Vec2(6.0f, nearer->bone->Neck()->GetPosition().y), b2Vec2(1.0f, 0.0f));
    // Stops as soon as the bullet has picked a target, in whichever of the two fields its kind
    // keeps it.
    ASSERT_TRUE(RunUntil(10, [&] { return bullet->targetBone != nullptr || !bullet->pendingBones.empty(); }));
    // The target leaves between the choice and the hit. Both fields must be empty afterwards, or
    // the bullet would strike a fighter that is gone.
    bullet->GoodbyeRagdoll(nearer);
    EXPECT_EQ(bullet->alive, GetParam().pierces);
    EXPECT_TRUE(bullet->pendingBones.empty());
    EXPECT_EQ(bullet->targetBone, nullptr);
    bullet->GoodbyeRagdoll(player);
    EXPECT_TRUE(bullet->orphaned);
    EXPECT_EQ(bullet->owner, nullptr);
}

TEST_P(BulletFlight, ABulletMovesThreeUnitsAFrameAndLivesFiftyFrameUnitsOfGameTime)
{
    for (float speed : {1.0f, 0.5f}) {
        SCOPED_TRACE(speed);
        WORLD_SPEED_RATIO = speed;
        // Fired straight up from height 40, so that it meets nobody and only time ends it.
        RDItemBulletBase* bullet = Fire(b2Vec2(0.0f, 40.0f), b2Vec2(0.0f, 1.0f));
        Tick();
        EXPECT_NEAR(bullet->GetPosition().y, 40.0f, 1e-4f) << "the first frame shows it at the muzzle";
        Tick();
        EXPECT_NEAR(bullet->GetPosition().y, 40.0f + 3.0f * speed, 1e-3f);
        EXPECT_FALSE(bullet->QueryAABB(b2Vec2(0.0f, 40.0f), b2Vec2(100.0f, 100.0f)));
        EXPECT_FALSE(bullet->IsUsable());
        // Both counts start at 2 for the two Ticks already made.
        int frames = 2;
        int flashFrames = 2;
        // InWorld is asked before the flash is read, as the bullet must not be touched once the
        // world has dropped it. The 300 ends the loop if it is not dropped.
        while (InWorld(bullet) && frames < 300) {
            if (bullet->flashTime > 0.0f)
                ++flashFrames;
            Tick();
            ++frames;
        }
        // 50 / 1 + 2 = 52 frames at full speed and 50 / 0.5 + 2 = 102 at half. The flash slows far
        // less: 15 / 1 + 1 = 16 frames against 15 / 0.85 + 1, about 18.6.
        EXPECT_NEAR(frames, 50.0f / speed + 2.0f, 1.0f);
        EXPECT_NEAR(flashFrames, 15.0f / (0.3f * speed + 0.7f) + 1.0f, 1.5f);
    }
    WORLD_SPEED_RATIO = 1.0f;
}

INSTANTIATE_TEST_SUITE_P(Kinds, BulletFlight,
                         ::testing::Values(BulletCase{"GunBullet", false, 240.0f},
                                           BulletCase{"SniperBullet", true, 300.0f}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(Guns, APushIsFullAtTheBulletHalfAtHalfTheHeightAndNothingBeyond)
{
    Ragdoll* enemy = AddFighter(12.0f, -2);
    Run(20);
    RDBone* b = enemy->bone;
    std::vector<b2Vec2> before;
    // Kept in the order of Bodies(), so index i means the same part below. No step runs in
    // between, and the whole change in speed is the push.
    for (b2Body* body : b->Bodies())
        before.push_back(body->GetLinearVelocity());
    const b2Vec2 from = b->Neck()->GetPosition();
    ItemStrike::Push(b, from, b2Vec2(1.0f, 0.0f), 100.0f);
    for (std::size_t i = 0; i < b->Bodies().size(); ++i) {
        b2Body* body = b->Bodies()[i];
        const float distance = (body->GetPosition() - from).Length();
        // Change in speed times mass is the impulse the part received, which makes heavy and light
        // parts comparable.
        const float gained = (body->GetLinearVelocity() - before[i]).x * body->GetMass();
        SCOPED_TRACE(distance);
        // The push starts at the neck's own position, so that part's distance is exactly 0. From
        // there it falls off evenly: at a quarter of the height away 100 * (1 - 0.25) = 75 is
        // left.
        if (distance == 0.0f)
            EXPECT_NEAR(gained, 100.0f, 1e-2f);
        else if (distance >= b->Height())
            EXPECT_NEAR(gained, 0.0f, 1e-4f);
        else
            EXPECT_NEAR(gained, 100.0f * (1.0f - distance / b->Height()), 1e-2f);
        EXPECT_NEAR((body->GetLinearVelocity() - before[i]).y, 0.0f, 1e-5f);
    }
}

}  // namespace
