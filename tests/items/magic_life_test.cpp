// Each magic's life after its cast: flight or beam, whom it hits and how, and its end.

#include "app/GameGlobals.h"
#include "items/RDExploreEffect.h"
#include "items/magic/AirFireAura.h"
#include "items/magic/FireItemAura.h"
#include "items/magic/IceFrozenEffect.h"
#include "items/magic/KiBall.h"
#include "items/magic/RDItemAir.h"
#include "items/magic/RDItemFire.h"
#include "items/magic/RDItemIce.h"
#include "items/magic/RDItemKiBall.h"
#include "items/magic/RDItemLazer.h"
#include "items/magic/RDItemLightning.h"
#include "tests/items/magic_scene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using magic_test::MagicScene;

// Casts magic items at fighters placed by hand and follows each item until the world no longer
// holds it. The base scene has already made the caster and both logs when this constructor adds a
// target at x = 14 and lets it stand for 40 ticks. A test hands an item over with Hold, fires it
// with CastAt, which runs one update of the item outside the normal tick, and then mostly drives
// physics, tweens and world together through Step. Results come from the shared hit and word logs,
// which keep growing within a test, and from the item itself while it lives.
class MagicLife : public MagicScene {
protected:
    MagicLife()
    {
        victim = AddVictim(14.0f, -2);
        Steps(40);
    }

    // The damage one item hit takes: round(power 20 + the caster's strength 1).
    static constexpr float kDamage = 21.0f;

    Ragdoll* victim = nullptr;
};

TEST_F(MagicLife, AFireballFliesBurstsOnceAtItsFirstFighterAndEndsWithItsSmoke)
{
    // Hold passes ownership to the caster, so this pointer is only borrowed and may be followed
    // only while the item lives. InWorld compares addresses without following them, which is why
    // it can still be asked after the item's end.
    auto* fire = Hold(new RDItemFire(physics, b2Vec2(0.0f, 0.0f)));
    CastAt(fire, Hip(victim));
    const b2Vec2 from = fire->GetPosition();
    const b2Vec2 aim = fire->direction;
    EXPECT_NEAR(aim.Length(), 1.0f, 1e-4f);
    Step();
    EXPECT_NEAR((fire->GetPosition() - from).Length(), 1.6f, 0.05f) << "1.6 per frame unit";
    const int reached = StepsUntil(100, [&] { return fire->burst; });
    ASSERT_GT(reached, 0) << "it reaches the fighter 14 away";
    ASSERT_EQ(log->CountOn(victim), 1);
    const auto& hit = log->hits.front();
    EXPECT_EQ(hit.type, HIT_ITEM);
    EXPECT_EQ(hit.source, fire);
    EXPECT_FLOAT_EQ(hit.damage, kDamage);
    // The aim is a unit vector, so for a unit push a dot product above 0.99 means less than about
    // 8 degrees between the push and the flight.
    EXPECT_GT(b2Dot(hit.direction, aim), 0.99f) << "pushed along its flight";
    EXPECT_FLOAT_EQ(victim->bone->Health(), 1000.0f - kDamage);
    EXPECT_GE(victim->bone->PainTimer(), 119.0f);
    EXPECT_TRUE(fire->explosion->active);
    EXPECT_EQ(words.Count(SOUND_TEXT_BURST), 1);
    const b2Vec2 burstAt = fire->GetPosition();
    // Five more ticks while the fighter still stands in the burst: they would show a second hit, a
    // second word or further travel if the burst state did not hold them back.
    Steps(5);
    EXPECT_NEAR((fire->GetPosition() - burstAt).Length(), 0.0f, 1e-4f) << "a burst fireball stays put";
    EXPECT_EQ(log->CountOn(victim), 1) << "each fighter once";
    EXPECT_EQ(words.Count(SOUND_TEXT_BURST), 1) << "one burst";
    const int ended = StepsUntil(400, [&] { return !InWorld(fire); });
    EXPECT_GT(ended, 0) << "it ends once its smoke has played";
}

TEST_F(MagicLife, AFireballAimedAtNobodyPassesWallsAndKeepsItsRangeInSlowMotion)
{
    // A wall between them: the fireball is a sensor moved by setting its place.
    AddGroundBox(b2Vec2(-10.0f, 4.0f), 0.5f, 10.0f);
    struct Case {
        float speed;
        int frames;
    };
    // The range follows from speed and life together: 1.6 x 1.0 x 100 frames and 1.6 x 0.5 x 200
    // frames both give 160. Scaling only one of the two by the game speed would change the range.
    for (const Case c : {Case{1.0f, 100}, Case{0.5f, 200}}) {
        WORLD_SPEED_RATIO = c.speed;
        auto* fire = Hold(new RDItemFire(physics, b2Vec2(0.0f, 0.0f)));
        const b2Vec2 from = fire->GetPosition();
        // The target gives only the direction. It lies 10 to the left, about where the wall
        // stands, while the victim waits on the right, so the flight runs on far past its target
        // and meets no fighter.
        CastAt(fire, from + b2Vec2(-10.0f, 0.0f));
        b2Vec2 last = from;
        // Membership is checked before the position is read, because the item is gone on the frame
        // that ends the wait. The last place noted can thus be one frame short, up to 1.6, which
        // the tolerance of 2 covers.
        const int gone = StepsUntil(400, [&] {
            if (InWorld(fire))
                last = fire->GetPosition();
            return !InWorld(fire);
        });
        EXPECT_NEAR(gone, c.frames, 1) << "at game speed " << c.speed;
        EXPECT_NEAR((last - from).Length(), 160.0f, 2.0f) << "its range stays 160 at game speed " << c.speed;
    }
    EXPECT_EQ(log->CountOn(victim), 0);
}

TEST_F(MagicLife, AnAirBladeDamagesOnceButSweepsTheTouchedPartsOnEveryUpdate)
{
    auto* air = Hold(new RDItemAir(physics, b2Vec2(0.0f, 0.0f)));
    CastAt(air, Hip(victim));
    EXPECT_EQ(air->aura, nullptr) << "the glow goes at the cast";
    ASSERT_NE(air->bladeAura, nullptr);
    EXPECT_EQ(air->bladeAura->particles.size(), 18u);
    const b2Vec2 dir = air->direction;
    int sweptUpdates = 0;
    // Counts updates, not parts: however many parts move at about 70 along the blade's direction,
    // one frame adds one. The direction was copied beforehand, so nothing here reads the blade
    // after it has ended.
    const int gone = StepsUntil(200, [&] {
        if (!InWorld(air))
            return true;
        bool swept = false;
        for (b2Body* part : victim->bone->Bodies()) {
            const b2Vec2 v = part->GetLinearVelocity();
            if ((v - 70.0f * dir).Length() < 1.0f)
                swept = true;
        }
        sweptUpdates += swept ? 1 : 0;
        return false;
    });
    // 70 / 0.9 = 77.8, so the blade is gone on about the 78th frame.
    EXPECT_NEAR(gone, 78, 1) << "70 units of its own time at 0.9 a frame unit";
    EXPECT_EQ(log->CountOn(victim), 1) << "damaged once";
    // Together with the single logged hit this separates the two rules: damage is kept to once per
    // fighter, while the sweep is applied again as long as the blade touches.
    EXPECT_GE(sweptUpdates, 2) << "swept on every update of contact";
    EXPECT_EQ(words.Count(SOUND_TEXT_WIND), 1);
    EXPECT_FLOAT_EQ(log->hits.front().damage, kDamage);
}

TEST_F(MagicLife, LightningStrikesAtTheTargetSparesTheFirstUpdateAndStunsWhileOneStays)
{
    auto* bolt = Hold(new RDItemLightning(physics, b2Vec2(0.0f, 0.0f)));
    EXPECT_TRUE(bolt->CanLockTarget());
    CastAt(bolt, Hip(victim));
    EXPECT_NEAR((bolt->GetPosition() - Hip(victim)).Length(), 0.0f, 1e-4f) << "the zone jumps to the target";
    EXPECT_FLOAT_EQ(bolt->GetBody()->GetFixtureList()->GetShape()->m_radius, 5.0f);
    EXPECT_EQ(words.Count(SOUND_TEXT_LIGHTNING), 1);
    EXPECT_EQ(log->CountOn(victim), 0) << "the update that casts it hits nobody: its contacts are stale";
    // CastAt updates the item without a physics step, so the moved zone has no contacts of its new
    // place yet. Step runs physics first and the world after it, and so the strike can now find
    // the fighter.
    Step();
    ASSERT_EQ(log->CountOn(victim), 1) << "the next step finds the zone's contacts";
    EXPECT_FLOAT_EQ(log->hits.front().direction.Length(), 0.0f);
    for (int i = 0; i < 11; ++i) {
        // The timer is cleared before each tick so that a value left from the previous stun cannot
        // pass the check. Reaching 149 again proves that this very update renewed it.
        RDBoneTestAccess::Attack(victim->bone).painTimer = 0.0f;
        Step();
        EXPECT_GE(victim->bone->PainTimer(), 149.0f) << "stunned again on update " << i;
    }
    EXPECT_EQ(log->CountOn(victim), 1) << "damaged once";
    const int gone = StepsUntil(100, [&] { return !InWorld(bolt); });
    // The wait began late: the update inside CastAt, the single Step and the 11 loop ticks make 13
    // that already passed, and they are added back before comparing with 70.
    EXPECT_NEAR(gone + 13, 70, 2) << "the strike stands 70 frame units";
}

TEST_F(MagicLife, AnIceShotFreezesItsFirstFighterAndHitsNobodyAfterItsBurst)
{
    Ragdoll* later = AddVictim(30.0f, -3);
    Steps(30);
    auto* ice = Hold(new RDItemIce(physics, b2Vec2(0.0f, 0.0f)));
    CastAt(ice, Hip(victim));
    ASSERT_NE(ice->stream, nullptr);
    const int reached = StepsUntil(120, [&] { return ice->burst; });
    ASSERT_GT(reached, 0);
    EXPECT_EQ(log->CountOn(victim), 1);
    EXPECT_FLOAT_EQ(victim->bone->FreezeTimer(), 300.0f);
    EXPECT_EQ(RDBoneTestAccess::Attack(victim->bone).stiffnessMode, 2);
    EXPECT_GE(victim->bone->PainTimer(), 299.0f);
    EXPECT_TRUE(ice->frost->active);
    // Another fighter walks into the burst point while the frost plays: nothing.
    MoveHipTo(later, ice->GetPosition());
    const int gone = StepsUntil(300, [&] { return !InWorld(ice); });
    // The frost has to outlast the first few frames, otherwise the shot could be gone before
    // physics reports a contact with the fighter moved onto it and the check for no further hit
    // would prove nothing.
    EXPECT_GT(gone, 3) << "it ends once its frost has played";
    EXPECT_EQ(log->CountOn(later), 0) << "a burst ice shot hits nobody else";
    EXPECT_EQ(log->CountOn(victim), 1);
}

TEST_F(MagicLife, AFireballTouchingTwoFightersHitsBothAndBurstsOnceThenBurnsLateComers)
{
    Ragdoll* beside = AddVictim(14.0f, -3);
    Ragdoll* later = AddVictim(-30.0f, -4);
    Steps(30);
    // The two stand in exactly the same pose at the same place.
    for (size_t i = 0; i < victim->bone->Bodies().size(); ++i) {
        // Index i is taken as the same part in both bodies. With equal transforms, the fireball
        // meets both fighters in one physics step, which brings the case of two first contacts in
        // a single update.
        b2Body* from = victim->bone->Bodies()[i];
        beside->bone->Bodies()[i]->SetTransform(from->GetPosition(), from->GetAngle());
    }
    auto* fire = Hold(new RDItemFire(physics, b2Vec2(0.0f, 0.0f)));
    CastAt(fire, Hip(victim));
    ASSERT_GT(StepsUntil(100, [&] { return fire->burst; }), 0);
    EXPECT_EQ(log->CountOn(victim), 1);
    EXPECT_EQ(log->CountOn(beside), 1) << "both fighters it touched in that update";
    EXPECT_EQ(words.Count(SOUND_TEXT_BURST), 1) << "one burst";
    // Unlike the ice shot, a burst fireball goes on hitting those who arrive. The move only
    // changes transforms, so ticks must follow for physics to create the contact.
    MoveHipTo(later, fire->GetPosition());
    Steps(3);
    EXPECT_EQ(log->CountOn(later), 1) << "one who walks into the burst is hit too";
    EXPECT_EQ(words.Count(SOUND_TEXT_BURST), 1);
}

TEST_F(MagicLife, ADefendingFighterIsNeverHitPushedOrBurstUponByAnyMagic)
{
    struct Case {
        const char* name;
        // A factory instead of a ready item, since every round needs a new item that ends with its
        // round.
        std::function<RDItemMagic*(PhysicWorld*)> make;
    };
    const Case cases[] = {
        {"fire", [](PhysicWorld* p) { return new RDItemFire(p, b2Vec2(0.0f, 0.0f)); }},
        {"air", [](PhysicWorld* p) { return new RDItemAir(p, b2Vec2(0.0f, 0.0f)); }},
        {"lightning", [](PhysicWorld* p) { return new RDItemLightning(p, b2Vec2(0.0f, 0.0f)); }},
        {"ice", [](PhysicWorld* p) { return new RDItemIce(p, b2Vec2(0.0f, 0.0f)); }},
        {"ki ball", [](PhysicWorld* p) { return new RDItemKiBall(p, b2Vec2(0.0f, 0.0f)); }},
        {"laser", [](PhysicWorld* p) { return new RDItemLazer(p, b2Vec2(0.0f, 0.0f)); }},
    };
    victim->bone->SetDefending(true);
    for (const Case& c : cases) {
        RDItemMagic* item = Hold(c.make(physics));
        CastAt(item, Hip(victim));
        float fastest = 0.0f;
        // The speeds are gathered before the end is tested, so the frame in which the item leaves
        // counts too. The limit of 20 lies well under the 70 with which an air blade sweeps a
        // part.
        const int gone = StepsUntil(200, [&] {
            for (b2Body* part : victim->bone->Bodies())
                fastest = std::max(fastest, part->GetLinearVelocity().Length());
            return !InWorld(item);
        });
        EXPECT_GT(gone, 0) << c.name << " ends by itself";
        EXPECT_EQ(log->CountOn(victim), 0) << c.name;
        EXPECT_FLOAT_EQ(victim->bone->Health(), 1000.0f) << c.name;
        EXPECT_LT(fastest, 20.0f) << c.name << " pushed the guard";
        // Neither log is emptied between the rounds, so a burst or hit caused by one magic would
        // also fail the rounds after it. Look at the first name reported.
        EXPECT_EQ(words.Count(SOUND_TEXT_BURST), 0) << c.name << " burst on the guard";
        EXPECT_LT(victim->bone->FreezeTimer(), 1.0f) << c.name;
    }
}

TEST_F(MagicLife, AKiBallChargesFliesAndBlastsTheFightersWithinReachOnce)
{
    // The ball bursts about where the victim stands, at 14. From there this fighter is some 16
    // away and the guarded one 10, both within 25, while the far one is about 41 away.
    Ragdoll* near = AddVictim(30.0f, -3);
    Ragdoll* far = AddVictim(55.0f, -4);
    Ragdoll* guarded = AddVictim(24.0f, -5);
    Steps(30);
    auto* ki = Hold(new RDItemKiBall(physics, b2Vec2(0.0f, 0.0f)));
    CastAt(ki, Hip(victim));
    EXPECT_FLOAT_EQ(ki->GetBody()->GetFixtureList()->GetShape()->m_radius, 3.0f);
    const b2Vec2 released = ki->GetPosition();
    Steps(7);
    EXPECT_NEAR((ki->GetPosition() - released).Length(), 0.0f, 1e-4f) << "it charges where the hand let go";
    // A non-zero action marks a charge still running on the tween manager. It has ended two ticks
    // later, after nine in all, and from then on the ball may move.
    EXPECT_NE(ki->ball->chargeAction, 0);
    Steps(2);
    EXPECT_EQ(ki->ball->chargeAction, 0);
    EXPECT_NEAR(ki->ball->size, 8.0f, 1e-3f) << "swollen from 4 to 8";
    guarded->bone->SetDefending(true);
    const b2Vec2 before = ki->GetPosition();
    Step();
    EXPECT_NEAR((ki->GetPosition() - before).Length(), 1.8f, 0.05f) << "then it flies 1.8 a frame unit";
    const int burst = StepsUntil(60, [&] { return ki->ball->exploding; });
    ASSERT_GT(burst, 0);
    Steps(3);
    EXPECT_EQ(log->CountOn(victim), 1) << "the fighter it touched";
    EXPECT_EQ(log->CountOn(near), 1) << "and another within 25 of the burst";
    EXPECT_EQ(log->CountOn(far), 0) << "25 or more away: untouched";
    EXPECT_EQ(log->CountOn(guarded), 0) << "a defending fighter is not blasted";
    EXPECT_EQ(log->CountOn(caster), 0) << "nor is its caster";
    EXPECT_EQ(words.Count(SOUND_TEXT_BURST), 1);
    // The directly touched fighter and the blasted one take the same amount, so the blast does not
    // weaken with distance.
    for (const auto& hit : log->hits)
        EXPECT_FLOAT_EQ(hit.damage, kDamage);
    const int gone = StepsUntil(100, [&] { return !InWorld(ki); });
    EXPECT_GT(gone, 0) << "it dies once the burst has faded or its time is over";
}

TEST_F(MagicLife, AKiBallWithoutAWorldBurstsButBlastsNobody)
{
    auto* ki = Hold(new RDItemKiBall(physics, b2Vec2(0.0f, 0.0f)));
    CastAt(ki, Hip(victim));
    // From here the test owns the ball and the world no longer updates it. The loop below
    // therefore repeats the order of a tick by hand: physics, tweens, then the item.
    std::unique_ptr<RDItem> loose = world->TakeItemOutWorld(ki);
    ki->delegate = nullptr;
    int hitsAtBurst = -1;
    for (int i = 0; i < 60 && ki->alive; ++i) {
        physics->Update();
        GameActionManager::Process();
        ki->Update(context);
        // Notes the hit count on the first frame that shows the burst. The -1 stands for no burst
        // yet, and comparing with the final count catches blast hits dealt in later frames.
        if (ki->ball->exploding && hitsAtBurst < 0)
            hitsAtBurst = static_cast<int>(log->hits.size());
    }
    EXPECT_GE(hitsAtBurst, 0) << "it still bursts at the fighter it touches";
    EXPECT_EQ(static_cast<int>(log->hits.size()), hitsAtBurst) << "but knows no fighters to blast";
}

TEST_F(MagicLife, ALaserBeamHitsEveryoneInItsLineOnceAndFreezesThoseStandingUnderControl)
{
    Ragdoll* second = AddVictim(40.0f, -3);
    Ragdoll* aside = AddVictim(-30.0f, -4);
    Steps(30);
    victim->controlEnabled = true;
    second->controlEnabled = false;
    auto* laser = Hold(new RDItemLazer(physics, b2Vec2(0.0f, 0.0f)));
    EXPECT_TRUE(laser->IsCutItem());
    EXPECT_TRUE(laser->IsMultiCutItem());
    // Copied before the cast as the start for both aim and check. The target has the hand's
    // height, which makes the beam level, so fighters at 14 and 40 lie along it.
    const b2Vec2 hand = caster->bone->RightHand()->GetPosition();
    CastAt(laser, b2Vec2(hand.x + 50.0f, hand.y));
    // The item's position is the middle of the beam: 250 ahead of the hand for a beam that begins
    // there.
    EXPECT_NEAR(laser->GetPosition().x - hand.x, 250.0f, 0.5f) << "the beam starts at the hand";
    EXPECT_EQ(words.Count(SOUND_TEXT_LASER), 1);
    Steps(3);
    EXPECT_EQ(log->CountOn(victim), 1);
    EXPECT_EQ(log->CountOn(second), 1) << "everyone along the beam";
    EXPECT_EQ(log->CountOn(aside), 0) << "nobody behind the hand";
    EXPECT_EQ(RDBoneTestAccess::Attack(victim->bone).stiffnessMode, 2) << "a standing, controlled fighter is frozen";
    EXPECT_NE(RDBoneTestAccess::Attack(second->bone).stiffnessMode, 2) << "one whose control is off is not";
    EXPECT_GE(victim->bone->PainTimer(), 290.0f);
    Steps(5);
    EXPECT_EQ(log->CountOn(victim), 1) << "each once";
}

TEST_F(MagicLife, ALaserBeamLastsTwentyFiveFrameUnitsOfGameTimeWithOrWithoutItsCaster)
{
    struct Case {
        const char* name;
        float speed;
        bool casterLeaves;
        int frames;
    };
    for (const Case c : {Case{"normal speed", 1.0f, false, 25}, Case{"half speed", 0.5f, false, 50},
                         Case{"caster gone", 1.0f, true, 25}}) {
        WORLD_SPEED_RATIO = c.speed;
        // A shooter of its own for each round, because one case lets it die while the beam stands.
        // The beam is cast straight up, away from the other fighters.
        Ragdoll* shooter = AddFighter(-20.0f, -7);
        Steps(20);
        auto* laser = new RDItemLazer(physics, b2Vec2(0.0f, 0.0f));
        laser->groundLife = 800.0f;  // as the factory builds it
        shooter->TakeItem(std::unique_ptr<RDItem>(laser), BODY_RIGHT_HAND_BLOCK);
        RDBoneTestAccess::StageStrike(shooter->bone, ATTACK_RIGHT_HAND, shooter->bone->RightHand(), 0.0f, b2Vec2(0.0f, 1.0f));
        laser->Update(context);
        RDBoneTestAccess::EndStagedStrike(shooter->bone);
        ASSERT_TRUE(laser->cast) << c.name;
        if (c.casterLeaves) {
            shooter->bone->SetHealth(0.0f);
            shooter->dyingTime = 0.0f;
        }
        // Life is counted in game time: 25 frame units take 25 frames at full speed and 25 / 0.5 =
        // 50 at half speed. Losing the caster must neither shorten nor prolong it.
        const int gone = StepsUntil(1000, [&] { return !InWorld(laser); });
        EXPECT_NEAR(gone, c.frames, 1) << c.name;
        // When the shooter was kept for the measurement it is brought to its end only now, with
        // two ticks for the world to act on it before the next round.
        if (!c.casterLeaves) {
            shooter->bone->SetHealth(0.0f);
            shooter->dyingTime = 0.0f;
            Steps(2);
        }
    }
}

}  // namespace
