// The fire spear: its flame, its spin in the hand, its blast hits with smoke bursts, the use
// it spends and the bursts that play on after it has left the hand.

#include "items/RDExploreEffect.h"
#include "items/magic/FireSpearAura.h"
#include "items/magic/RDItemFireSpear.h"
#include "tests/items/magic_scene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <cmath>

namespace {

using magic_test::MagicScene;

// Checks the fire spear lying, held, striking and spent, and that its smoke bursts finish in each
// place it may end up. The fixture lets the caster stand for 30 ticks before a spear is handed
// over. StrikeAt goes through the fighter's real attack, while the spin test writes the strike
// state directly and updates the spear alone. Some tests put a burst into the spear's own list by
// hand, so that its playing can be followed without a victim.
class FireSpear : public MagicScene {
protected:
    FireSpear() { Steps(30); }

    // Strikes with the right hand at `target` until the strike is over; whether it started.
    bool StrikeAt(b2Vec2 const& target)
    {
        // Full energy, so that a lack of it cannot be what keeps the strike from starting.
        caster->bone->SetEnergy(caster->bone->MaxEnergy());
        // Tries once a frame, and only while no strike is running, until the fighter accepts. If
        // it never does within 120 frames, StepsUntil gives -1 and the result is false.
        const bool started = StepsUntil(120, [&] {
            return caster->bone->Striker() == nullptr &&
                   caster->AttackControl(ATTACK_RIGHT_HAND, target, 1.0f, false);
        }) > 0;
        StepsUntil(200, [&] { return caster->bone->Striker() == nullptr; });
        // The spear settles its use after the strike has ended, so it needs further updates before
        // a test reads usesLeft.
        Steps(2);
        return started;
    }

    // Folds a difference of angles into half a turn either way, so a step across the wrap stays
    // small: 6.0 becomes about -0.28.
    static float Wrap(float a) { return std::remainder(a, 6.2832f); }
};

TEST_F(FireSpear, ALyingSpearBurnsAtBothEndsAndIsAPlainHandWeapon)
{
    auto* spear = new RDItemFireSpear(physics, b2Vec2(5.0f, 0.0f));
    world->AddItem(std::unique_ptr<RDItem>(spear));
    Steps(40);
    EXPECT_FALSE(spear->IsStabItem());
    EXPECT_FALSE(spear->IsCutItem());
    EXPECT_FALSE(spear->IsThrowItem());
    EXPECT_EQ(spear->GetDropQuantity(), 1);
    EXPECT_FLOAT_EQ(spear->GetMeleeDistance(), 9.0f);
    EXPECT_NEAR(spear->GetBody()->GetAngle(), -1.5708f, 0.21f) << "point down";
    EXPECT_GT(spear->aura->particles.size(), 20u) << "the flame burns while it lies";
    EXPECT_LE(spear->aura->particles.size(), 51u);
    // Flames rise from both ends, 0.4 x 18 either side of the middle.
    const b2Vec2 mid = spear->GetPosition();
    int nearTop = 0;
    int nearBottom = 0;
    for (const auto& p : spear->aura->particles) {
        // The ends lie 7.2 from the middle. Counting only beyond 4 leaves out flames near the
        // centre, so both counts can be positive only if both ends burn.
        nearTop += (p.position.y > mid.y + 4.0f) ? 1 : 0;
        nearBottom += (p.position.y < mid.y - 4.0f) ? 1 : 0;
    }
    EXPECT_GT(nearTop, 0);
    EXPECT_GT(nearBottom, 0);
    EXPECT_TRUE(spear->QueryAABB(mid + b2Vec2(0.0f, 7.0f), b2Vec2(0.5f, 0.5f))) << "along its turned length";
    EXPECT_FALSE(spear->QueryAABB(mid + b2Vec2(3.0f, 0.0f), b2Vec2(0.5f, 0.5f))) << "not beside it";
}

TEST_F(FireSpear, ItSpinsAboutTheHandWhileTheStrikeLastsAndKeepsTheAngleItReached)
{
    auto* spear = Hold(new RDItemFireSpear(physics, b2Vec2(0.0f, 0.0f)));
    RDBone* bone = caster->bone;
    RDBoneTestAccess::Attack(bone).attackType = ATTACK_RIGHT_HAND;
    RDBoneTestAccess::Attack(bone).striker = nullptr;  // no fist strike to block: only the spin is watched
    RDBoneTestAccess::Attack(bone).strikeTimer = 10.0f;
    float before = spear->GetBody()->GetAngle();
    spear->Update(context);
    const float rate = spear->spinRate;
    EXPECT_FLOAT_EQ(std::fabs(rate), 0.3f);
    // Each round checks the turn made by the update before it and then runs the next. No tick runs
    // here, so the timer is lowered by hand; it goes from 10 to 5 and the strike stays alive
    // throughout.
    for (int i = 0; i < 5; ++i) {
        const float now = spear->GetBody()->GetAngle();
        EXPECT_NEAR(Wrap(now - before), rate, 1e-3f) << "0.3 radians a frame unit, step " << i;
        before = now;
        RDBoneTestAccess::Attack(bone).strikeTimer -= 1.0f;
        spear->Update(context);
    }
    const float reached = spear->GetBody()->GetAngle();
    const b2Vec2 hand = bone->RightHandBlock()->GetPosition();
    EXPECT_NEAR((spear->GetPosition() - hand).Length(), 0.0f, 1e-3f) << "held by its middle";
    RDBoneTestAccess::Attack(bone).attackType = 0;
    RDBoneTestAccess::Attack(bone).strikeTimer = 0.0f;
    spear->Update(context);
    EXPECT_NEAR(Wrap(spear->GetBody()->GetAngle() - reached), 0.0f, 1e-3f) << "keeps the angle it reached";
    EXPECT_EQ(spear->usesLeft, 1) << "a strike that hit nobody spends no use";
}

TEST_F(FireSpear, EachFighterItTouchesIsBlastedHitOnceAndGetsASmokeBurstAtItsHip)
{
    Ragdoll* victim = AddVictim(6.0f, -2);
    Steps(30);
    auto* spear = Hold(new RDItemFireSpear(physics, b2Vec2(0.0f, 0.0f)));
    ASSERT_TRUE(StrikeAt(Hip(victim)));
    ASSERT_EQ(log->CountOn(victim), 1) << "hit once by the spinning spear";
    const auto& hit = log->hits.front();
    EXPECT_EQ(hit.type, HIT_ITEM);
    EXPECT_EQ(hit.source, spear);
    EXPECT_FLOAT_EQ(hit.damage, 21.0f) << "round(power 20 + the holder's strength 1)";
    // The timer has been running down since the hit while the strike finished, hence a bound well
    // below 180.
    EXPECT_GE(victim->bone->PainTimer(), 100.0f) << "pain raised to 180 at the hit";
    EXPECT_EQ(words.Count(SOUND_TEXT_BURST), 1);
    EXPECT_GE(words.Count(SOUND_TEXT_WIND), 1) << "the spin's word";
    EXPECT_EQ(spear->usesLeft, 0) << "the strike that hit spent its single use";
    const int gone = StepsUntil(400, [&] { return caster->RightItem() == nullptr; });
    EXPECT_GT(gone, 0) << "a spent spear dies once faded and its burst has played";
}

TEST_F(FireSpear, ADefendingFighterIsPassedThroughWithoutDamageOrBurst)
{
    Ragdoll* victim = AddVictim(6.0f, -2);
    Steps(30);
    auto* spear = Hold(new RDItemFireSpear(physics, b2Vec2(0.0f, 0.0f)));
    victim->bone->SetDefending(true);
    ASSERT_TRUE(StrikeAt(Hip(victim)));
    EXPECT_EQ(log->CountOn(victim), 0);
    EXPECT_TRUE(spear->explosions.empty());
    // Passing through a guard counts as a miss: the use stays, just as after a strike that met
    // nobody.
    EXPECT_EQ(spear->usesLeft, 1);
}

TEST_F(FireSpear, ItsSmokeBurstsPlayOnAfterItWasTossedBackIntoTheWorld)
{
    auto* spear = Hold(new RDItemFireSpear(physics, b2Vec2(0.0f, 0.0f)));
    auto smoke = std::make_unique<RDExploreEffect>();
    smoke->centre = spear->GetPosition();
    smoke->active = true;
    smoke->InitParticles(1.0f);
    // The spear owns its bursts through this list and drops each one when it has played, so an
    // empty list is the sign that all are over.
    spear->explosions.push_back(std::move(smoke));
    // The weapon-drop plug-in takes it from a falling holder and tosses it back.
    std::unique_ptr<RDItem> tossed = caster->ReleaseItem(spear);
    ASSERT_TRUE(spear->Respaw());
    world->ReturnItemToWorld(std::move(tossed));
    EXPECT_FALSE(spear->trailOn);
    // The spear is now updated by the world and no longer through a hand. The bursts must advance
    // on this path as well, or the list would never empty.
    const int played = StepsUntil(300, [&] { return spear->explosions.empty(); });
    EXPECT_GT(played, 0) << "a burst must not hang frozen over a loose spear";
    EXPECT_TRUE(InWorld(spear));
    EXPECT_GT(spear->aura->particles.size(), 0u) << "and its flame follows it";
}

TEST_F(FireSpear, ASpentSpearLivesOnInvisibleUntilItsLastBurstHasPlayed)
{
    auto* spear = Hold(new RDItemFireSpear(physics, b2Vec2(0.0f, 0.0f)));
    auto smoke = std::make_unique<RDExploreEffect>();
    smoke->centre = spear->GetPosition();
    smoke->active = true;
    smoke->InitParticles(1.0f);
    spear->explosions.push_back(std::move(smoke));
    spear->usesLeft = 0;
    // At 0.1 a frame unit the fading takes 10 frames, so after 15 the spear is invisible and only
    // the unfinished burst can be keeping it alive.
    Steps(15);
    EXPECT_LE(spear->opacity, 0.0f) << "faded at 0.1 a frame unit";
    EXPECT_EQ(caster->RightItem(), spear) << "but alive while its burst plays";
    const int gone = StepsUntil(300, [&] { return caster->RightItem() == nullptr; });
    EXPECT_GT(gone, 0);
}

}  // namespace
