// The six magic items on the host and their replicas on a joiner.

#include "ReplicaRecords.h"
#include "tests/items/magic_scene.h"
#include "tests/items/ranged_scene.h"

#include "app/GameNotification.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameSprite.h"
#include "items/magic/AirFireAura.h"
#include "items/RDExploreEffect.h"
#include "items/magic/FireItemAura.h"
#include "items/magic/IceFireAura.h"
#include "items/magic/IceItemAura.h"
#include "items/magic/KiBall.h"
#include "items/magic/LazerBeam.h"
#include "items/magic/LightningFireAura.h"
#include "items/magic/RDItemAir.h"
#include "items/magic/RDItemFire.h"
#include "items/magic/RDItemIce.h"
#include "items/magic/RDItemKiBall.h"
#include "items/magic/RDItemLazer.h"
#include "items/magic/RDItemLightning.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/magic/NetAir.h"
#include "net/objects/magic/NetFire.h"
#include "net/objects/magic/NetIce.h"
#include "net/objects/magic/NetKiball.h"
#include "net/objects/magic/NetLazer.h"
#include "net/objects/magic/NetLightning.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Feeds records of magic items to replicas and checks what a joiner then stores, hears, sees and
// draws. Replicas come from the registry; Apply takes a whole record, Sync takes a record with a
// fraction of the way towards it, and Frame updates and draws. Effects pile up in three logs: the
// sound manager's playing list, the shown words and the shakes. Forget empties the three, so an
// expectation counts from the last Forget or from the start of its test. Most records are written
// by hand, and the last test takes them from real items in the host's world.
class Words : public SoundText {
public:
    // Keeps the place beside the kind, because the laser test checks where its word appears.
    void AddSoundText(SoundTextEnum kind, b2Vec2 const& at) override { shown.emplace_back(kind, at); }
    // Drops the places and keeps order and repeats, so one comparison proves both which words came
    // and how often.
    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        for (auto const& word : shown)
            kinds.push_back(word.first);
        return kinds;
    }
    std::vector<std::pair<int, b2Vec2>> shown;
};

class MagicReplica : public magic_test::MagicScene, protected replica_records::Records {
protected:
    // The notification holds the address of shakes, so the destructor has to remove it. That works
    // because a destructor's body runs before the members are destroyed.
    MagicReplica() { context->notification->AddObserver(&shakes, NOTIFICATION_IMPACT_SHAKING); }
    ~MagicReplica() override { context->notification->RemoveAllObservers(&shakes); }

    // A joiner's replica of that type, showing its words here.
    template <class T = NetMagicItem>
    std::unique_ptr<T> Replica(RDItemTypeEnum type)
    {
        // The registry hands over a raw pointer that the caller must delete or wrap.
        NetItem* made = registry.CreateNetItem(type);
        auto* replica = dynamic_cast<T*>(made);
        // Covers both a null from the registry and an object of another class than T. Deleting
        // null does nothing, so one branch serves both, and the caller gets null to assert on.
        if (replica == nullptr) {
            delete made;
            return nullptr;
        }
        // Has to be set before the first record, since a replica first seen already cast shows its
        // word during that very Apply. The replica keeps a plain pointer, so it must not be used
        // after the fixture is gone.
        replica->soundText = &shown;
        return std::unique_ptr<T>(replica);
    }
    // Names come in the order of the playing list, so tests can check that a cast is heard before
    // its burst.
    std::vector<std::string> Heard() const
    {
        std::vector<std::string> names;
        for (auto const& sound : context->soundManager->playing)
            names.push_back(sound->name);
        return names;
    }
    // Clears the logs but not the replicas. A replica still remembers its last record, so
    // repeating that record after Forget must stay silent.
    void Forget()
    {
        context->soundManager->playing.clear();
        shown.shown.clear();
        shakes.shakes.clear();
    }
    // A joiner's frame: the replica's animation, then its drawing.
    void Frame(NetItem* replica)
    {
        replica->Update();
        context->graphic->BeginFrame();
        replica->Draw(context->graphic);
    }

    // Serves here purely as a factory for replicas; the host side of the last test uses a manager
    // of its own.
    NetItemManager registry;
    Words shown;
    ranged_test::ShakeLog shakes;
};

TEST_F(MagicReplica, EachKindReadsItsRecordAndSoundsEachStepOnce)
{
    // One kind's life in three records: idle, cast and later. The expected lists hold what each
    // step adds, because the logs are emptied between the steps.
    struct Case {
        RDItemTypeEnum type;
        char const* idle;
        // Floats come back with three decimals, flags and counts as plain integers: 0.5 is written
        // as 0.500, a fired flag of 0 stays 0.
        char const* written;  // the idle record as the replica writes it back
        char const* cast;
        // Lightning has null here because its record ends with a target, 5,-3, and carries no
        // struck count or exploded flag that could rise later.
        char const* later;  // a later event, or null
        std::vector<std::string> castSounds;
        std::vector<int> castWords;
        std::vector<std::string> laterSounds;
        std::vector<int> laterWords;
        int shakes;
    };
    // For air the fields run x, y, angle, blade length, one more size, alpha, duration, remaining,
    // fired, struck. Its cast record therefore differs from the idle one in remaining, 70 to 69,
    // and fired, 0 to 1, while the later one raises struck to 1. Steps may sound, show a word, do
    // both or shake: air's strike gives a word without a sound, ice's a sound without a word, and
    // the ki ball's blast is the one that shakes.
    Case const cases[] = {
        {ITEM_AIR, "1,2,0.5,15,10,1,70,70,0,0", "1.000,2.000,0.500,15.000,10.000,1.000,70.000,70.000,0,0",
         "1,2,0.5,15,10,1,70,69,1,0", "4,2,0.5,15,10,1,70,60,1,1", {"throw_air"}, {}, {}, {SOUND_TEXT_WIND}, 0},
        {ITEM_FIRE, "1,2,1,100,100,0,0", "1.000,2.000,1.000,100.000,100.000,0,0", "1,2,1,100,99,1,0",
         "5,2,1,100,80,1,1", {"throw_fire"}, {}, {"explosion"}, {SOUND_TEXT_BURST}, 0},
        {ITEM_LIGHTNING, "1,2,1,70,70,0,5,-3", "1.000,2.000,1.000,70.000,70.000,0,5.000,-3.000",
         "1,2,1,70,69,1,5,-3", nullptr, {"throw_lightning"}, {SOUND_TEXT_LIGHTNING}, {}, {}, 0},
        {ITEM_KI_BALL, "1,2,1,70,70,0,0", "1.000,2.000,1.000,70.000,70.000,0,0", "1,2,1,70,69,1,0",
         "6,2,1,70,40,1,1", {"ki_shot"}, {}, {"blast"}, {SOUND_TEXT_BURST}, 1},
        {ITEM_LAZER, "1,2,1,0,0", "1.000,2.000,1.000,0,0", "1,252,1,1,0", "1,252,1,1,2", {"throw_laser"},
         {SOUND_TEXT_LASER}, {"lightsaber_hit"}, {}, 0},
        {ITEM_ICE, "10,5,0.785,1,100,100,0,0", "10.000,5.000,0.785,1.000,100.000,100.000,0,0",
         "10,5,0.785,1,100,64,1,0", "14,5,0.785,1,100,60,1,1", {"ice_shot"}, {}, {"frozen"}, {}, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.type);
        // The previous kind ran on for 120 frames after its last check, so its leftovers must go
        // before this one is heard.
        Forget();
        auto replica = Replica(c.type);
        ASSERT_NE(replica, nullptr);
        EXPECT_FALSE(replica->IsStabItem());
        Apply(replica.get(), Record(c.type, c.idle));
        EXPECT_TRUE(replica->active);
        EXPECT_EQ(replica->objectId, 4);
        // The round trip shows that each field landed in its own place; two swapped fields with
        // different values would come back in the wrong order.
        EXPECT_EQ(replica->GetNetData(), Record(c.type, c.written));
        Frame(replica.get());
        // Holding and drawing an item makes no sound, so whatever is heard next comes from the
        // cast.
        EXPECT_TRUE(Heard().empty());

        // The same record arrives twice with a frame between. Sounds hang on the change from not
        // fired to fired, so the second arrival must add nothing.
        for (int again = 0; again < 2; ++again) {
            Apply(replica.get(), Record(c.type, c.cast));
            Frame(replica.get());
        }
        EXPECT_TRUE(replica->fired);
        EXPECT_EQ(Heard(), c.castSounds);
        EXPECT_EQ(shown.Kinds(), c.castWords);
        Forget();
        // Without a later record the logs stay empty after Forget and match the empty lists of
        // that case.
        if (c.later != nullptr) {
            for (int again = 0; again < 2; ++again) {
                Apply(replica.get(), Record(c.type, c.later));
                Frame(replica.get());
            }
        }
        EXPECT_EQ(Heard(), c.laterSounds);
        EXPECT_EQ(shown.Kinds(), c.laterWords);
        // Builds as many copies of 1.3 as shakes are expected: 1 gives a list with one 1.3, and 0
        // gives an empty list.
        EXPECT_EQ(shakes.shakes, std::vector<float>(c.shakes, 1.3f));
        // The visuals run on until the host's item ends.
        for (int frame = 0; frame < 120; ++frame) {
            // No record arrives during these frames and nothing is compared. The loop exercises
            // the visuals while they play out without news from the host.
            GameActionManager::Process();
            Frame(replica.get());
        }
    }
}

TEST_F(MagicReplica, AReplicaMadeAfterTheCastSwitchesToItsCastVisualAtOnce)
{
    auto air = Replica<NetAir>(ITEM_AIR);
    // The first record is already fired, with 40 of 70 left, as for a joiner who never saw the
    // item held. The change counts from a new replica's unfired state, so the cast is still
    // sounded.
    Apply(air.get(), Record(ITEM_AIR, "1,2,0.5,15,10,1,70,40,1,0"));
    EXPECT_EQ(air->aura, nullptr);
    ASSERT_NE(air->stream, nullptr);
    // The stream starts at the record's place. Starting at the origin would make its first step
    // look like a move of about 2.24 units, and movement is what spins and swells it.
    EXPECT_EQ(air->stream->lastPosition, b2Vec2(1.0f, 2.0f));

    auto lightning = Replica<NetLightning>(ITEM_LIGHTNING);
    Apply(lightning.get(), Record(ITEM_LIGHTNING, "1,2,1,70,30,1,5,-3"));
    EXPECT_EQ(lightning->aura, nullptr);
    ASSERT_NE(lightning->bolt, nullptr);

    auto ice = Replica<NetIce>(ITEM_ICE);
    Apply(ice.get(), Record(ITEM_ICE, "1,2,0,1,100,50,1,0"));
    ASSERT_NE(ice->aura, nullptr) << "the ice keeps its glow, trailing";
    EXPECT_TRUE(ice->aura->fired);
    EXPECT_NE(ice->stream, nullptr);

    auto ki = Replica<NetKiball>(ITEM_KI_BALL);
    Apply(ki.get(), Record(ITEM_KI_BALL, "1,2,1,70,60,1,0"));
    // Unlike air and lightning, which drop the aura for a new visual, the ki ball keeps its ball
    // and marks it as fired.
    ASSERT_NE(ki->ball, nullptr);
    EXPECT_TRUE(ki->ball->fired);
    // Nothing was forgotten in between, so this lists the four casts in the order of the Apply
    // calls. No frame was run, which shows that the sound comes from applying the record and not
    // from drawing.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"throw_air", "throw_lightning", "ice_shot", "ki_shot"}));
}

TEST_F(MagicReplica, EveryRiseOfTheStruckCountIsShownAndADropIsNot)
{
    auto air = Replica<NetAir>(ITEM_AIR);
    auto lazer = Replica<NetLazer>(ITEM_LAZER);
    lazer->soundText = nullptr;  // its cast word is not what is counted here
    // The last step matters: 1 is a rise from 0 though it is below the earlier 5. A replica that
    // remembered its highest count would miss it and show three words instead of four.
    for (int struck : {0, 2, 3, 3, 5, 0, 1}) {
        std::string const n = std::to_string(struck);
        // Fired stays 1 throughout, so from the second record on the struck count is the one field
        // that changes.
        Apply(air.get(), Record(ITEM_AIR, "0,0,0,15,10,1,70,60,1," + n));
        Apply(lazer.get(), Record(ITEM_LAZER, "0,0,1,1," + n));
    }
    EXPECT_EQ(shown.Kinds(), (std::vector<int>{SOUND_TEXT_WIND, SOUND_TEXT_WIND, SOUND_TEXT_WIND, SOUND_TEXT_WIND}))
        << "0 to 2, to 3, to 5, and from 0 again to 1";
    int hits = 0;
    // The casts of both items are in the same list, so the hits have to be picked out by name.
    for (std::string const& name : Heard())
        hits += name == "lightsaber_hit" ? 1 : 0;
    EXPECT_EQ(hits, 4) << "several fighters struck in one snapshot sound once";
}

TEST_F(MagicReplica, TheLaserTakesItsDirectionFromTheJumpToTheBeamsMiddle)
{
    auto lazer = Replica<NetLazer>(ITEM_LAZER);
    // The held record comes first because it puts the hand at (2, 3), the start from which the
    // jump is measured.
    Apply(lazer.get(), Record(ITEM_LAZER, "2,3,1,0,0"));
    // Once fired, the position means the middle of the beam. From (2, 3) to (2, 253) the jump is
    // (0, 250): straight up, an angle of 1.5708, and half the beam, so its full length is 500.
    Apply(lazer.get(), Record(ITEM_LAZER, "2,253,1,1,0"));
    ASSERT_NE(lazer->beam->beamSprite, nullptr);
    EXPECT_NEAR(lazer->beam->beamSprite->angle, 1.5708f, 1e-4f);
    EXPECT_EQ(lazer->beam->beamSprite->size, b2Vec2(500.0f, 2.0f));
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0].second, b2Vec2(2.0f, 3.0f)) << "the word shows at the hand";
}

TEST_F(MagicReplica, AFireballSeenFiredAndBurstAtOnceSoundsItsCastThenItsBurst)
{
    auto fire = Replica<NetFire>(ITEM_FIRE);
    // Both flags are set in the first record, so two changes fall into one Apply and their order
    // has to be fixed by the replica itself.
    Apply(fire.get(), Record(ITEM_FIRE, "3,4,1,100,10,1,1"));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"throw_fire", "explosion"}));
    ASSERT_NE(fire->explosion, nullptr);
    EXPECT_TRUE(fire->explosion->active);
    // The burst sits at the place given by the same record that reports it.
    EXPECT_EQ(fire->explosion->centre, b2Vec2(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(fire->aura->flameSize, 4.0f);
    EXPECT_FALSE(fire->aura->fired) << "the fireball's glow does not trail";
}

TEST_F(MagicReplica, AStreamSpinsAndSwellsWithTheDistanceItMoves)
{
    auto air = Replica<NetAir>(ITEM_AIR);
    Apply(air.get(), Record(ITEM_AIR, "0,0,0,15,10,1,70,60,1,0"));
    Frame(air.get());
    // A copy, not a reference, since the next frame changes the particles in place. It is taken
    // after a frame, so the differences below cover a single move.
    std::vector<AirParticle> const before = air->stream->particles;
    ASSERT_FALSE(before.empty());
    Apply(air.get(), Record(ITEM_AIR, "3.3,0,0,15,10,1,70,58,1,0"));
    Frame(air.get());
    // Equal sizes keep the index below in range for both lists.
    ASSERT_EQ(air->stream->particles.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        AirParticle const& p = air->stream->particles[i];
        EXPECT_NEAR(p.angle - before[i].angle, 0.16f, 1e-4f) << i;
        EXPECT_NEAR(p.size - before[i].size, 0.014f, 1e-5f) << i;
        // Each particle shifts by the full 3.3 although its angle has changed, so the spin turns
        // the particle itself and does not swing it around the stream's centre.
        EXPECT_NEAR(p.position.x - before[i].position.x, 3.3f, 1e-4f) << i;
    }
}

TEST_F(MagicReplica, BetweenRecordsPlaceAlphaAndTimeMoveButNoAngleNorTarget)
{
    auto air = Replica<NetAir>(ITEM_AIR);
    Apply(air.get(), Record(ITEM_AIR, "0,0,6,15,10,1,70,70,0,0"));
    // A quarter of the way to the new record: x goes from 0 towards 4 and reaches 1, alpha from 1
    // towards 0 reaches 0.75, duration from 70 towards 50 reaches 65, and remaining from 70
    // towards 30 reaches 60.
    Sync(air.get(), Record(ITEM_AIR, "4,-2,1,9,9,0,50,30,1,4"), 0.25f);
    EXPECT_NEAR(air->position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(air->position.y, -0.5f, 1e-5f);
    EXPECT_NEAR(air->alpha, 0.75f, 1e-5f);
    EXPECT_NEAR(air->duration, 65.0f, 1e-4f);
    EXPECT_NEAR(air->remaining, 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(air->angle, 6.0f);
    EXPECT_FLOAT_EQ(air->bladeLength, 15.0f);
    // The fired flag and the struck count of 4 wait for Apply. If Sync stored them, the later
    // Apply would find no change and the cast and strike would never be heard.
    EXPECT_FALSE(air->fired);
    EXPECT_EQ(air->struckCount, 0);
    EXPECT_TRUE(Heard().empty());

    // The bolt leaves from wherever the hand is shown and strikes where the record said.
    auto lightning = Replica<NetLightning>(ITEM_LIGHTNING);
    Apply(lightning.get(), Record(ITEM_LIGHTNING, "1,2,1,70,60,1,5,-3"));
    // A fraction of 1 moves the hand all the way to (4, 6), yet the new target (9, 9) is not
    // taken.
    Sync(lightning.get(), Record(ITEM_LIGHTNING, "4,6,1,70,58,1,9,9"), 1.0f);
    Frame(lightning.get());
    EXPECT_EQ(lightning->bolt->from, b2Vec2(4.0f, 6.0f));
    EXPECT_EQ(lightning->bolt->to, b2Vec2(5.0f, -3.0f));
    EXPECT_EQ(lightning->target, b2Vec2(5.0f, -3.0f));
}

TEST_F(MagicReplica, AMalformedRecordLeavesTheReplicaAsItWas)
{
    struct Case {
        char const* name;
        RDItemTypeEnum type;
        char const* fields;
    };
    // Each entry breaks one rule in otherwise plausible fields. The order matters: entry 7, the
    // fire record with a duration of 0, is used again by index at the end.
    Case const cases[] = {
        {"one field short", ITEM_AIR, "1,1,1,15,10,1,70,60,1"},
        {"one field long", ITEM_AIR, "1,1,1,15,10,1,70,60,1,1,1"},
        {"empty", ITEM_AIR, ""},
        {"a letter", ITEM_AIR, "1,1,1,15,10,1,70,60,x,1"},
        {"a fired flag of 2", ITEM_AIR, "1,1,1,15,10,1,70,60,2,1"},
        {"a struck count below 0", ITEM_AIR, "1,1,1,15,10,1,70,60,1,-1"},
        {"a blade beyond any map", ITEM_AIR, "1,1,1,150000,10,1,70,60,1,1"},
        {"no life to divide by", ITEM_FIRE, "1,1,1,0,60,1,1"},
        {"a life below 0", ITEM_ICE, "1,1,1,1,-100,60,1,1"},
        {"a remaining not finite", ITEM_KI_BALL, "1,1,1,70,inf,1,1"},
        {"an exploded flag of -1", ITEM_KI_BALL, "1,1,1,70,60,1,-1"},
        {"a target beyond any map", ITEM_LIGHTNING, "1,1,1,70,60,1,5,-300000"},
        {"a float for a count", ITEM_LAZER, "1,1,1,1,1.5"},
    };
    struct Shown {
        RDItemTypeEnum type;
        char const* fields;
    };
    // A valid idle record for each of the six kinds, so a rejected record has a known state to
    // leave alone.
    Shown const kinds[] = {{ITEM_AIR, "0,0,0,15,10,1,70,70,0,0"}, {ITEM_FIRE, "0,0,1,100,100,0,0"},
                           {ITEM_ICE, "0,0,0,1,100,100,0,0"},     {ITEM_KI_BALL, "0,0,1,70,70,0,0"},
                           {ITEM_LIGHTNING, "0,0,1,70,70,0,0,0"}, {ITEM_LAZER, "0,0,1,0,0"}};
    for (Shown const& kind : kinds) {
        auto replica = Replica(kind.type);
        Apply(replica.get(), Record(kind.type, kind.fields));
        std::string const before = replica->GetNetData();
        Forget();
        for (Case const& c : cases) {
            // Each case is tried on its own kind, and on every other kind as a foreign record.
            std::string const record = Record(c.type, c.fields);
            // Both ways in are tried, and Sync with a fraction of 1, where a wrongly accepted
            // record would move the replica furthest.
            Apply(replica.get(), record);
            Sync(replica.get(), record, 1.0f);
            EXPECT_EQ(replica->GetNetData(), before) << c.name << " on " << kind.type;
        }
        // The fields and the item type are right here; the second number of the header is 1 where
        // an item's record has 2.
        Apply(replica.get(), "4,1," + std::to_string(kind.type) + "*" + kind.fields);
        EXPECT_EQ(replica->GetNetData(), before) << "another kind of object";
        EXPECT_FALSE(replica->fired);
        EXPECT_TRUE(Heard().empty());
        EXPECT_TRUE(shown.shown.empty());
        EXPECT_TRUE(shakes.shakes.empty());
    }
    auto fresh = Replica(ITEM_FIRE);
    // With no earlier record to fall back on, the replica must stay inactive and not come up half
    // filled.
    Apply(fresh.get(), Record(ITEM_FIRE, cases[7].fields));
    EXPECT_FALSE(fresh->active) << "never made from a record it cannot read";
}

TEST_F(MagicReplica, TheHostWritesEachWorldItemHeldThenCast)
{
    struct Kind {
        RDItemTypeEnum type;
        std::function<RDItem*(PhysicWorld*)> make;
        char const* castSound;
    };
    Kind const kinds[] = {
        {ITEM_AIR, [](PhysicWorld* p) { return new RDItemAir(p, b2Vec2(3.0f, 1.0f)); }, "throw_air"},
        {ITEM_FIRE, [](PhysicWorld* p) { return new RDItemFire(p, b2Vec2(3.0f, 1.0f)); }, "throw_fire"},
        {ITEM_LIGHTNING, [](PhysicWorld* p) { return new RDItemLightning(p, b2Vec2(3.0f, 1.0f)); }, "throw_lightning"},
        {ITEM_KI_BALL, [](PhysicWorld* p) { return new RDItemKiBall(p, b2Vec2(3.0f, 1.0f)); }, "ki_shot"},
        {ITEM_LAZER, [](PhysicWorld* p) { return new RDItemLazer(p, b2Vec2(3.0f, 1.0f)); }, "throw_laser"},
        {ITEM_ICE, [](PhysicWorld* p) { return new RDItemIce(p, b2Vec2(3.0f, 1.0f)); }, "ice_shot"},
    };
    Steps(30);
    for (Kind const& kind : kinds) {
        SCOPED_TRACE(kind.type);
        Forget();
        // The factories return the base pointer, and this cast relies on all six classes deriving
        // from RDItemCommon.
        auto* item = static_cast<RDItemCommon*>(kind.make(physics));
        item->soundManager = nullptr;  // only the replica is heard here
        Hold(item);
        Steps(2);
        // A new manager for each kind, so the count of one below cannot include an entry from the
        // kind before.
        NetItemManager host;
        host.Update(world);
        ASSERT_EQ(host.items.size(), 1u);
        auto replica = Replica(kind.type);
        // Host and replica share nothing but this text, just as they would across a connection.
        Apply(replica.get(), host.items[0]->GetNetData());
        // The allowance of 0.05 is far wider than the rounding to three decimals, which costs at
        // most 0.0005.
        b2Vec2 const hand = caster->bone->RightHandBlock()->GetPosition();
        EXPECT_NEAR(replica->position.x, hand.x, 0.05f) << "held on the hand";
        EXPECT_NEAR(replica->position.y, hand.y, 0.05f);
        EXPECT_FALSE(replica->fired);

        CastAt(item, Hip(caster) + b2Vec2(30.0f, 0.0f));
        Steps(2);
        host.Update(world);
        // The item has gone from held to loose, so the manager must still match it to its entry.
        // Losing it, or adding a second one, would break the count below.
        host.ConfirmSources(world);
        ASSERT_EQ(host.items.size(), 1u) << "the same item, now loose";
        Apply(replica.get(), host.items[0]->GetNetData());
        EXPECT_TRUE(replica->fired);
        // The replica saw the held record first and the cast record second, so exactly one sound
        // is due.
        EXPECT_EQ(Heard(), std::vector<std::string>{kind.castSound});
        // Let the cast run out so that the next kind starts alone.
        StepsUntil(400, [&] { return !InWorld(item); });
        // Stops the test if the item outlasts the 400 steps, since it would otherwise be counted
        // along with the next kind's.
        ASSERT_FALSE(InWorld(item));
        host.Update(world);
        // The manager drops its entry on the first Update after the item has left the world.
        EXPECT_TRUE(host.items.empty());
    }
}

}  // namespace
