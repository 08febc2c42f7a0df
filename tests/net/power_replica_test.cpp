// Power-ups of LAN player fighters: the host decides and changes the fighter, the joiner
// replays what the fighter's record shows.

#include "FighterReplicaScene.h"
#include "tests/items/ranged_scene.h"

#include "app/GameNotification.h"
#include "app/data/GameSoundManager.h"
#include "fighters/body/RDPlugin.h"
#include "fighters/skills/RDSkillKi.h"
#include "net/objects/power/NetPowerItem.h"
#include "net/objects/power/NetPowerManager.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using fighter_replica::FighterReplicaScene;

using ranged_test::ShakeLog;

// Host and joiner side by side in one process. Each has its own fighter and its own power manager,
// and the fighter's record is the one link between them. Played() counts sounds of both sides
// together, so an effect shown on both is expected once after the host's step and twice after the
// joiner's.
class PowerReplica : public FighterReplicaScene {
protected:
    PowerReplica()
    {
        context->notification->AddObserver(&shakes, NOTIFICATION_IMPACT_SHAKING);
        player = HostFighter(0.0f, -1);
        // The same id as the joiner's fighter below, which makes the two one fighter on both
        // machines.
        player->objectId = 1;
        hostPowers.AddPlayer(player);
        replica = JoinerFighter(1);
        // A joiner's fighters are placed by the records alone: their bodies are switched off.
        for (b2Body* body : replica->bone->Bodies())
            body->SetEnabled(false);
        joinerPowers.AddPlayer(replica);
    }
    // The observer is a member of this fixture, so it has to be taken off the notification centre
    // before it is destroyed.
    ~PowerReplica() override { context->notification->RemoveObserver(&shakes, NOTIFICATION_IMPACT_SHAKING); }

    // Looked up on each call and not kept, because an item goes away when its fighter leaves the
    // manager.
    NetPowerItem* HostItem() { return hostPowers.FindItem(player); }
    NetPowerItem* JoinerItem() { return joinerPowers.FindItem(replica); }
    // One frame of both powers, with the snapshot in between.
    void Frame()
    {
        hostPowers.Update();
        // Taking the record is not a plain read: it also clears a finished teleport's flag, so
        // each snapshot has to be applied. Standing between the two updates, it lets the joiner
        // react in the same frame.
        Apply(replica, player->GetNetData());
        joinerPowers.Update();
    }

    ShakeLog shakes;
    NetPowerManager hostPowers;
    NetPowerManager joinerPowers;
    NetRagdoll* player = nullptr;
    NetRagdoll* replica = nullptr;
};

TEST_F(PowerReplica, EveryPlayerFighterCarriesTheKiSkillAndEachSideKnowsItsPart)
{
    EXPECT_FALSE(HostItem()->replica);
    EXPECT_TRUE(JoinerItem()->replica);
    for (NetRagdoll* fighter : {player, replica}) {
        // The cast gives null both for no skill and for a skill of another kind, so the next check
        // covers both.
        auto* ki = dynamic_cast<RDSkillKi*>(fighter->skill.get());
        ASSERT_NE(ki, nullptr);
        EXPECT_FLOAT_EQ(ki->damage, 100.0f);
    }
    // A second AddPlayer gives the same item, never a second ki skill and blast.
    EXPECT_EQ(hostPowers.AddPlayer(player), HostItem());
    EXPECT_EQ(hostPowers.items.size(), 1u);
    // Leaving undoes what AddPlayer did: the skill is taken off the fighter and the item is
    // dropped.
    hostPowers.GoodbyeRagdoll(player);
    EXPECT_EQ(player->skill, nullptr);
    EXPECT_TRUE(hostPowers.items.empty());
}

TEST_F(PowerReplica, PowerUpCostsItsManaAndShowsItsBlastOnBothSides)
{
    // Exactly the cost, so the power-up must be allowed and leave nothing. The refusal test uses
    // 199.9 for the other side of the limit.
    player->bone->SetMana(200.0f);
    ASSERT_TRUE(hostPowers.PowerUp(player));
    EXPECT_FLOAT_EQ(player->bone->Mana(), 0.0f);
    EXPECT_FLOAT_EQ(HostItem()->boostTimer, 360.0f);
    EXPECT_TRUE(player->bone->KiAura());
    // The boost doubles the rate at which pain wears off, from 1 to 2. It has to be given back
    // when the boost is over.
    EXPECT_FLOAT_EQ(player->bone->Tuning().painDecay, 2.0f);
    EXPECT_NE(player->GetPlugin(PLUGIN_STRONG_ATTACK), nullptr);
    EXPECT_FLOAT_EQ(HostItem()->blastTimer, 1.0f);
    EXPECT_EQ(Played("aura_start"), 1);
    EXPECT_EQ(words.Count(SOUND_TEXT_KI), 0);  // the host's words go to its own sink
    ASSERT_EQ(shakes.shakes.size(), 1u);

    Frame();
    // The joiner sees the aura come on in the record: the aura and its blast, once.
    EXPECT_TRUE(JoinerItem()->auraShown);
    EXPECT_TRUE(replica->IsBending());
    EXPECT_GT(JoinerItem()->blastTimer, 0.0f);
    EXPECT_FLOAT_EQ(replica->bone->Mana(), 0.0f);
    EXPECT_EQ(Played("aura_start"), 2);
    EXPECT_EQ(words.Count(SOUND_TEXT_KI), 1);
    // The record still shows the aura in this frame. The joiner remembers that it has shown it, so
    // the start sound does not come again.
    Frame();
    EXPECT_EQ(Played("aura_start"), 2);

    // The boost runs its 360 frame units, then the aura goes on both sides.
    for (int i = 0; i < 361 && player->IsBending(); ++i)
        Frame();
    // The loop ends as soon as the host's aura is off; one more frame lets the strong strikes, the
    // rate and the joiner follow.
    Frame();
    EXPECT_FALSE(player->bone->KiAura());
    EXPECT_EQ(player->GetPlugin(PLUGIN_STRONG_ATTACK), nullptr);
    EXPECT_FLOAT_EQ(player->bone->Tuning().painDecay, 1.0f);
    EXPECT_FALSE(JoinerItem()->auraShown);
    EXPECT_FALSE(replica->IsBending());
}

TEST_F(PowerReplica, RefusedPowerUpsChangeNothing)
{
    struct Case {
        char const* what;
        float mana;
        float health;
        bool boosting;
    };
    // Each row breaks one condition and meets the others, so a refusal can be put down to that
    // condition.
    Case const cases[] = {
        {"too little mana", 199.9f, 900.0f, false},
        {"dead fighter", 1000.0f, 0.0f, false},
        {"boost still running", 1000.0f, 900.0f, true},
    };
    for (Case const& c : cases) {
        player->bone->SetMana(c.mana);
        player->bone->SetHealth(c.health);
        // The timer is set by hand without buying a boost, so the aura is off in the third row too
        // and must stay off.
        HostItem()->boostTimer = c.boosting ? 10.0f : 0.0f;
        int const sounds = Played("aura_start");
        EXPECT_FALSE(hostPowers.PowerUp(player)) << c.what;
        EXPECT_FLOAT_EQ(player->bone->Mana(), c.mana) << c.what;
        EXPECT_FALSE(player->bone->KiAura()) << c.what;
        EXPECT_EQ(HostItem()->blastTimer, 0.0f) << c.what;
        EXPECT_EQ(Played("aura_start"), sounds) << c.what;
    }
    // A fighter the manager does not know.
    NetRagdoll* stranger = HostFighter(30.0f, -3);
    // This fighter was never added to the manager. Each request has to answer false instead of
    // relying on an item being there.
    EXPECT_FALSE(hostPowers.PowerUp(stranger));
    EXPECT_FALSE(hostPowers.Defend(stranger));
    EXPECT_FALSE(hostPowers.Teleport(stranger, b2Vec2(1.0f, 1.0f)));
}

TEST_F(PowerReplica, AStrikeKeepsTheBoostAndABoostBoughtWhileItLingersGivesTheOwnRateBack)
{
    RDBone* body = player->bone;
    // Pays for two power-ups at 200 each: one now and one while the first is still lingering.
    body->SetMana(400.0f);
    ASSERT_TRUE(hostPowers.PowerUp(player));
    // A strike started before the boost ran out keeps the aura while it lasts.
    RDBoneTestAccess::Attack(body).striker = body->RightHand();
    RDBoneTestAccess::Attack(body).attackPower = 5.0f;
    for (int i = 0; i < 400; ++i)
        hostPowers.Update();
    // After 400 updates the 360 of the boost are used up, yet the aura is held by the strike that
    // is still under way.
    EXPECT_TRUE(player->IsBending());
    EXPECT_LE(HostItem()->boostTimer, 0.0f);
    // The next strike ends the aura; while it runs the strong strikes (and the boosted
    // rate) linger.
    RDBoneTestAccess::Attack(body).attackPower = 6.0f;
    // The striking hand is the same as before; the attack power going from 5 to 6 is what marks a
    // new strike.
    hostPowers.Update();
    EXPECT_FALSE(player->IsBending());
    hostPowers.Update();
    ASSERT_NE(player->GetPlugin(PLUGIN_STRONG_ATTACK), nullptr);
    ASSERT_FLOAT_EQ(body->Tuning().painDecay, 2.0f);
    // The delicate moment: the rate is still doubled from the first boost when the second is
    // bought. The rate must not be doubled or halved once too often.
    ASSERT_TRUE(hostPowers.PowerUp(player));
    // With no strike under way nothing holds the boost any longer, so it can run out within the
    // 800 updates allowed below.
    RDBoneTestAccess::Attack(body).striker = nullptr;
    RDBoneTestAccess::Attack(body).attackPower = 0.0f;
    for (int i = 0; i < 800 && player->GetPlugin(PLUGIN_STRONG_ATTACK) != nullptr; ++i)
        hostPowers.Update();
    EXPECT_EQ(player->GetPlugin(PLUGIN_STRONG_ATTACK), nullptr);
    // Not 1 / 2: the fighter would stay stunned twice as long for the rest of the game.
    EXPECT_FLOAT_EQ(body->Tuning().painDecay, 1.0f);
}

TEST_F(PowerReplica, DefendRaisesTheShieldForItsTimeOrUntilAStrike)
{
    RDBone* body = player->bone;
    // Enough for two shields at 20 each; the one refused in between must not take a share.
    body->SetMana(40.0f);
    ASSERT_TRUE(hostPowers.Defend(player));
    EXPECT_TRUE(body->Defending());
    EXPECT_FLOAT_EQ(body->Mana(), 20.0f);
    EXPECT_FLOAT_EQ(HostItem()->defendTimer, 120.0f);
    Frame();
    EXPECT_TRUE(replica->bone->Defending());
    // Still running: refused although the mana is there.
    EXPECT_FALSE(hostPowers.Defend(player));
    // Still 40 - 20: the refused request was not charged.
    EXPECT_FLOAT_EQ(body->Mana(), 20.0f);
    // A strike ends it at once.
    RDBoneTestAccess::Attack(body).striker = body->RightHand();
    Frame();
    EXPECT_FALSE(body->Defending());
    EXPECT_FALSE(replica->bone->Defending());
    // The strike has to be over before the next shield goes up, or it would end that one at once
    // as well.
    RDBoneTestAccess::Attack(body).striker = nullptr;
    // Exactly the cost is enough.
    ASSERT_TRUE(hostPowers.Defend(player));
    EXPECT_FLOAT_EQ(body->Mana(), 0.0f);
    // One update more than the shield's 120, with no strike, so that here time alone ends it.
    for (int i = 0; i < 121; ++i)
        hostPowers.Update();
    EXPECT_FALSE(body->Defending());
}

TEST_F(PowerReplica, RefusedDefendsCostNothingAndLeaveNoShield)
{
    struct Case {
        char const* what;
        float mana;
        float health;
        float stun;
        float frozen;
    };
    // One reason for refusal per row: 19.9 is just under the cost of 20 and a stun of 31 just over
    // the limit of 30. All four values are set in each row, so the dead fighter of the second row
    // is alive again in the third.
    Case const cases[] = {
        {"too little mana", 19.9f, 900.0f, 0.0f, 0.0f},
        {"dead fighter", 100.0f, 0.0f, 0.0f, 0.0f},
        {"stunned over 30", 100.0f, 900.0f, 31.0f, 0.0f},
        {"frozen", 100.0f, 900.0f, 0.0f, 10.0f},
    };
    for (Case const& c : cases) {
        RDBone* body = player->bone;
        body->SetMana(c.mana);
        body->SetHealth(c.health);
        RDBoneTestAccess::Attack(body).painTimer = c.stun;
        RDBoneTestAccess::Attack(body).freezeTimer = c.frozen;
        EXPECT_FALSE(hostPowers.Defend(player)) << c.what;
        EXPECT_FALSE(body->Defending()) << c.what;
        EXPECT_FLOAT_EQ(body->Mana(), c.mana) << c.what;
        EXPECT_EQ(HostItem()->defendTimer, 0.0f) << c.what;
    }
}

TEST_F(PowerReplica, ATeleportHopsAtLeastTwentyAndArrivesOnBothSidesOnce)
{
    RDBone* body = player->bone;
    body->SetMana(50.0f);
    b2Vec2 const start = player->GetPosition();
    ASSERT_TRUE(hostPowers.ToggleTeleport(player));
    // The flag is 1 while a teleport is armed, 2 once the fighter has arrived and the record has
    // yet to tell it, and 0 otherwise.
    EXPECT_EQ(player->teleportFlag, 1);
    // A target 3 units away sends the fighter 20 units that way.
    ASSERT_TRUE(hostPowers.Teleport(player, start + b2Vec2(3.0f, 0.0f)));
    // The direction is kept and the length raised to the minimum: an offset of (3, 0) becomes (20,
    // 0).
    EXPECT_NEAR(HostItem()->teleportTarget.x, start.x + 20.0f, 1e-4f);
    EXPECT_NEAR(HostItem()->teleportTarget.y, start.y, 1e-4f);
    EXPECT_FLOAT_EQ(HostItem()->hopTimer, 5.0f);
    EXPECT_FLOAT_EQ(body->Mana(), 50.0f);  // paid on arrival

    int frames = 0;
    // Bounded, so that a hop that never arrives fails the count below and does not hang the test.
    // The hop timer of 5 gives five updates.
    while (player->teleportFlag == 1 && frames < 10) {
        hostPowers.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(player->teleportFlag, 2);
    EXPECT_NEAR(player->GetPosition().x, start.x + 20.0f, 1e-3f);
    // The cost of 20 is taken at the landing: 50 - 20.
    EXPECT_FLOAT_EQ(body->Mana(), 30.0f);
    EXPECT_EQ(Played("teleport"), 1);
    EXPECT_EQ(HostItem()->teleportEffects.size(), 2u);

    // The record tells the done teleport once; the joiner streaks from where it stood.
    Apply(replica, player->GetNetData());
    // Taking the record has reset the flag from 2 to 0, so the next record no longer tells of this
    // teleport and the joiner cannot play it twice.
    EXPECT_EQ(player->teleportFlag, 0);
    joinerPowers.Update();
    EXPECT_EQ(replica->teleportFlag, 0);
    EXPECT_EQ(Played("teleport"), 2);
    ASSERT_EQ(JoinerItem()->teleportEffects.size(), 2u);
    // The joiner pays nothing itself; its mana is the host's value from the record.
    EXPECT_FLOAT_EQ(replica->bone->Mana(), 30.0f);
    Frame();
    EXPECT_EQ(Played("teleport"), 2);
    // The streaks fade while drawn and are then dropped.
    for (int i = 0; i < 40; ++i) {
        joinerPowers.Draw(context->graphic);
        joinerPowers.Update();
    }
    EXPECT_TRUE(JoinerItem()->teleportEffects.empty());
}

TEST_F(PowerReplica, TeleportTargetsThatAreNoPointAreRefused)
{
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    // Armed by hand, so that a refusal below is due to the target and not to a teleport that was
    // not ready.
    player->teleportFlag = 1;
    b2Vec2 const at = player->GetPosition();
    for (b2Vec2 target : {b2Vec2(nan, 0.0f), b2Vec2(0.0f, nan), b2Vec2(inf, 0.0f), b2Vec2(0.0f, -inf)}) {
        EXPECT_FALSE(hostPowers.Teleport(player, target));
        EXPECT_EQ(HostItem()->hopTimer, 0.0f);
    }
    // Twice the length of a hop, so one that had started in spite of the refusal would have landed
    // by now.
    for (int i = 0; i < 10; ++i)
        hostPowers.Update();
    // A refused target does not use up the armed teleport; the player can still pick another.
    EXPECT_EQ(player->teleportFlag, 1);
    EXPECT_EQ(player->GetPosition(), at);
    // A NaN that reached one body would spread through the joints in later steps, so each part is
    // looked at and not just the fighter's position.
    for (b2Body* part : player->bone->Bodies()) {
        EXPECT_TRUE(std::isfinite(part->GetPosition().x));
        EXPECT_TRUE(std::isfinite(part->GetLinearVelocity().x));
    }
}

TEST_F(PowerReplica, TeleportsEndOnTheField)
{
    // A ground area: the destination lands on the teleport area's edge.
    hostPowers.teleportArea = {b2Vec2(-30.0f, -10.0f), b2Vec2(30.0f, -10.0f), b2Vec2(30.0f, 40.0f),
                               b2Vec2(-30.0f, 40.0f)};
    player->teleportFlag = 1;
    // The target keeps the fighter's own height, so the way there is level and leaves the area at
    // its right edge, x = 30.
    ASSERT_TRUE(hostPowers.Teleport(player, b2Vec2(500.0f, player->GetPosition().y)));
    EXPECT_NEAR(HostItem()->teleportTarget.x, 30.0f, 1e-3f);

    // A space ship has no ground area: the map's rectangle less 5 bounds the hop instead.
    struct SpaceDeck : SceneMap {
        // The map is centred on the origin: half of 160 x 90 is 80 x 45, and less the margin of 5
        // it reaches 75 to each side and 40 up and down.
        SpaceDeck() { mapSize.Set(160.0f, 90.0f); }
        bool IsSpaceMap() override { return true; }
        std::unique_ptr<PhysicWorld> CreateClonePhysicWorld() override { return nullptr; }
        void Update(float) override {}
        void DrawBackground(GameGraphic*) override {}
        void DrawForceground(GameGraphic*) override {}
    };
    BattleScene scene(nullptr, physics, world);
    scene.sceneMap = new SpaceDeck();
    NetPowerManager spacePowers;
    spacePowers.SetScene(&scene);
    // An empty area is what makes the manager fall back on the map's rectangle.
    EXPECT_TRUE(spacePowers.teleportArea.empty());
    NetRagdoll* rider = HostFighter(10.0f, -4);
    spacePowers.AddPlayer(rider);
    rider->teleportFlag = 1;
    ASSERT_TRUE(spacePowers.Teleport(rider, b2Vec2(-1e6f, 1e6f)));
    b2Vec2 const landing = spacePowers.FindItem(rider)->teleportTarget;
    // Each axis is held to its own limit, so a target far out to the upper left ends in that
    // corner, (-75, 40).
    EXPECT_NEAR(landing.x, -75.0f, 1e-3f);
    EXPECT_NEAR(landing.y, 40.0f, 1e-3f);
}

TEST_F(PowerReplica, AHopCutShortKeepsAThirdOfItsSpeedAndCostsNothing)
{
    struct Case {
        char const* what;
        float mana;
        float stunAfterTwoFrames;
    };
    Case const cases[] = {{"stunned mid-hop", 100.0f, 5.0f}, {"mana short at the end", 19.0f, 0.0f}};
    for (Case const& c : cases) {
        RDBone* body = player->bone;
        // Both rows use the same fighter, so the stun left by the first has to go and the mana has
        // to be filled up before the second hop can start.
        RDBoneTestAccess::Attack(body).painTimer = 0.0f;
        body->SetMana(100.0f);
        player->teleportFlag = 1;
        ASSERT_TRUE(hostPowers.Teleport(player, player->GetPosition() + b2Vec2(30.0f, 0.0f))) << c.what;
        hostPowers.Update();
        hostPowers.Update();
        // Two of the hop's five updates are done. The row now either stuns the fighter or leaves
        // it with 19 mana, one short of the cost.
        RDBoneTestAccess::Attack(body).painTimer = c.stunAfterTwoFrames;
        body->SetMana(c.mana);
        for (b2Body* part : body->Bodies())
            part->SetLinearVelocity(b2Vec2(10.0f, 0.0f));
        b2Vec2 const at = player->GetPosition();
        // Two and four make six updates, one past the end of a full hop, so the second row gets as
        // far as the payment.
        for (int i = 0; i < 4; ++i)
            hostPowers.Update();
        EXPECT_EQ(player->teleportFlag, 0) << c.what;
        EXPECT_FLOAT_EQ(body->Mana(), c.mana) << c.what;
        // The physics world is not stepped here, so the speed set above moves nothing and the
        // position has to match exactly.
        EXPECT_EQ(player->GetPosition(), at) << c.what;
        // 10 becomes 3. The cut is made once, although updates go on after the hop has ended.
        EXPECT_NEAR(body->Hip()->GetLinearVelocity().x, 3.0f, 1e-4f) << c.what;
    }
    EXPECT_EQ(Played("teleport"), 0);
}

TEST_F(PowerReplica, ATargetWithoutAnArmedTeleportOnlyJumps)
{
    player->bone->SetMana(100.0f);
    ASSERT_EQ(player->teleportFlag, 0);
    b2Vec2 const at = player->GetPosition();
    // True means that the request was taken, not that a teleport began. The unchanged flag and
    // mana and the missing sound below tell the two apart.
    ASSERT_TRUE(hostPowers.Teleport(player, at + b2Vec2(30.0f, 10.0f)));
    for (int i = 0; i < 10; ++i)
        hostPowers.Update();
    EXPECT_EQ(player->teleportFlag, 0);
    EXPECT_FLOAT_EQ(player->bone->Mana(), 100.0f);
    EXPECT_EQ(Played("teleport"), 0);
}

TEST_F(PowerReplica, TheBlastThrowsEachEnemyInReachOnce)
{
    // The group decides who is an enemy: the player is in -1, so the fighters of -2 and -3 can be
    // thrown and the other one of -1 cannot.
    NetRagdoll* near = HostFighter(20.0f, -2);
    NetRagdoll* far = HostFighter(-20.0f, -3);
    NetRagdoll* friendly = HostFighter(5.0f, -1);
    NetPowerItem* item = HostItem();
    // The blast is started by hand, without a power-up, so that its centre can be placed exactly.
    item->blastTimer = 1.0f;
    // 24.9 from one enemy, 25 from the other.
    item->blastCentre = near->GetPosition() - b2Vec2(24.9f, 0.0f);
    // Exactly 25 away is already out of reach, while 24.9 is within it.
    far->bone->Hip()->SetTransform(item->blastCentre - b2Vec2(25.0f, 0.0f), 0.0f);
    // Right at the centre, so distance cannot be what spares this fighter; the shared group has
    // to.
    friendly->bone->Hip()->SetTransform(item->blastCentre, 0.0f);
    int const hitsBefore = owner.hits;
    // The blast is applied again and again while it lasts. The pushed list remembers who was
    // thrown, so five calls give one hit.
    for (int i = 0; i < 5; ++i)
        item->PushAwayEnemies();
    ASSERT_EQ(item->pushed.size(), 1u);
    EXPECT_EQ(item->pushed[0], near->bone);
    EXPECT_EQ(owner.hits - hitsBefore, 1);
    EXPECT_FLOAT_EQ(near->bone->PainTimer(), 40.0f);
    EXPECT_FLOAT_EQ(near->bone->Health(), 900.0f);
    // The centre lies to the left of the near enemy, so a push away from it goes to the right.
    EXPECT_GT(near->bone->Neck()->GetLinearVelocity().x, 0.0f);
    EXPECT_EQ(far->bone->PainTimer(), 0.0f);
    EXPECT_EQ(friendly->bone->PainTimer(), 0.0f);
}

}  // namespace
