// The common life of an item in a battle: lying, picked up, held, worn out, tossed back,
// orphaned and faded, and its hits on fighters.

#include "fighters/control/RDControlEasy.h"
#include "tests/fighters/ragdoll_scene.h"
#include "items/bombs/RDItemBomb.h"
#include "items/magic/RDItemFire.h"
#include "items/magic/RDItemIce.h"
#include "items/magic/RDItemKiBall.h"
#include "items/melee/RDItemTraining.h"
#include "items/thrown/RDItemKunai.h"
#include "items/thrown/RDItemRock.h"
#include "items/thrown/RDItemShuriken.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using ragdoll_test::RagdollScene;

// An item of class T that tells when it is deleted.
template <class T>
class Tracked : public T {
public:
    // The flag belongs to the test and must outlive the item, because the destructor writes
    // through this pointer whenever the item dies, whether in a hand, in the world or with its
    // fighter.
    Tracked(PhysicWorld* physics, b2Vec2 at, bool* goneFlag) : T(physics, at), gone(goneFlag) {}
    ~Tracked() override { *gone = true; }
    bool* gone;
};

// A practice stick that tells when it is deleted.
using TrackedStick = Tracked<RDItemTraining>;

// Gives every item class the same creation signature, so a table of plain function pointers can
// pick the class at run time.
template <class T>
std::unique_ptr<RDItem> MakeTracked(PhysicWorld* physics, b2Vec2 at, bool* gone)
{
    return std::make_unique<Tracked<T>>(physics, at, gone);
}

// Records every hit the world hands round.
class HitLog : public RDWorldPlugin {
public:
    struct Hit {
        Ragdoll* victim;
        float damage;
        HitType type;
        void* source;
        float pain;
    };
    void RagdollBeAttacked(Ragdoll* victim, b2Body*, float damage, b2Vec2 const&, HitType type,
                           void* source) override
    {
        // The pain timer is copied during the call, since it can have changed by the time a test
        // reads the log. The victim and source are stored as bare pointers and only compared.
        hits.push_back(Hit{victim, damage, type, source, victim->bone->PainTimer()});
    }
    std::vector<Hit> hits;
};

class ItemLife : public RagdollScene {
protected:
    // Every test starts with one fighter at x = 0 in group -1 that has already been through 40
    // frames.
    ItemLife()
    {
        player = AddFighter(0.0f, -1);
        Run(40);
    }

    // These three helpers look at the first fixture only, and they need the item's body to have
    // one.
    uint16_t Mask(RDItem* item) { return item->GetBody()->GetFixtureList()->GetFilterData().maskBits; }
    uint16_t Category(RDItem* item) { return item->GetBody()->GetFixtureList()->GetFilterData().categoryBits; }
    bool Sensor(RDItem* item) { return item->GetBody()->GetFixtureList()->IsSensor(); }

    Ragdoll* player = nullptr;
};

// The stick starts at height 3 and has 60 frames to come to rest at half its thickness. An
// unchanged x and a zero angle after that fall show that it moved straight down without tipping.
TEST_F(ItemLife, ALyingItemTouchesOnlyTheMapAndSlidesUpright)
{
    auto* stick = new RDItemTraining(physics, b2Vec2(6.0f, 3.0f));
    world->AddItem(std::unique_ptr<RDItem>(stick));
    Run(60);
    // The mask has a single bit set, so a lying item can collide with one category and no other.
    EXPECT_EQ(Mask(stick), 0x0010);
    EXPECT_NE(stick->slideJoint, nullptr);
    EXPECT_NEAR(stick->GetPosition().x, 6.0f, 1e-4f);
    EXPECT_NEAR(stick->GetPosition().y, RDItemTraining::kHalfThickness, 0.05f) << "fell onto the ground";
    EXPECT_NEAR(stick->GetBody()->GetAngle(), 0.0f, 1e-4f);
    EXPECT_TRUE(stick->IsUsable());
}

TEST_F(ItemLife, ATapOnAStickReachesForItAndTakesItIntoTheHand)
{
    auto made = std::make_unique<RDControlEasy>(context);
    // SetControl takes the unique_ptr, so a raw pointer is kept to read pickupHand at the end. It
    // stays valid for as long as the fighter keeps this control.
    auto* control = made.get();
    player->SetControl(std::move(made));
    player->controlEnabled = true;
    auto* stick = new RDItemTraining(physics, b2Vec2(4.0f, 0.0f));
    world->AddItem(std::unique_ptr<RDItem>(stick));
    Run(10);
    const b2Vec2 at = stick->GetPosition();
    // Both finger calls use the same spot with one frame between them, so the control sees each
    // stage of the tap and no movement.
    SetFinger(0, 1, at, at);
    Tick();
    SetFinger(0, 2, at, at);
    // The condition also acts on the stick. It tests the hand first and returns before the
    // delegate is cleared, so a delegate set by the pick-up survives for the check below, while
    // one left by the list is wiped after each frame.
    const bool taken = RunUntil(120, [&] {
        if (player->GetRDPartHoldingItem(stick) != BODY_NONE)
            return true;
        // Whatever the list did, the hand must give the item its world.
        stick->delegate = nullptr;
        return false;
    });
    ASSERT_TRUE(taken);
    // Ownership has moved from the world's list to the hand. The stick was the only item added, so
    // the list must now be empty.
    EXPECT_TRUE(world->Items().empty());
    EXPECT_EQ(stick->owner, player);
    EXPECT_EQ(stick->delegate, static_cast<RDItemDelegate*>(world));
    EXPECT_FALSE(stick->IsUsable());
    EXPECT_EQ(stick->slideJoint, nullptr);
    EXPECT_EQ(Category(stick), 0x000A);
    // 0xFFF5 is every bit except those of 0x000A, the held category, so two held items do not meet
    // through their masks.
    EXPECT_EQ(Mask(stick), 0xFFF5);
    // Box2D never lets fixtures that share a negative group index collide, so taking the fighter's
    // group keeps the item off its own holder.
    EXPECT_EQ(stick->GetBody()->GetFixtureList()->GetFilterData().groupIndex, player->bone->Group());
    // As a sensor the item still reports what it overlaps but pushes nothing, and without gravity
    // it does not weigh on the hand.
    EXPECT_TRUE(Sensor(stick));
    EXPECT_EQ(stick->GetBody()->GetGravityScale(), 0.0f);
    // The control gets one more frame to end its reach, and the item must still be in the hand
    // afterwards.
    Tick();
    EXPECT_EQ(control->pickupHand, 0) << "the reach is over";
    EXPECT_EQ(player->GetRDPartHoldingItem(stick) == BODY_NONE, false);
}

TEST_F(ItemLife, AListedItemLearnsItsWorldBeforeItActs)
{
    auto* stick = new RDItemTraining(physics, b2Vec2(6.0f, 0.0f));
    world->AddItem(std::unique_ptr<RDItem>(stick));
    EXPECT_EQ(stick->delegate, static_cast<RDItemDelegate*>(world));
    // Clearing the delegate by hand shows that the world's update sets it again and does not rely
    // on AddItem having done so.
    stick->delegate = nullptr;
    world->Update(context);
    EXPECT_EQ(stick->delegate, static_cast<RDItemDelegate*>(world));
    auto* returned = new RDItemTraining(physics, b2Vec2(8.0f, 0.0f));
    world->ReturnItemToWorld(std::unique_ptr<RDItem>(returned));
    EXPECT_EQ(returned->delegate, static_cast<RDItemDelegate*>(world));
}

TEST_F(ItemLife, AHandOwnsWhatItTakesUntilItLetsItGo)
{
    bool gone = false;
    auto* stick = new TrackedStick(physics, b2Vec2(6.0f, 0.0f), &gone);
    // The power must be set before the item is taken, because the fighter's multiplier is applied
    // at that moment: 10 x 2 = 20.
    stick->power = 10.0f;
    player->damageMultiplier = 2.0f;
    player->TakeItem(std::unique_ptr<RDItem>(stick), BODY_RIGHT_HAND_BLOCK);
    EXPECT_FLOAT_EQ(stick->power, 20.0f);
    EXPECT_EQ(player->RightItem(), stick);
    // Let go, it leaves the hand whole; a hand that does not hold it gives nothing.
    EXPECT_EQ(player->ReleaseItem(nullptr), nullptr);
    bool otherGone = false;
    // This stick lives on the stack, so an owning pointer to it would delete it a second time. The
    // fighter has to compare it with what its hands hold and answer with null.
    TrackedStick other(physics, b2Vec2(6.0f, 0.0f), &otherGone);
    EXPECT_EQ(player->ReleaseItem(&other), nullptr);
    // Releasing hands the ownership to the caller. The raw pointer stays usable only while the
    // returned unique_ptr, or whoever takes it next, keeps the item alive.
    std::unique_ptr<RDItem> released = player->ReleaseItem(stick);
    EXPECT_EQ(released.get(), stick);
    EXPECT_EQ(player->RightItem(), nullptr);
    EXPECT_FALSE(gone);
    // Handed to the other hand it moves there: one item never sits in two hands.
    player->TakeItem(std::move(released), BODY_LEFT_HAND_BLOCK);
    EXPECT_FALSE(gone);
    EXPECT_EQ(player->LeftItem(), stick);
    EXPECT_EQ(player->RightItem(), nullptr);
    // A new item replaces and deletes the old one.
    bool newGone = false;
    // The old stick is deleted by the replacement itself, so its raw pointer dangles from here on
    // and only its flag may be read.
    player->TakeItem(std::make_unique<TrackedStick>(physics, b2Vec2(6.0f, 0.0f), &newGone), BODY_LEFT_HAND_BLOCK);
    EXPECT_TRUE(gone);
    // No item at all: the hand owned the one it held, so that one is deleted too.
    player->TakeItem(nullptr, BODY_LEFT_HAND_BLOCK);
    EXPECT_EQ(player->LeftItem(), nullptr);
    EXPECT_TRUE(newGone);
}

TEST_F(ItemLife, AWornOutItemFadesInTheHandAndIsDeletedTheFrameItDies)
{
    bool gone = false;
    auto* stick = new TrackedStick(physics, b2Vec2(6.0f, 0.0f), &gone);
    player->TakeItem(std::unique_ptr<RDItem>(stick), BODY_RIGHT_HAND_BLOCK);
    // No uses left is what starts the fading. It takes about ten frames in the hand, against about
    // a hundred for an item that has lain out its ground life.
    stick->usesLeft = 0;
    int frames = 0;
    // The loop watches the flag because the stick pointer dangles once the item is deleted. The
    // limit of 30 ends the loop if the item never dies.
    while (!gone && frames < 30) {
        Tick();
        ++frames;
    }
    EXPECT_TRUE(gone);
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 11);
    // The hand must drop its pointer along with the item, or it would point at freed memory.
    EXPECT_EQ(player->RightItem(), nullptr);
}

TEST_F(ItemLife, AnItemInASeveredHandGoesWithIt)
{
    bool gone = false;
    player->TakeItem(std::unique_ptr<RDItem>(new TrackedStick(physics, b2Vec2(6.0f, 0.0f), &gone)), BODY_LEFT_HAND_BLOCK);
    // Giving every fixture of the hand the mask 0x8000 stands in for severing it, so no real blow
    // is needed.
    for (b2Fixture* f = player->bone->LeftHand()->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        // GetFilterData gives a value to copy, so the change takes effect only once it is set
        // back. SetFilterData also makes Box2D filter the existing contacts again.
        b2Filter filter = f->GetFilterData();
        filter.maskBits = 0x8000;
        f->SetFilterData(filter);
    }
    Tick();
    EXPECT_TRUE(gone);
    EXPECT_EQ(player->LeftItem(), nullptr);
}

TEST_F(ItemLife, ATossFliesUpSpinningAndTurnsSolidAsItFalls)
{
    auto* stick = new RDItemTraining(physics, b2Vec2(6.0f, 0.0f));
    player->TakeItem(std::unique_ptr<RDItem>(stick), BODY_RIGHT_HAND_BLOCK);
    std::unique_ptr<RDItem> tossed = player->ReleaseItem(stick);
    // Respaw is called while the test owns the item, after the hand has let go and before the
    // world takes it.
    ASSERT_TRUE(stick->Respaw());
    world->ReturnItemToWorld(std::move(tossed));
    EXPECT_EQ(stick->owner, nullptr);
    // An exact comparison works here because no physics step has run since the toss, so gravity
    // has not yet slowed it.
    EXPECT_EQ(stick->GetBody()->GetLinearVelocity(), b2Vec2(0.0f, 30.0f));
    // The spin may go either way round, so only its size is checked.
    const float spin = std::fabs(stick->GetBody()->GetAngularVelocity());
    EXPECT_GE(spin, 5.0f);
    EXPECT_LE(spin, 10.0f);
    EXPECT_EQ(Mask(stick), 0x0010);
    EXPECT_EQ(Category(stick), 0x000A) << "the held category stays";
    EXPECT_TRUE(Sensor(stick));
    Tick();
    EXPECT_TRUE(Sensor(stick)) << "still rising";
    ASSERT_TRUE(RunUntil(120, [&] { return !Sensor(stick); }));
    // The limit lies slightly above zero, so turning solid right at the top of the flight also
    // passes.
    EXPECT_LT(stick->GetBody()->GetLinearVelocity().y, 0.5f);
}

TEST_F(ItemLife, AnUntakenItemLiesForItsGroundLifeAtGameSpeedThenFades)
{
    struct Case {
        float speed;
        int lying;
    };
    // Ground life runs down by the game speed each frame: 800 units last 800 frames at speed 1 and
    // 800 / 0.5 = 1600 frames at half speed. The fade that follows takes the same time in both
    // cases.
    const Case cases[] = {{1.0f, 800}, {0.5f, 1600}};
    for (const Case& c : cases) {
        WORLD_SPEED_RATIO = c.speed;
        bool gone = false;
        auto* stick = new TrackedStick(physics, b2Vec2(6.0f, 0.0f), &gone);
        stick->groundLife = 800.0f;
        world->AddItem(std::unique_ptr<RDItem>(stick));
        int frames = 0;
        int fadingFrom = -1;
        while (!gone && frames < 3000) {
            // The world is updated directly, so one pass of the loop is exactly one world update
            // and the frame count can be compared with the table.
            world->Update(context);
            ++frames;
            // The flag has to be tested before the opacity, because the update above may just have
            // deleted the stick.
            if (fadingFrom < 0 && !gone && stick->opacity < 1.0f)
                fadingFrom = frames;
        }
        ASSERT_TRUE(gone) << c.speed;
        EXPECT_EQ(fadingFrom, c.lying) << c.speed;
        // 0.01 a frame unit, whatever the game speed.
        EXPECT_NEAR(frames - fadingFrom, 100, 1) << c.speed;
        EXPECT_TRUE(world->Items().empty());
    }
}

TEST_F(ItemLife, AThrowersDepartureOrphansItsItemInFlightOnly)
{
    Ragdoll* thrower = AddFighter(10.0f, -2);
    auto* flying = new RDItemTraining(physics, b2Vec2(6.0f, 0.0f));
    thrower->TakeItem(std::unique_ptr<RDItem>(flying), BODY_RIGHT_HAND_BLOCK);
    // The item is now in the world's list, while the one taken below stays in the player's hand,
    // so the two cases can be compared after the same update.
    world->ReturnItemToWorld(thrower->ReleaseItem(flying));
    auto* held = new RDItemTraining(physics, b2Vec2(-6.0f, 0.0f));
    player->TakeItem(std::unique_ptr<RDItem>(held), BODY_LEFT_HAND_BLOCK);
    // No health and no dying time left make the next world update remove the thrower, so its
    // pointer must not be used after that.
    thrower->bone->SetHealth(0.0f);
    thrower->dyingTime = 0.0f;
    world->Update(context);
    EXPECT_EQ(flying->owner, nullptr);
    EXPECT_TRUE(flying->orphaned);
    EXPECT_EQ(held->owner, player);
    EXPECT_FALSE(held->orphaned);
}

TEST_F(ItemLife, ALeavingFightersBodyLeavesEveryHitList)
{
    Ragdoll* victim = AddFighter(10.0f, -2);
    auto* flying = new RDItemTraining(physics, b2Vec2(6.0f, 0.0f));
    auto* held = new RDItemTraining(physics, b2Vec2(-6.0f, 0.0f));
    world->AddItem(std::unique_ptr<RDItem>(flying));
    player->TakeItem(std::unique_ptr<RDItem>(held), BODY_LEFT_HAND_BLOCK);
    // The hit lists hold bare bone pointers. An entry left behind after its fighter is gone would
    // dangle, so both loose and held items have to be swept.
    flying->hitList.push_back(victim->bone);
    held->hitList.push_back(victim->bone);
    // The player stays in the fight, and this entry shows that only the leaving fighter's bone is
    // taken out.
    held->hitList.push_back(player->bone);
    victim->bone->SetHealth(0.0f);
    victim->dyingTime = 0.0f;
    world->Update(context);
    EXPECT_TRUE(flying->hitList.empty());
    EXPECT_EQ(held->hitList, std::vector<RDBone*>{player->bone});
}

TEST_F(ItemLife, ASwingDamagesEachFighterOnceByPowerPlusStrength)
{
    auto* log = world->AddPlugin(std::make_unique<HitLog>());
    Ragdoll* victim = AddFighter(5.0f, -2);
    victim->bone->ResetHealth(100.0f);
    auto* stick = new RDItemTraining(physics, b2Vec2(0.0f, 0.0f));
    stick->power = 10.4f;
    stick->usesLeft = 5;
    player->TakeItem(std::unique_ptr<RDItem>(stick), BODY_RIGHT_HAND_BLOCK);
    Run(20);
    bool struck = false;
    // A new attack is started only while no strike is running and nothing has been hit, so a swing
    // that misses is tried again. AttackControl stands left of the || and so is called each time,
    // while struck remembers an earlier success.
    const bool hit = RunUntil(300, [&] {
        if (player->bone->Striker() == nullptr && log->hits.empty())
            struck = player->AttackControl(ATTACK_RIGHT_HAND, victim->bone->Neck()->GetPosition(), 1.0f, false) || struck;
        // Waiting for the strike to end gives a second hit from the same swing the chance to show
        // up in the log, and lets the use be spent.
        return !log->hits.empty() && player->bone->Striker() == nullptr;
    });
    ASSERT_TRUE(struck);
    ASSERT_TRUE(hit);
    int itemHits = 0;
    // The swing may also land hits of other types. They are left out of the item's count but
    // included in the total taken from the health below.
    for (const HitLog::Hit& h : log->hits) {
        if (h.type != HIT_ITEM)
            continue;
        ++itemHits;
        EXPECT_EQ(h.victim, victim);
        EXPECT_EQ(h.source, stick);
        EXPECT_FLOAT_EQ(h.damage, 11.0f) << "round(10.4 + strength 1)";
        // The log read the timer during the call, so the pain must already be raised when the
        // world hands the hit round.
        EXPECT_GE(h.pain, 240.0f) << "raised to the item's pain minimum";
    }
    EXPECT_EQ(itemHits, 1) << "one swing damages a fighter once";
    float taken = 0.0f;
    for (const HitLog::Hit& h : log->hits)
        taken += h.damage;
    EXPECT_FLOAT_EQ(victim->bone->Health(), 100.0f - taken) << "the item takes its damage itself";
    EXPECT_EQ(stick->usesLeft, 4) << "a swing that hit spends a use";
}

// A stick whose single hit can be dealt by hand.
class OpenStick : public RDItemTraining {
public:
    using RDItemTraining::RDItemTraining;
    using RDItemCommon::HitFighter;
};

TEST_F(ItemLife, AnItemHitTakesRoundedDamageCappedAtTheHealthAndRaisesThePainToItsMinimum)
{
    struct Case {
        const char* name;
        float power, strength, health, pain;
        float damage, healthAfter, painAfter;
    };
    // The damage is round(power + strength), at most the health. 10.4 + 1 = 11.4 gives 11, and
    // 10.5 gives 11 where rounding to even would give 10. 20 + 1 = 21 is cut to a health of 5.
    // 11.000005 - 11 leaves so little that the health becomes 0. Pain becomes the larger of its
    // old value and 240.
    const Case cases[] = {
        {"rounded down", 10.4f, 1.0f, 100.0f, 0.0f, 11.0f, 89.0f, 240.0f},
        {"half rounds away from zero", 10.5f, 0.0f, 100.0f, 0.0f, 11.0f, 89.0f, 240.0f},
        {"capped at the health", 20.0f, 1.0f, 5.0f, 0.0f, 5.0f, 0.0f, 240.0f},
        {"a sliver of health left is none", 10.0f, 1.0f, 11.000005f, 0.0f, 11.0f, 0.0f, 240.0f},
        {"a longer pain stays", 10.0f, 1.0f, 100.0f, 300.0f, 11.0f, 89.0f, 300.0f},
    };
    auto* log = world->AddPlugin(std::make_unique<HitLog>());
    Ragdoll* victim = AddFighter(20.0f, -2);
    // Stick and victim stand 30 apart and no frame is run, so the hit dealt by hand is the only
    // one.
    auto* stick = new OpenStick(physics, b2Vec2(-10.0f, 0.0f));
    world->AddItem(std::unique_ptr<RDItem>(stick));
    for (const Case& c : cases) {
        // The log and the stick are shared by all cases, and the checks below expect exactly one
        // entry in each list.
        log->hits.clear();
        stick->hitList.clear();
        stick->power = c.power;
        victim->bone->SetHealth(c.health);
        // The timer is written directly so that each case starts from a known pain, whatever the
        // case before it left.
        RDBoneTestAccess::Attack(victim->bone).painTimer = c.pain;
        stick->HitFighter(victim->bone->Hip(), victim->bone, b2Vec2(1.0f, 0.0f), c.strength);
        ASSERT_EQ(log->hits.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(log->hits[0].damage, c.damage) << c.name;
        EXPECT_EQ(log->hits[0].type, HIT_ITEM) << c.name;
        EXPECT_EQ(log->hits[0].source, static_cast<void*>(stick)) << c.name;
        EXPECT_FLOAT_EQ(victim->bone->Health(), c.healthAfter) << c.name;
        EXPECT_FLOAT_EQ(victim->bone->PainTimer(), c.painAfter) << c.name;
        EXPECT_EQ(stick->hitList, std::vector<RDBone*>{victim->bone}) << c.name;
    }
}

TEST_F(ItemLife, ItemIdsComeFromOneCounterForTheWholeRun)
{
    auto* first = new RDItemTraining(physics, b2Vec2(6.0f, 0.0f));
    // Reading the counter does not advance it; it gives the id that the next item will get. Only
    // differences are compared, since items made earlier in the same run have already moved it.
    const int32_t next = RDItem::ItemIdCounter();
    auto* second = new RDItemTraining(physics, b2Vec2(8.0f, 0.0f));
    EXPECT_EQ(second->itemId, first->itemId + 1);
    EXPECT_EQ(second->itemId, next);
    EXPECT_EQ(RDItem::ItemIdCounter(), next + 1);
    // The world takes both items so that they have an owner to free them.
    world->AddItem(std::unique_ptr<RDItem>(first));
    world->AddItem(std::unique_ptr<RDItem>(second));
}

TEST_F(ItemLife, AnItemLeavingTheHandOfAFighterWithNoWorldStaysWithThatFighterUntilItGoes)
{
    // A throw or a cast runs inside the item's own update: nothing may free it there, and with
    // no world to take it the fighter keeps it until the fighter itself is deleted.
    struct Case {
        const char* name;
        std::unique_ptr<RDItem> (*make)(PhysicWorld*, b2Vec2, bool*);
    };
    const Case cases[] = {
        {"shuriken", &MakeTracked<RDItemShuriken>}, {"kunai", &MakeTracked<RDItemKunai>},
        {"rock", &MakeTracked<RDItemRock>},         {"bomb", &MakeTracked<RDItemBomb>},
        {"fire", &MakeTracked<RDItemFire>},         {"ice", &MakeTracked<RDItemIce>},
        {"ki ball", &MakeTracked<RDItemKiBall>},
    };
    // Each pass builds a fighter of its own by hand and never adds it to the world, which leaves
    // its world pointer null.
    for (Case const& c : cases) {
        auto bone = std::make_unique<RDBone>();
        bone->CreateRagdollBone(physics, b2Vec2(-20.0f, 4.5f), 2.0f, -3, RDBoneDef());
        // The very large health and mana keep the fighter from running out of either during the
        // test.
        bone->ResetHealth(1e9f);
        bone->ResetEnergy(30.0f);
        bone->ResetMana(1e9f);
        auto loner = std::make_unique<Ragdoll>(std::move(bone));
        loner->SetSkin(std::make_unique<RDSkin>());
        ASSERT_EQ(loner->world, nullptr) << c.name;
        bool gone = false;
        std::unique_ptr<RDItem> made = c.make(physics, b2Vec2(-20.0f, 4.0f), &gone);
        RDItem* item = made.get();
        loner->TakeItem(std::move(made), BODY_RIGHT_HAND_BLOCK);
        ASSERT_EQ(loner->RightItem(), item) << c.name;
        RDBone* b = loner->bone;
        // Stages a right-hand strike with its timer at 0, so the item sees an attack by the hand
        // that holds it and leaves on its next update.
        RDBoneTestAccess::StageStrike(b, ATTACK_RIGHT_HAND, b->RightHand(), 0.0f, b2Vec2(1.0f, 0.0f));
        // The item leaves the hand from within this call. Deleting it there would free the object
        // whose method is still running.
        item->Update(context);
        RDBoneTestAccess::EndStagedStrike(b);
        EXPECT_EQ(loner->RightItem(), nullptr) << c.name;
        EXPECT_FALSE(gone) << c.name;
        EXPECT_EQ(std::find(world->Items().begin(), world->Items().end(), item), world->Items().end()) << c.name;
        // A physics step with the item out of the hand shows that its body is still valid while
        // the fighter keeps it.
        physics->Update();
        // The flag is local to this pass, so the fighter and its item must go before the pass
        // ends.
        loner.reset();
        EXPECT_TRUE(gone) << c.name;
    }
}

}  // namespace
