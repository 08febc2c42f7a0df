// How every single-use magic item is cast: by the holder's strike with the holding hand,
// once the thrust is over or the strike has touched a fighter; out of the hand into the
// world's loose items, with its caster kept as owner and never usable again.

#include "items/magic/RDItemAir.h"
#include "items/magic/RDItemFire.h"
#include "items/magic/RDItemIce.h"
#include "items/magic/RDItemKiBall.h"
#include "items/magic/RDItemLazer.h"
#include "items/magic/RDItemLightning.h"
#include "tests/items/magic_scene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <functional>
#include <ostream>
#include <string>

namespace {

using magic_test::MagicScene;

struct MagicKind {
    const char* name;
    // Each call makes a new item and returns it as a bare pointer, so the caller must hand it to
    // an owner at once.
    std::function<RDItemMagic*(PhysicWorld*)> make;
    int32_t type;
    bool instant;  // acts at once when cast
};

const MagicKind kKinds[] = {
    {"Fire", [](PhysicWorld* p) { return new RDItemFire(p, b2Vec2(0.0f, 0.0f)); }, ITEM_FIRE, false},
    {"Air", [](PhysicWorld* p) { return new RDItemAir(p, b2Vec2(0.0f, 0.0f)); }, ITEM_AIR, false},
    {"Lightning", [](PhysicWorld* p) { return new RDItemLightning(p, b2Vec2(0.0f, 0.0f)); }, ITEM_LIGHTNING, true},
    {"Ice", [](PhysicWorld* p) { return new RDItemIce(p, b2Vec2(0.0f, 0.0f)); }, ITEM_ICE, false},
    {"KiBall", [](PhysicWorld* p) { return new RDItemKiBall(p, b2Vec2(0.0f, 0.0f)); }, ITEM_KI_BALL, false},
    {"Lazer", [](PhysicWorld* p) { return new RDItemLazer(p, b2Vec2(0.0f, 0.0f)); }, ITEM_LAZER, true},
};

// One moment of the holder's attack and whether it casts the item held in `hand`.
struct StrikeCase {
    const char* name;
    BodyTypeEnum hand;
    int attackType;
    float strikeTimer;
    bool touchedFighter;
    bool casts;
};

// An item is cast when the attacking hand is the one that holds it and either the timer has
// reached 0 or a fighter was touched. With 4 left and no touch nothing happens; with 4 left and a
// touch it is cast. Another hand, a foot or the head never casts, even with a touch.
const StrikeCase kStrikes[] = {
    {"RightThrustOver", BODY_RIGHT_HAND_BLOCK, ATTACK_RIGHT_HAND, 0.0f, false, true},
    {"RightThrustRunning", BODY_RIGHT_HAND_BLOCK, ATTACK_RIGHT_HAND, 4.0f, false, false},
    {"RightThrustTouchedAFighter", BODY_RIGHT_HAND_BLOCK, ATTACK_RIGHT_HAND, 4.0f, true, true},
    {"LeftThrustOver", BODY_LEFT_HAND_BLOCK, ATTACK_LEFT_HAND, 0.0f, false, true},
    {"TheOtherHand", BODY_RIGHT_HAND_BLOCK, ATTACK_LEFT_HAND, 0.0f, true, false},
    {"AKick", BODY_RIGHT_HAND_BLOCK, ATTACK_RIGHT_FOOT, 0.0f, true, false},
    {"AHeadbutt", BODY_LEFT_HAND_BLOCK, ATTACK_HEAD, 0.0f, false, false},
};

// GoogleTest finds these by argument lookup, so they must stay in the namespace of their types.
// They make a failure show the name and not raw bytes.
void PrintTo(const MagicKind& kind, std::ostream* os) { *os << kind.name; }
void PrintTo(const StrikeCase& strike, std::ostream* os) { *os << strike.name; }

class MagicCast : public MagicScene, public ::testing::WithParamInterface<std::tuple<MagicKind, StrikeCase>> {};

TEST_P(MagicCast, OnlyTheHoldingHandsFinishedOrConnectingStrikeCasts)
{
    const MagicKind& kind = std::get<0>(GetParam());
    const StrikeCase& strike = std::get<1>(GetParam());
    Ragdoll* other = AddVictim(30.0f, -2);
    Steps(30);
    RDItemMagic* item = Hold(kind.make(physics), strike.hand);
    ASSERT_EQ(item->itemType, kind.type);
    EXPECT_TRUE(item->IsThrowItem());
    EXPECT_EQ(item->GetDropQuantity(), 0) << "magic is never dropped as a weapon";
    EXPECT_EQ(item->IsInstantFire(), kind.instant);

    // The strike is staged and the item updated once directly, so the result depends only on this
    // one moment of the attack. The staged strike is cleared before the checks.
    SetStrike(strike.attackType, strike.strikeTimer, Hip(other));
    if (strike.touchedFighter)
        RDBoneTestAccess::Attack(caster->bone).hitFighters.push_back(other->bone);
    item->Update(context);
    ClearStrike();

    EXPECT_EQ(item->cast, strike.casts);
    // Hand and world are checked against the same flag: a cast item is in the world and out of the
    // hand, an uncast one the other way round.
    EXPECT_EQ(caster->GetRDPartHoldingItem(item) == BODY_NONE, strike.casts) << "a cast leaves the hand";
    EXPECT_EQ(InWorld(item), strike.casts) << "and joins the world's loose items";
    EXPECT_EQ(item->owner, caster) << "the caster stays its owner";
    EXPECT_FALSE(item->IsUsable()) << "held or cast, it cannot be picked up";
    if (strike.casts) {
        EXPECT_EQ(item->GetBody()->GetFixtureList()->GetFilterData().groupIndex, caster->bone->Group())
            << "it never touches its caster's side";
        // Another strike cannot cast it a second time.
        SetStrike(strike.attackType, 0.0f, Hip(other));
        // The timer is 0 here, which would be enough to cast a held item. Finding the item once in
        // the list shows that it was not handed over again.
        item->Update(context);
        ClearStrike();
        EXPECT_EQ(std::count(world->Items().begin(), world->Items().end(), item), 1);
    } else if (!InWorld(item)) {
        // Not cast: it went nowhere and the hand keeps it.
        EXPECT_NE(caster->GetRDPartHoldingItem(item), BODY_NONE);
    }
}

std::string CastName(const ::testing::TestParamInfo<std::tuple<MagicKind, StrikeCase>>& info)
{
    // Gives names such as Fire_RightThrustOver. Test names must be unique, so no two entries of
    // one table may share a name.
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Six items and seven strikes make 42 tests, and a new row in either table is combined with the
// whole other table.
INSTANTIATE_TEST_SUITE_P(EveryMagicEveryStrike, MagicCast,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kStrikes)), CastName);

class MagicLying : public MagicScene, public ::testing::WithParamInterface<MagicKind> {};

TEST_P(MagicLying, ALyingItemIsUsableUntilItsGroundLifeRunsOutAndItFades)
{
    RDItemMagic* item = GetParam().make(physics);
    world->AddItem(std::unique_ptr<RDItem>(item));
    // A short ground life keeps the test quick. After 49 of its 50 units the item must still be
    // fully opaque.
    item->groundLife = 50.0f;
    EXPECT_TRUE(item->IsUsable());
    EXPECT_EQ(item->GetBody()->GetFixtureList()->GetFilterData().maskBits, 0x0010) << "touches only the map";
    Steps(49);
    EXPECT_TRUE(InWorld(item));
    EXPECT_NEAR(item->opacity, 1.0f, 1e-5f);
    // Then it fades by 0.01 a frame unit: 100 more frames.
    const int gone = StepsUntil(200, [&] { return !InWorld(item); });
    // A fade of 0.01 a frame needs 100 frames; the limits leave room for the last unit of ground
    // life and for rounding.
    EXPECT_GE(gone, 99);
    EXPECT_LE(gone, 102);
}

INSTANTIATE_TEST_SUITE_P(EveryMagic, MagicLying, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<MagicKind>& info) { return std::string(info.param.name); });

TEST_F(MagicScene, ARealStrikeWithTheHoldingHandCastsAndAKickDoesNot)
{
    Ragdoll* other = AddVictim(25.0f, -2);
    Steps(40);
    RDItemFire* fire = Hold(new RDItemFire(physics, b2Vec2(0.0f, 0.0f)));
    // This attack goes through the fighter's own control, so the strike runs its natural course
    // and is not staged.
    ASSERT_TRUE(caster->AttackControl(ATTACK_RIGHT_FOOT, Hip(other), 1.0f, false));
    // StepsUntil gives -1 when the condition never comes true, here over 60 frames of kicking.
    const int kicked = StepsUntil(60, [&] { return fire->cast; });
    EXPECT_EQ(kicked, -1) << "a kick leaves the fireball in the hand";
    // The kick gets time to finish and the energy is refilled, so that neither stands in the way
    // of the second attack.
    Steps(60);
    caster->bone->SetEnergy(caster->bone->MaxEnergy());
    ASSERT_TRUE(caster->AttackControl(ATTACK_RIGHT_HAND, Hip(other), 1.0f, false));
    // The cast must come some frames after the attack starts, and it must leave the right hand
    // empty.
    const int thrown = StepsUntil(60, [&] { return fire->cast; });
    EXPECT_GT(thrown, 0) << "the right hand's strike casts it";
    EXPECT_TRUE(InWorld(fire));
    EXPECT_EQ(caster->RightItem(), nullptr);
}

}  // namespace
