// Guns and bullets on the host and their replicas on a joiner.

#include "ReplicaRecords.h"
#include "tests/items/ranged_scene.h"

#include "app/data/GameSoundManager.h"
#include "app/graphics/GameSprite.h"
#include "items/guns/RDItemGun.h"
#include "items/guns/RDItemGunBullet.h"
#include "net/transport/NetNumber.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/guns/NetGun.h"
#include "net/objects/guns/NetGunBullet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string const kRdworld = "game_images/rdworld/";

// Draws replicas through the recording renderer and reads back pictures, strips, sounds and
// shakes, so the tests need no screen or audio.
class GunReplica : public ranged_test::RangedScene, protected replica_records::Records {
protected:
    // The replicas' sounds as their sound manager started them, not the audio engine's.
    using Records::Played;
    std::unique_ptr<NetItem> Replica(RDItemTypeEnum type) { return std::unique_ptr<NetItem>(registry.CreateNetItem(type)); }
    // Counts every started sound whatever its name, so an unexpected one is noticed too.
    int HeardAny() const { return static_cast<int>(context->soundManager->playing.size()); }
    // Each call is one drawn frame and not a mere look: drawing adds after-images to an aimed gun
    // and runs down a bullet's flash, so two calls in a row can give different lists.
    std::vector<std::string> Drawn(NetItem* replica)
    {
        ClearDrawn();
        context->graphic->BeginFrame();
        replica->Draw(context->graphic);
        return DrawnPictures();
    }
    // The strips drawn since the last clear.
    static std::vector<platform::DrawRecord> Strips()
    {
        // The records are copied out, so the list stays valid after the next clear.
        std::vector<platform::DrawRecord> strips;
        for (auto const& r : platform::Director::Get().GetRenderer().Records()) {
            if (r.kind == platform::DrawRecord::Kind::Strip)
                strips.push_back(r);
        }
        return strips;
    }
    static platform::Vec2 Middle(platform::DrawRecord const& strip)
    {
        // The mean of the strip's corners. Each is divided before it is added, so a strip without
        // vertices gives (0, 0) and no division by zero.
        platform::Vec2 m{0.0f, 0.0f};
        for (platform::Vec2 const& v : strip.vertices) {
            m.x += v.x / static_cast<float>(strip.vertices.size());
            m.y += v.y / static_cast<float>(strip.vertices.size());
        }
        return m;
    }

    NetItemManager registry;
};

TEST_F(GunReplica, EveryGunAndBulletKindReadsItsRecordAndWritesItBack)
{
    // The fields go in as short numbers and come back in the written form, where 3 becomes "3.000"
    // and whole-number fields such as the flip stay bare.
    struct Case {
        RDItemTypeEnum type;
        char const* fields;
        char const* written;
        std::vector<std::string> drawn;
    };
    // Of the nine gun fields the first two are the position, the sixth is the flip, the eighth
    // says whether the gun is aimed, and the last is the shots left.
    std::string const gun = "3,-1.5,0.25,4,2,2,1,0,7";
    std::string const gunOut = "3.000,-1.500,0.250,4.000,2.000,2,1.000,0,7";
    // Position, angle, flash position, one more number, and the life left.
    std::string const shot = "10,5,0.5,8,4,1,42.25";
    std::string const shotOut = "10.000,5.000,0.500,8.000,4.000,1.000,42.250";
    Case const cases[] = {
        {ITEM_GUN, gun.c_str(), gunOut.c_str(), {kRdworld + "gun"}},
        {ITEM_MODERN_GUN, gun.c_str(), gunOut.c_str(), {kRdworld + "gun_modern"}},
        {ITEM_SNIPER, gun.c_str(), gunOut.c_str(), {kRdworld + "sniper"}},
        {ITEM_GUN_BULLET, shot.c_str(), shotOut.c_str(),
         {kRdworld + "ball_bullet", kRdworld + "ball_bullet", kRdworld + "gun_fire"}},
        {ITEM_MODERN_GUN_BULLET, shot.c_str(), shotOut.c_str(),
         {kRdworld + "bullet", kRdworld + "bullet", kRdworld + "gun_fire"}},
        {ITEM_SNIPER_BULLET, shot.c_str(), shotOut.c_str(), {kRdworld + "bullet", kRdworld + "gun_fire"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.type);
        auto replica = Replica(c.type);
        ASSERT_NE(replica, nullptr);
        EXPECT_TRUE(replica->IsStabItem());
        Apply(replica.get(), Record(c.type, c.fields));
        EXPECT_EQ(replica->objectId, 4);
        // Writing back gives the same header and fields, so a replica's text can stand for its
        // state, as the test of malformed records relies on.
        EXPECT_EQ(replica->GetNetData(), Record(c.type, c.written));
        // Two of the bullet kinds draw their picture twice, a rear and a front copy, and the
        // sniper's draws it once. The flash comes last for all three.
        EXPECT_EQ(Drawn(replica.get()), c.drawn);
    }
    EXPECT_EQ(HeardAny(), 0) << "a first record is no shot, and bullets are never heard";

    // Each bullet is sized from the same table as the world's bullets.
    auto sniper = Replica(ITEM_SNIPER_BULLET);
    Apply(sniper.get(), Record(ITEM_SNIPER_BULLET, shot));
    auto* flying = dynamic_cast<NetSniperBullet*>(sniper.get());
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->sprite->size, b2Vec2(2.0f, 0.4f));
    EXPECT_NEAR(flying->flashSprite->size.x, 7.0f, 1e-5f);
    EXPECT_EQ(flying->GetPosition(), b2Vec2(10.0f, 5.0f));
}

TEST_F(GunReplica, TheHostWritesTheWorldGunAndBulletAsTheyAre)
{
    Ragdoll* shooter = AddFighter(0.0f, -1);
    auto* gun = new RDItemGun(physics, b2Vec2(6.0f, 3.0f));
    gun->usesLeft = 5;
    world->AddItem(std::unique_ptr<RDItem>(gun));
    auto* bullet = new RDItemGunBullet(shooter, physics, b2Vec2(-20.0f, 12.0f), b2Vec2(0.6f, 0.8f));
    // The world owns the bullet from here on. The raw pointer is used for the comparisons below,
    // so the bullet must still be in the world after the three frames.
    world->ReturnItemToWorld(std::unique_ptr<RDItem>(bullet));
    Run(3);
    // Runs after the frames, so both the gun and the bullet have their net items when the records
    // are written.
    registry.Update(world);
    ASSERT_EQ(registry.items.size(), 2u);
    // The cast on the replica tells gun from bullet, so the order of the list does not matter.
    for (NetItem* host : registry.items) {
        auto replica = Replica(static_cast<RDItemTypeEnum>(host->itemType));
        Apply(replica.get(), host->GetNetData());
        if (auto* shown = dynamic_cast<NetGun*>(replica.get())) {
            // Three written decimals allow an error of up to 0.0005, and 6e-4 is just above it.
            EXPECT_NEAR(shown->position.x, gun->body->GetPosition().x, 6e-4f);
            EXPECT_NEAR(shown->size.x, gun->drawSize.x, 6e-4f);
            EXPECT_NEAR(shown->size.y, gun->drawSize.y, 6e-4f);
            EXPECT_EQ(shown->shotsLeft, 5);
            EXPECT_FALSE(shown->aiming);
        } else {
            auto* shot = dynamic_cast<NetGunBullet*>(replica.get());
            ASSERT_NE(shot, nullptr);
            EXPECT_NEAR(shot->position.x, bullet->body->GetPosition().x, 6e-4f);
            EXPECT_NEAR(shot->position.y, bullet->body->GetPosition().y, 6e-4f);
            EXPECT_NEAR(shot->angle, bullet->body->GetAngle(), 6e-4f);
            EXPECT_NEAR(shot->flashPosition.x, bullet->flashSprite->position.x, 6e-4f);
            EXPECT_NEAR(shot->life, bullet->lifeLeft, 6e-4f);
        }
    }
}

// A shot is told by the count of shots left falling from one record to the next. The replica needs
// an earlier count to compare with, so its first record is silent.
TEST_F(GunReplica, AShotIsHeardOncePerSnapshotThatShowsIt)
{
    struct Case {
        char const* name;
        std::vector<int32_t> shotsLeft;
        int shots;
    };
    // In 10, 9, 9, 7 the falls are 1, 0 and 2, which makes two sounds, since a record sounds at
    // most once. A fall of nine, 12 to 3, is heard; one of ten, 12 to 2, is not, and neither is a
    // rise. The lowest int is written as a subtraction because its digits alone do not fit an int.
    Case const cases[] = {
        {"one and then two shots", {10, 9, 9, 7}, 2},
        {"a first record", {8}, 0},
        {"a fall of a whole magazine", {12, 2}, 0},
        {"a refilled gun", {0, 12}, 0},
        {"from nothing known", {0, 5, 4}, 1},
        {"nine at once", {12, 3}, 1},
        {"a rise, then a shot", {3, 12, 11}, 1},
        {"at the bottom of the range", {-2147483647, -2147483647 - 1}, 1},
    };
    struct Gun {
        RDItemTypeEnum type;
        char const* sound;
        bool shakes;
    };
    for (Gun const gun : {Gun{ITEM_GUN, "gun_shot", false}, Gun{ITEM_MODERN_GUN, "gun_shot", false},
                          Gun{ITEM_SNIPER, "sniper_shot", true}}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + gun.sound);
            // The sounds and shakes are shared by all cases and must be emptied for each one,
            // while the replica is new each time and so has no earlier count.
            context->soundManager->playing.clear();
            shakes.shakes.clear();
            auto replica = Replica(gun.type);
            for (int32_t n : c.shotsLeft)
                Apply(replica.get(), Record(gun.type, "0,0,0,4,2,0,1,1," + std::to_string(n)));
            EXPECT_EQ(Played(gun.sound), c.shots);
            // Equal to the count of the gun's own sound, so no other sound was started with it.
            EXPECT_EQ(HeardAny(), c.shots);
            // The round brackets ask for that many copies of 1.3: one shake per heard sniper shot,
            // and an empty list for the other guns.
            EXPECT_EQ(shakes.shakes, std::vector<float>(gun.shakes ? c.shots : 0, 1.3f));
        }
    }
}

TEST_F(GunReplica, ARaisedGunLeavesAnAfterImageTrailThatFadesAfterTheAim)
{
    auto replica = Replica(ITEM_GUN);
    auto* gun = dynamic_cast<NetGun*>(replica.get());
    Apply(gun, Record(ITEM_GUN, "0,0,0,4,2,0,1,0,3"));
    EXPECT_EQ(Drawn(gun).size(), 1u);
    // The trail is made only when it is needed, so a gun that has not been aimed has none.
    EXPECT_EQ(gun->trail, nullptr);
    // The sixth field, 2, flips the picture vertically, and the eighth, 1, raises the gun.
    Apply(gun, Record(ITEM_GUN, "0,0,0,4,2,2,1,1,3"));
    EXPECT_EQ(gun->sprite->flip, FLIP_VERTICAL);
    EXPECT_EQ(Drawn(gun).size(), 2u) << "the gun and its first after-image";
    // Nothing new was applied; the second drawing alone added another after-image.
    EXPECT_EQ(Drawn(gun).size(), 3u);
    // Lowers the gun and drops the count from 3 to 2, so the fading trail and the one shot heard
    // both come from this record.
    Apply(gun, Record(ITEM_GUN, "0,0,0,4,2,0,1,0,2"));
    EXPECT_GT(Drawn(gun).size(), 1u) << "the after-images fade out after the aim";
    EXPECT_EQ(Played("gun_shot"), 1);
}

TEST_F(GunReplica, ALateBulletStillShowsItsWholeFlashWhereItFirstShowedIt)
{
    auto replica = Replica(ITEM_GUN_BULLET);
    auto* bullet = dynamic_cast<NetGunBullet*>(replica.get());
    // Made long after the shot: the host's own flash has faded by now.
    Apply(bullet, Record(ITEM_GUN_BULLET, "10,5,0.6435,8,4,1,12"));
    Apply(bullet, Record(ITEM_GUN_BULLET, "13,9,0.6435,30,30,1,11"));
    // Halfway between the records x goes from 13 to 16 and gives 14.5, and life goes from 11 to 10
    // and gives 10.5.
    Sync(bullet, Record(ITEM_GUN_BULLET, "16,13,0.6435,30,30,1,10"), 0.5f);
    EXPECT_EQ(bullet->flashSprite->position, b2Vec2(8.0f, 4.0f));
    EXPECT_NEAR(bullet->position.x, 14.5f, 1e-4f);
    EXPECT_NEAR(bullet->life, 10.5f, 1e-4f);
    int flashes = 0;
    int spentAt = 0;
    for (int frame = 0; frame < 20; ++frame) {
        std::vector<std::string> const drawn = Drawn(bullet);
        // The flash is drawn last, so looking at the last picture is enough. The empty test comes
        // first because back() needs at least one element.
        flashes += !drawn.empty() && drawn.back() == kRdworld + "gun_fire" ? 1 : 0;
        // Keeps only the first frame at which the clock has run out, counted from 1.
        if (spentAt == 0 && bullet->flashClock <= 0.0f)
            spentAt = frame + 1;
        if (frame == 0) {
            // The rear copy lies a frame's flight (1.5 units, 10 points each) behind the front.
            std::vector<platform::DrawRecord> const strips = Strips();
            // Rear copy, front copy and flash, in drawing order. They must be read before the next
            // Drawn call clears the records.
            ASSERT_EQ(strips.size(), 3u);
            platform::Vec2 const rear = Middle(strips[0]);
            platform::Vec2 const front = Middle(strips[1]);
            EXPECT_NEAR(std::hypot(front.x - rear.x, front.y - rear.y), 15.0f, 0.01f);
            // The fourth colour value of the first corner is its opacity, so the rear copy is half
            // as strong as the front one.
            EXPECT_NEAR(strips[0].colours.at(3), 0.4f, 1e-3f);
            EXPECT_NEAR(strips[1].colours.at(3), 0.8f, 1e-3f);
        }
    }
    // 15 frame units at full speed and a frame factor of 1; the last of them fades to nothing.
    EXPECT_EQ(spentAt, 15);
    EXPECT_EQ(flashes, 14);
}

TEST_F(GunReplica, AMalformedRecordLeavesTheReplicaAsItWas)
{
    struct Case {
        char const* name;
        RDItemTypeEnum type;
        std::string record;
    };
    Case const cases[] = {
        {"one field short", ITEM_GUN, Record(ITEM_GUN, "1,1,1,4,2,0,1,1")},
        {"one field long", ITEM_GUN, Record(ITEM_GUN, "1,1,1,4,2,0,1,1,1,1")},
        {"empty", ITEM_GUN, Record(ITEM_GUN, "")},
        {"a letter", ITEM_GUN, Record(ITEM_GUN, "1,1,1,4,2,0,1,1,x")},
        {"no int holds it", ITEM_GUN, Record(ITEM_GUN, "1,1,1,4,2,0,1,1,99999999999")},
        {"beyond any map", ITEM_GUN, Record(ITEM_GUN, "1,300000,1,4,2,0,1,1,1")},
        {"no such flip", ITEM_GUN, Record(ITEM_GUN, "1,1,1,4,2,4,1,1,1")},
        {"aiming neither 0 nor 1", ITEM_GUN, Record(ITEM_GUN, "1,1,1,4,2,0,1,2,1")},
        {"another gun", ITEM_GUN, Record(ITEM_SNIPER, "1,1,1,4,2,0,1,1,1")},
        {"another kind", ITEM_GUN, "4,1,18*1,1,1,4,2,0,1,1,1"},
        {"bullet one short", ITEM_GUN_BULLET, Record(ITEM_GUN_BULLET, "1,1,1,1,1,1")},
        {"bullet not finite", ITEM_GUN_BULLET, Record(ITEM_GUN_BULLET, "1,1,1,1,1,nan,1")},
        {"bullet exponent", ITEM_GUN_BULLET, Record(ITEM_GUN_BULLET, "1e9,1,1,1,1,1,1")},
        {"bullet life beyond bounds", ITEM_GUN_BULLET, Record(ITEM_GUN_BULLET, "1,1,1,1,1,1,300000")},
        {"another bullet", ITEM_GUN_BULLET, Record(ITEM_SNIPER_BULLET, "1,1,1,1,1,1,1")},
    };
    // The kept state uses zeros where the bad records mostly use ones, so a field that slipped
    // through would change the text. The gun holds 5 shots: a bad record taken with 1 would also
    // sound as a shot.
    auto gun = Replica(ITEM_GUN);
    auto bullet = Replica(ITEM_GUN_BULLET);
    Apply(gun.get(), Record(ITEM_GUN, "0,0,0,4,2,0,1,0,5"));
    Apply(bullet.get(), Record(ITEM_GUN_BULLET, "0,0,0,0,0,1,50"));
    // The written text serves as a picture of the whole state, so one comparison covers every
    // field that is sent.
    std::string const gunBefore = gun->GetNetData();
    std::string const bulletBefore = bullet->GetNetData();
    context->soundManager->playing.clear();
    for (Case const& c : cases) {
        NetItem* replica = c.type == ITEM_GUN ? gun.get() : bullet.get();
        // Both ways in are tried with the same text, the record itself and the glide towards it,
        // and neither may change the replica.
        Apply(replica, c.record);
        Sync(replica, c.record, 1.0f);
        EXPECT_EQ(replica->GetNetData(), c.type == ITEM_GUN ? gunBefore : bulletBefore) << c.name;
    }
    EXPECT_EQ(HeardAny(), 0);
    EXPECT_TRUE(shakes.shakes.empty());
    auto fresh = Replica(ITEM_SNIPER_BULLET);
    // Index 11 is the "bullet not finite" row, so adding or moving rows above it changes what is
    // tested here. A replica that has taken no record stays inactive.
    Apply(fresh.get(), cases[11].record);
    EXPECT_FALSE(dynamic_cast<NetGunBullet*>(fresh.get())->active) << "never made from a record it cannot read";
}

}  // namespace
