// Fighter plug-ins: the weapon keeper and re-armer, the strong attack's boost, restore and
// hit conversion, and the headbutt.

#include "fighters/control/RDControlAI.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItemCreator.h"
#include "fighters/plugins/RDPFire.h"
#include "fighters/plugins/RDPHeadbutt.h"
#include "fighters/plugins/RDPMelee.h"
#include "fighters/plugins/RDPStrongAttack.h"
#include "items/melee/RDItemTraining.h"
#include "ragdoll_scene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <cmath>
#include <memory>

namespace {

// Makes practice sticks and counts them.
class StickCreator : public RDItemCreator {
public:
    explicit StickCreator(PhysicWorld* physics) : world(physics) {}
    // Whatever kind is asked for, the item made is a training stick, so a test must read the asked
    // kind from `kinds` and not from the held item. Both logs grow by one per call, so `kinds[i]`
    // and `at[i]` describe the same request.
    std::unique_ptr<RDItem> CreateRDItem(RDItemTypeEnum type, b2Vec2 const& position) override
    {
        kinds.push_back(type);
        at.push_back(position);
        return std::make_unique<RDItemTraining>(world, position);
    }
    PhysicWorld* world;
    std::vector<RDItemTypeEnum> kinds;
    std::vector<b2Vec2> at;
};

// Fixture for plug-in tests. Many of them forge the body's attack state through RDBoneTestAccess
// and call `Update` directly instead of running a frame, so that neither the physics nor a control
// changes the forged state between two checks.
class PluginScene : public ragdoll_test::RagdollScene {
protected:
    // Gives `plugin` (a new one) to `fighter` as the factory does.
    template <class T>
    T* Give(Ragdoll* fighter, T* plugin)
    {
        // The fighter takes ownership, and the returned pointer is the plug-in it really holds.
        // That can be an older one: a second strong attack yields the first. Work with the result,
        // not with the argument. The cast is unchecked, so the factory must answer with a T.
        return static_cast<T*>(RagdollFactory::AddRDPlugin(fighter, std::unique_ptr<RDPlugin>(plugin)));
    }

    void RemovePlugin(Ragdoll* fighter, RDPlugin* plugin)
    {
        auto& list = fighter->plugins;
        // Erasing the entry destroys the plug-in, which is how the strong attack tests trigger the
        // restoring of the strength. The plug-in must be in the list, since erasing at `end()` is
        // undefined, and the caller's pointer dangles afterwards.
        list.erase(std::find_if(list.begin(), list.end(), [plugin](auto const& held) { return held.get() == plugin; }));
    }

    // A hit that `attacker` has queued on `victim` in its current strike.
    static void Queue(RDBone* attacker, RDBone* victim, HitType type, float stun, void* source)
    {
        HitEntry entry;
        entry.body = victim->Head();
        entry.damage = 10.0f;
        entry.stun = stun;
        entry.direction = b2Vec2(1.0f, 0.0f);
        entry.hitType = type;
        // Tests pass the attacker's own bone for its own hit, and another fighter's bone for a hit
        // that the plug-in must leave untouched.
        entry.source = source;
        victim->QueueHit(entry);
        // A victim is listed once however many hits are queued on it: the four hits of the
        // conversion test give four queue entries but one entry here.
        if (std::find(attacker->HitFighters().begin(), attacker->HitFighters().end(), victim) == attacker->HitFighters().end())
            RDBoneTestAccess::Attack(attacker).hitFighters.push_back(victim);
    }

    // Reads the base scene's `physics` while the fixture is being constructed, so the base must
    // have set it in its constructor; SetUp would be too late.
    StickCreator creator{physics};
};

}  // namespace

// --- weapon keeper ---

TEST_F(PluginScene, KeeperArmsItsHandOnceForGood)
{
    Ragdoll* bot = AddFighter(0.0f, -2);
    auto* keeper = Give(bot, new RDPMelee(&creator, BODY_RIGHT_HAND_BLOCK, ITEM_SWORD));
    Tick();
    ASSERT_EQ(creator.kinds.size(), 1u);
    EXPECT_EQ(creator.kinds[0], ITEM_SWORD);
    // Made at the right hand (which has moved a little since).
    EXPECT_LT((creator.at[0] - bot->bone->RightHandBlock()->GetPosition()).Length(), 1.0f);
    // The lower bound matters as much as the upper one: a stick made between the hands or at the
    // hip could pass the first check alone.
    EXPECT_GT((creator.at[0] - bot->bone->LeftHandBlock()->GetPosition()).Length(), 1.0f);
    ASSERT_NE(bot->RightItem(), nullptr);
    EXPECT_EQ(bot->RightItem(), keeper->keptItem);
    EXPECT_EQ(bot->RightItem()->usesLeft, 1000000000);
    EXPECT_EQ(bot->LeftItem(), nullptr);

    // The sword is lost: the keeper never makes another.
    bot->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
    // Thirty frames with an empty hand give the keeper many chances to arm it again, yet the log
    // must stay at one request. The re-armer below differs in exactly this.
    Run(30);
    EXPECT_EQ(creator.kinds.size(), 1u);
    EXPECT_EQ(bot->RightItem(), nullptr);
}

TEST_F(PluginScene, KeeperMakesNothingForTheDeadOrForAnotherPart)
{
    Ragdoll* dead = AddFighter(-10.0f, -2);
    // Health is zero before the plug-in is given, so its very first update already sees a dead
    // fighter.
    dead->bone->SetHealth(0.0f);
    dead->dyingTime = 1e9f;  // stays in the world
    Give(dead, new RDPMelee(&creator, BODY_LEFT_HAND_BLOCK, ITEM_SWORD));
    Ragdoll* wrongPart = AddFighter(10.0f, -2);
    // The hand itself, not the hand block that the other tests arm. The alive fighter and the
    // valid creator leave the part as the sole reason for refusal.
    Give(wrongPart, new RDPMelee(&creator, BODY_LEFT_HAND, ITEM_SWORD));
    Ragdoll* noCreator = AddFighter(20.0f, -2);
    Give(noCreator, new RDPMelee(nullptr, BODY_LEFT_HAND_BLOCK, ITEM_SWORD));
    Run(5);
    // The log covers the first two fighters only. The third has no creator that could write to it,
    // so its empty hand below is the evidence there.
    EXPECT_TRUE(creator.kinds.empty());
    EXPECT_EQ(dead->LeftItem(), nullptr);
    EXPECT_EQ(wrongPart->LeftItem(), nullptr);
    EXPECT_EQ(noCreator->LeftItem(), nullptr);
}

// --- weapon re-armer ---

TEST_F(PluginScene, ReArmerRefillsAnEmptyIdleHandAfterItsDelay)
{
    Ragdoll* bot = AddFighter(0.0f, -2);
    // The delay counts frames. It does not apply to the first weapon, which the first tick hands
    // over; that same tick sets the timer to the full 10.
    auto* rearmer = Give(bot, new RDPFire(&creator, BODY_LEFT_HAND_BLOCK, 10.0f, {ITEM_KUNAI}));
    Tick();
    ASSERT_EQ(creator.kinds.size(), 1u);
    EXPECT_EQ(creator.kinds[0], ITEM_KUNAI);
    ASSERT_NE(bot->LeftItem(), nullptr);
    EXPECT_EQ(bot->LeftItem()->usesLeft, 1000000000);
    EXPECT_FLOAT_EQ(rearmer->rearmTimer, 10.0f);

    // While the hand holds its weapon the timer stands still.
    Run(20);
    EXPECT_FLOAT_EQ(rearmer->rearmTimer, 10.0f);
    EXPECT_EQ(creator.kinds.size(), 1u);

    // Thrown away: ten empty frames of countdown, the next frame re-arms.
    bot->TakeItem(nullptr, BODY_LEFT_HAND_BLOCK);
    Run(10);
    EXPECT_EQ(bot->LeftItem(), nullptr);
    EXPECT_EQ(creator.kinds.size(), 1u);
    Tick();
    EXPECT_NE(bot->LeftItem(), nullptr);
    EXPECT_EQ(creator.kinds.size(), 2u);
}

TEST_F(PluginScene, ReArmerWaitsWhileItsHandStrikes)
{
    Ragdoll* bot = AddFighter(0.0f, -2);
    auto made = std::make_unique<RDControlAI>(context);
    auto* ai = made.get();
    bot->SetControl(std::move(made));  // not enabled: the test sets its state
    auto* rearmer = Give(bot, new RDPFire(&creator, BODY_RIGHT_HAND_BLOCK, 10.0f, {ITEM_SHURIKEN}));
    // A value between zero and the full delay makes the outcomes distinct: 5 means held up, 4
    // means one frame counted, 10 would mean a restart. The hand is empty throughout, so only the
    // strike can stop the count.
    rearmer->rearmTimer = 5.0f;
    ai->state = AI_STATE_ATTACK;
    ai->attackType = ATTACK_RIGHT_HAND;
    rearmer->Update(context);
    EXPECT_FLOAT_EQ(rearmer->rearmTimer, 5.0f);
    // A strike with the other hand does not hold it up.
    ai->attackType = ATTACK_LEFT_HAND;
    rearmer->Update(context);
    EXPECT_FLOAT_EQ(rearmer->rearmTimer, 4.0f);
    // Nor does anything while the body's own attack runs.
    ai->state = AI_STATE_IDLE;
    // The control is idle now, so the non-null striker alone has to keep the timer at 4. The
    // body's strike and the control's attack state are thus separate reasons to wait.
    RDBoneTestAccess::Attack(bot->bone).striker = bot->bone->RightHand();
    rearmer->Update(context);
    EXPECT_FLOAT_EQ(rearmer->rearmTimer, 4.0f);
    RDBoneTestAccess::Attack(bot->bone).striker = nullptr;
}

TEST_F(PluginScene, ReArmerWithoutCreatorOnlyRestartsItsTimer)
{
    Ragdoll* bot = AddFighter(0.0f, -2);
    auto* rearmer = Give(bot, new RDPFire(nullptr, BODY_LEFT_HAND_BLOCK, 3.0f, {ITEM_KUNAI}));
    Tick();
    EXPECT_EQ(bot->LeftItem(), nullptr);
    EXPECT_FLOAT_EQ(rearmer->rearmTimer, 3.0f);
    // Three frames take the timer from 3 to 0, and the fourth finds it at zero and puts 3 back.
    // Reaching zero and re-arming are therefore never the same frame, so a delay of n costs n + 1
    // frames.
    Run(3);
    EXPECT_FLOAT_EQ(rearmer->rearmTimer, 0.0f);
    Tick();
    EXPECT_FLOAT_EQ(rearmer->rearmTimer, 3.0f);
    EXPECT_EQ(bot->LeftItem(), nullptr);
}

// --- strong attack ---

TEST_F(PluginScene, StrongAttackBoostsStrengthAndRestoresIt)
{
    struct Case {
        char const* name;
        float powerUpStrength;  // 0: nothing changes the strength
        bool updateAfter;
        // Strength after the power-up and the optional second update. The first update is checked
        // apart and gives 100 in each case.
        float boosted;
        float restored;
    };
    // The boost adds value x strength: 50 + 1.0 x 50 = 100. A second update with nothing changed
    // must not boost again. If the strength was set to 70 meanwhile, an update takes 70 as the new
    // base and gives 140, and deletion returns to 70. Without that update deletion must leave the
    // 70 alone, not put back the old 50.
    const Case cases[] = {
        {"plain", 0.0f, true, 100.0f, 50.0f},
        {"power-up, then an update", 70.0f, true, 140.0f, 70.0f},
        {"power-up, deleted before an update", 70.0f, false, 70.0f, 70.0f},
    };
    for (Case const& c : cases) {
        Ragdoll* fighter = AddFighter(0.0f, -1);
        fighter->bone->SetStrength(50.0f);
        auto* strong = Give(fighter, new RDPStrongAttack(1.0f));
        strong->Update(context);
        EXPECT_FLOAT_EQ(fighter->bone->Strength(), 100.0f) << c.name;
        if (c.powerUpStrength > 0.0f)
            fighter->bone->SetStrength(c.powerUpStrength);
        if (c.updateAfter)
            strong->Update(context);
        EXPECT_FLOAT_EQ(fighter->bone->Strength(), c.boosted) << c.name;
        RemovePlugin(fighter, strong);
        EXPECT_FLOAT_EQ(fighter->bone->Strength(), c.restored) << c.name;
    }
}

TEST_F(PluginScene, ASecondStrongAttackRenewsTheFirst)
{
    Ragdoll* fighter = AddFighter(0.0f, -1);
    fighter->bone->SetStrength(50.0f);
    RDPlugin* first = Give(fighter, new RDPStrongAttack(1.0f));
    Tick();
    // The renewal works from the base and not from the boosted strength: 50 + 2.0 x 50 = 150,
    // where starting at 100 would give 300. It takes effect at once, as no frame runs before the
    // check.
    RDPlugin* second = Give(fighter, new RDPStrongAttack(2.0f));
    EXPECT_EQ(second, first);
    ASSERT_EQ(fighter->plugins.size(), 1u);
    EXPECT_FLOAT_EQ(first->value, 2.0f);
    EXPECT_FLOAT_EQ(fighter->bone->Strength(), 150.0f);
    // Two of them would double the strength every frame.
    Run(120);
    EXPECT_FLOAT_EQ(fighter->bone->Strength(), 150.0f);
    RemovePlugin(fighter, first);
    EXPECT_FLOAT_EQ(fighter->bone->Strength(), 50.0f);
}

TEST_F(PluginScene, StrongAttackTurnsOneNormalHitPerVictimStrong)
{
    Ragdoll* fighter = AddFighter(0.0f, -1);
    Ragdoll* victim = AddFighter(8.0f, -2);
    Ragdoll* other = AddFighter(-8.0f, -2);
    auto* strong = Give(fighter, new RDPStrongAttack(1.0f));
    RDBone* me = fighter->bone;
    RDBone* them = victim->bone;
    // Hits are converted for a running strike, so one is forged: an unarmed right hand, which does
    // not count as a weapon strike.
    RDBoneTestAccess::Attack(me).striker = me->RightHand();
    RDBoneTestAccess::Attack(me).attackType = ATTACK_RIGHT_HAND;
    Queue(me, them, HIT_NORMAL, 10.0f, me);     // older normal hit: left alone
    Queue(me, them, HIT_NORMAL, 60.0f, me);     // the newest: strong, stun kept at 60
    Queue(me, them, HIT_NORMAL, 5.0f, other->bone);  // another attacker's
    Queue(me, them, HIT_FIRE, 5.0f, me);        // not a normal hit
    // One update converts at most one hit per victim, searching from the newest. Entries 3 and 2
    // are passed over for their type and their source, so entry 1 is the one changed.
    strong->Update(context);
    ASSERT_EQ(them->HitQueue().size(), 4u);
    EXPECT_EQ(them->HitQueue()[0].hitType, HIT_NORMAL);
    EXPECT_EQ(them->HitQueue()[1].hitType, HIT_STRONG);
    EXPECT_FLOAT_EQ(them->HitQueue()[1].stun, 60.0f);
    EXPECT_EQ(them->HitQueue()[2].hitType, HIT_NORMAL);
    EXPECT_EQ(them->HitQueue()[3].hitType, HIT_FIRE);
    // The next frame converts the next one, raising its stun to 40.
    strong->Update(context);
    EXPECT_EQ(them->HitQueue()[0].hitType, HIT_STRONG);
    // Stun is raised to at least 40 and never lowered: 10 becomes 40 here, while 60 stayed 60
    // above.
    EXPECT_FLOAT_EQ(them->HitQueue()[0].stun, 40.0f);
    // Takes back what was forged, since `hitFighters` keeps a raw pointer to the victim's body.
    RDBoneTestAccess::Attack(them).hitQueue.clear();
    RDBoneTestAccess::Attack(me).hitFighters.clear();
    RDBoneTestAccess::Attack(me).striker = nullptr;
}

TEST_F(PluginScene, StrongAttackLeavesAWeaponStrikeAloneUntilTheNextStrike)
{
    Ragdoll* fighter = AddFighter(0.0f, -1);
    Ragdoll* victim = AddFighter(8.0f, -2);
    auto* strong = Give(fighter, new RDPStrongAttack(1.0f));
    fighter->TakeItem(std::unique_ptr<RDItem>(new RDItemTraining(physics, b2Vec2(0.0f, 5.0f))), BODY_LEFT_HAND_BLOCK);
    RDBone* me = fighter->bone;
    RDBone* them = victim->bone;

    RDBoneTestAccess::Attack(me).striker = me->LeftHand();
    RDBoneTestAccess::Attack(me).attackType = ATTACK_LEFT_HAND;
    Queue(me, them, HIT_NORMAL, 10.0f, me);
    strong->Update(context);
    // The flag latches when a hand holding an item strikes, and it lasts for the whole strike.
    EXPECT_TRUE(strong->skipAttack);
    // Still the same strike: it stays unstrengthened even after it moves on.
    RDBoneTestAccess::Attack(me).attackType = ATTACK_LEFT_FOOT;
    strong->Update(context);
    EXPECT_EQ(them->HitQueue()[0].hitType, HIT_NORMAL);

    // The strike ends; the next, a kick, is strengthened.
    RDBoneTestAccess::Attack(me).striker = nullptr;
    // This update with no striker is what clears the flag. Going straight from the hand to the
    // foot would look like one continued strike and stay unstrengthened.
    strong->Update(context);
    EXPECT_FALSE(strong->skipAttack);
    // Only the striker is set, because the attack type is still ATTACK_LEFT_FOOT from above. The
    // queued hit is also the same one, as no frame has consumed it.
    RDBoneTestAccess::Attack(me).striker = me->LeftFoot();
    strong->Update(context);
    EXPECT_EQ(them->HitQueue()[0].hitType, HIT_STRONG);
    RDBoneTestAccess::Attack(them).hitQueue.clear();
    RDBoneTestAccess::Attack(me).hitFighters.clear();
    RDBoneTestAccess::Attack(me).striker = nullptr;
}

// --- headbutt ---

TEST_F(PluginScene, HeadbuttTurnsHitsIntoStunningPushes)
{
    Ragdoll* fighter = AddFighter(0.0f, -1);
    Ragdoll* victim = AddFighter(4.0f, -2);
    fighter->damageMultiplier = 1.5f;
    auto* headbutt = new RDPHeadbutt(100.0f);
    // The caller scales the value, 100 x 1.5 = 150, and the plug-in adds the strength of 20 when
    // it converts, giving 170. If it applied the multiplier too, the damage would be counted
    // twice.
    headbutt->value *= fighter->damageMultiplier;
    Give(fighter, headbutt);
    RDBone* me = fighter->bone;
    RDBone* them = victim->bone;
    me->SetStrength(20.0f);
    RDBoneTestAccess::Attack(me).striker = me->Head();
    RDBoneTestAccess::Attack(me).attackType = ATTACK_HEAD;
    // With every part at rest, the speeds read below come from the push alone.
    for (b2Body* part : them->Bodies())
        part->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    Queue(me, them, HIT_NORMAL, 10.0f, me);
    headbutt->CheckHitTarget();
    HitEntry const& entry = them->HitQueue()[0];
    EXPECT_EQ(entry.hitType, HIT_STUN);
    EXPECT_FLOAT_EQ(entry.stun, 300.0f);
    EXPECT_FLOAT_EQ(entry.damage, 170.0f);  // 100 x 1.5 + strength
    // Pushed along the hit's direction, most near the striking head.
    const b2Vec2 p = me->Head()->GetPosition();
    float nearest = 1e9f;
    float nearestSpeed = 0.0f;
    float farthest = 0.0f;
    float farthestSpeed = 0.0f;
    for (b2Body* part : them->Bodies()) {
        const float d = (part->GetPosition() - p).Length();
        const b2Vec2 v = part->GetLinearVelocity();
        // Zero is allowed, as a part far from the head may get no push. The hit's direction is (1,
        // 0), so no part may gain vertical speed.
        EXPECT_GE(v.x, 0.0f);
        EXPECT_FLOAT_EQ(v.y, 0.0f);
        if (d < nearest) {
            nearest = d;
            nearestSpeed = v.x;
        }
        if (d > farthest) {
            farthest = d;
            farthestSpeed = v.x;
        }
    }
    EXPECT_GT(nearestSpeed, 0.0f);
    EXPECT_GT(nearestSpeed, farthestSpeed);
    // Converted once: a second pass finds nothing left to convert.
    const b2Vec2 before = them->Head()->GetLinearVelocity();
    headbutt->CheckHitTarget();
    // Exact equality holds because no physics step runs between the two reads. A second push would
    // add speed to the head.
    EXPECT_EQ(them->Head()->GetLinearVelocity(), before);
    RDBoneTestAccess::Attack(them).hitQueue.clear();
    RDBoneTestAccess::Attack(me).hitFighters.clear();
    RDBoneTestAccess::Attack(me).striker = nullptr;
}

TEST_F(PluginScene, HeadbuttReplacesAKickByAHeadStrike)
{
    Ragdoll* fighter = AddFighter(0.0f, -1);
    AddFighter(5.0f, -2);
    Give(fighter, new RDPHeadbutt(100.0f));
    Run(60);
    RDBone* me = fighter->bone;
    ASSERT_TRUE(me->Attack(ATTACK_LEFT_FOOT, b2Vec2(5.0f, 2.0f), 1.0f));
    ASSERT_NE(me->Striker(), nullptr);
    // Called directly, so the strike seen is the kick just begun. The head takes over as striker
    // but keeps the kick's target.
    fighter->plugins[0]->Update(context);
    EXPECT_EQ(me->AttackType(), ATTACK_HEAD);
    EXPECT_EQ(me->Striker(), me->Head());
    EXPECT_TRUE(RDBoneTestAccess::Attack(me).throwStrike);
    EXPECT_EQ(me->AttackTarget(), b2Vec2(5.0f, 2.0f));
}

TEST_F(PluginScene, HeadbuttLeavesAStunnedTargetsStrikeAlone)
{
    Ragdoll* fighter = AddFighter(0.0f, -1);
    Ragdoll* enemy = AddFighter(5.0f, -2);
    auto made = std::make_unique<RDControlAI>(context);
    auto* ai = made.get();
    fighter->SetControl(std::move(made));
    // The plug-in learns its target through the control, so the enemy must be set here. The
    // previous test has no control, and there the kick is replaced.
    ai->enemy = enemy;
    auto* headbutt = Give(fighter, new RDPHeadbutt(100.0f));
    Run(60);
    RDBoneTestAccess::Attack(enemy->bone).painTimer = 30.0f;
    // No strike is running yet, but the target's pain timer already sets the flag. The kick that
    // follows is then left as it is.
    headbutt->Update(context);
    EXPECT_TRUE(headbutt->skipAttack);
    RDBone* me = fighter->bone;
    ASSERT_TRUE(me->Attack(ATTACK_LEFT_FOOT, b2Vec2(5.0f, 2.0f), 1.0f));
    headbutt->Update(context);
    EXPECT_EQ(me->AttackType(), ATTACK_LEFT_FOOT);
    EXPECT_FALSE(RDBoneTestAccess::Attack(me).throwStrike);
    // A raw pointer to another fighter, cleared before the scene is torn down.
    ai->enemy = nullptr;
}
