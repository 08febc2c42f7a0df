// The power potion's four abilities and what each costs: the boost with its blast and its
// end, super speed, defend and the teleport; the gauge's fill for every kind of mana.

#include "app/GameNotification.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "fighters/body/RDPlugin.h"
#include "fighters/skills/RDSkillKi.h"
#include "modes/shared/PowerPotion.h"
#include "tests/modes/hud_scene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Listens in place of a screen and keeps the length carried by each slow-motion request, so a test
// can count the requests as well as read them.
class SlowMotionScreen : public NotificationDelegate {
public:
    void NotificationCallback(int id, void* data) override
    {
        // The data pointer is read as a float only after the id matches, because its type depends
        // on the notification. The value is copied at once, so the list does not depend on the
        // sender's memory.
        if (id == NOTIFICATION_SLOW_MOTION)
            lengths.push_back(*static_cast<float*>(data));
    }
    std::vector<float> lengths;
};

// Gives each test one settled fighter with a potion on it. Tests press buttons through the
// handler, advance time with Step and read the potion's timers directly.
class Potion : public hud_test::HudScene {
protected:
    Potion()
    {
        player = AddFighter(0.0f, -1);
        Run(30);
        // Sets the maximum to 1000, and the next line empties the gauge, so every test pays from
        // an amount it has chosen itself.
        player->bone->ResetMana(1000.0f);
        player->bone->SetMana(0.0f);
        potion = new PowerPotion(player, true, true, true, true);
    }
    // Tests that delete the potion early set the pointer to null, which makes this second delete
    // do nothing.
    ~Potion() override { delete potion; }

    // Goes straight to the handler and ignores the button's enabled flag, so the handler's own
    // mana check is put to the test too.
    void Press(GameButton* button) { potion->ButtonEventHandler(button, 1); }
    // One updated frame of the owning mode.
    void Step()
    {
        // The blast decays after the update that pushes enemies, so its first frame works at the
        // full value of 1.
        potion->PowerPotionUpdate(GAME_CONTEXT->input);
        if (potion->blastValue > 0.0f)
            potion->DecayBlast();
        potion->TeleportUpdate(GAME_CONTEXT->input);
    }

    Ragdoll* player = nullptr;
    PowerPotion* potion = nullptr;
};

TEST_F(Potion, TheFighterGetsAKiSkill)
{
    auto* ki = dynamic_cast<RDSkillKi*>(player->skill.get());
    ASSERT_NE(ki, nullptr);
    EXPECT_FLOAT_EQ(ki->damage, 100.0f);
    EXPECT_EQ(ki->delegate, player);
    delete potion;
    potion = nullptr;
    EXPECT_EQ(player->skill, nullptr) << "the potion takes its skill along";
}

TEST_F(Potion, ButtonsNeedTheirMana)
{
    // A pointer to member names the button without needing a potion, and one loop can then walk
    // all four abilities.
    struct Case {
        std::unique_ptr<GameButton> PowerPotion::*button;
        float cost;
    };
    const Case cases[] = {{&PowerPotion::powerBoostButton, 200.0f},
                          {&PowerPotion::superSpeedButton, 300.0f},
                          {&PowerPotion::defendButton, 30.0f},
                          {&PowerPotion::teleportButton, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        player->bone->SetMana(c.cost - 1.0f);
        // The enabled flag follows the mana only when the potion is updated, so a frame has to run
        // after each change. For the boost, 199 leaves the button off and 200 turns it on.
        Frame([this] { Step(); });
        EXPECT_FALSE((potion->*c.button)->enabled);
        Press((potion->*c.button).get());
        EXPECT_FLOAT_EQ(player->bone->Mana(), c.cost - 1.0f) << "too little mana buys nothing";
        player->bone->SetMana(c.cost);
        Frame([this] { Step(); });
        EXPECT_TRUE((potion->*c.button)->enabled);
    }
    // No button was pressed with enough mana, so nothing may be armed or running at the end of the
    // loop.
    EXPECT_FALSE(potion->isTeleportArmed);
    EXPECT_FLOAT_EQ(potion->powerBoostTimer, 0.0f);
}

TEST_F(Potion, PowerBoostThrowsEnemiesAndEnds)
{
    Ragdoll* near = AddFighter(24.9f, -2);
    Ragdoll* farther = AddFighter(-25.0f, -3);
    Ragdoll* friendly = AddFighter(6.0f, -1);
    // The blast measures from the boosted fighter's hip to each enemy's hip.
    near->bone->SetPosition(player->GetPosition() + b2Vec2(24.9f, 0.0f));
    // Exactly 25 away and on the other side: the reach stops short of 25, so this enemy is the one
    // that must be missed.
    farther->bone->SetPosition(player->GetPosition() + b2Vec2(-25.0f, 0.0f));
    BoneTuning tuning = player->bone->Tuning();
    // The boost swaps the rate for its inverse, 1 / 0.5 = 2. A rate of 1 would be its own inverse
    // and could not show whether the swap or the restoring took place.
    tuning.painDecay = 0.5f;
    player->bone->SetTuning(tuning);
    player->bone->SetMana(200.0f);
    Press(potion->powerBoostButton.get());

    EXPECT_FLOAT_EQ(player->bone->Mana(), 0.0f);
    EXPECT_FLOAT_EQ(potion->powerBoostTimer, 360.0f);
    EXPECT_NE(player->GetPlugin(PLUGIN_STRONG_ATTACK), nullptr);
    EXPECT_TRUE(player->IsBending()) << "the ki aura";
    EXPECT_FLOAT_EQ(player->bone->Tuning().painDecay, 2.0f);
    EXPECT_FLOAT_EQ(potion->blastValue, 1.0f);

    // Copied before the step, so the check measures the speed the blast adds and not what the
    // fighter already had.
    const b2Vec2 nearBefore = near->bone->Neck()->GetLinearVelocity();
    Step();
    EXPECT_GT(near->bone->Neck()->GetLinearVelocity().x - nearBefore.x, 10.0f) << "24.9 away is thrown";
    EXPECT_GE(near->bone->PainTimer(), 40.0f);
    EXPECT_EQ(potion->pushedList.size(), 1u) << "25 away and the fighter's own side are not";
    EXPECT_LT(farther->bone->PainTimer(), 40.0f);
    EXPECT_LT(friendly->bone->PainTimer(), 40.0f);
    // The blast is still going and the enemy still within reach, so it is the list of those
    // already pushed that keeps it from being thrown twice.
    Step();
    EXPECT_EQ(potion->pushedList.size(), 1u) << "once per blast";

    // The boost runs out between strikes and gives the recovery rate back as it was.
    for (int i = 0; i < 400 && player->GetPlugin(PLUGIN_STRONG_ATTACK) != nullptr; ++i)
        Frame([this] { Step(); });
    // The loop above allows 400 frames for a boost of 360, since its end may wait for a strike to
    // finish; the bound keeps a boost that never ends from hanging the test.
    EXPECT_FALSE(player->IsBending());
    EXPECT_EQ(player->GetPlugin(PLUGIN_STRONG_ATTACK), nullptr);
    EXPECT_FLOAT_EQ(player->bone->Tuning().painDecay, 0.5f) << "the saved rate itself, not its inverse";
    EXPECT_FLOAT_EQ(potion->blastValue, 0.0f);
}

TEST_F(Potion, TheEndOfThePotionRestoresOnlyABoostInForce)
{
    BoneTuning tuning = player->bone->Tuning();
    // Had the destructor inverted the rate without a boost, 3 would have become a third.
    tuning.painDecay = 3.0f;
    player->bone->SetTuning(tuning);
    delete potion;
    potion = nullptr;
    EXPECT_FLOAT_EQ(player->bone->Tuning().painDecay, 3.0f) << "no boost ran: the body's own rate stays";

    potion = new PowerPotion(player, true, true, true, true);
    tuning.painDecay = 0.5f;
    player->bone->SetTuning(tuning);
    // Called directly, since the fixture leaves the mana at 0 and the button would refuse.
    potion->DoPowerBoost();
    ASSERT_FLOAT_EQ(player->bone->Tuning().painDecay, 2.0f);
    delete potion;
    potion = nullptr;
    EXPECT_FLOAT_EQ(player->bone->Tuning().painDecay, 0.5f);
    EXPECT_EQ(player->GetPlugin(PLUGIN_STRONG_ATTACK), nullptr);
}

TEST_F(Potion, SuperSpeedAsksForSlowMotionInItsOwnWorldOnly)
{
    SlowMotionScreen screen;
    context->notification->AddObserver(&screen, NOTIFICATION_SLOW_MOTION);
    // Enough for two purchases: 650 - 300 = 350, which still covers another 300. The second press
    // is therefore refused because the first is running, not for want of mana.
    player->bone->SetMana(650.0f);
    Press(potion->superSpeedButton.get());
    EXPECT_FLOAT_EQ(player->bone->Mana(), 350.0f);
    ASSERT_EQ(screen.lengths.size(), 1u);
    EXPECT_FLOAT_EQ(screen.lengths[0], 360.0f);
    Press(potion->superSpeedButton.get());
    EXPECT_EQ(screen.lengths.size(), 1u) << "not again while it runs";
    Frames(361, [this] { Step(); });
    EXPECT_FLOAT_EQ(potion->superSpeedTimer, 0.0f);

    PhysicWorld other;
    // By now the timer is at zero and 350 mana is left, so the changed world is the one remaining
    // reason to refuse.
    potion->homeWorld = &other;
    Press(potion->superSpeedButton.get());
    EXPECT_EQ(screen.lengths.size(), 1u) << "refused outside the world it was made in";
    EXPECT_FLOAT_EQ(player->bone->Mana(), 350.0f);
    // The observer lives on this test's stack and has to be taken off the list before it goes out
    // of scope.
    context->notification->RemoveAllObservers(&screen);
}

TEST_F(Potion, DefendRaisesTheGuardForAWhile)
{
    player->bone->SetMana(30.0f);
    Press(potion->defendButton.get());
    EXPECT_TRUE(player->bone->Defending());
    EXPECT_FLOAT_EQ(player->bone->Mana(), 0.0f);
    EXPECT_FLOAT_EQ(potion->defendTimer, 120.0f);
    // After 119 of the 120 frame units the guard must still be up; the two frames below carry it
    // past the end.
    Frames(119, [this] { Step(); });
    EXPECT_TRUE(player->bone->Defending());
    Frames(2, [this] { Step(); });
    EXPECT_FALSE(player->bone->Defending());

    // The mana is refilled first, so that only the pain can be the reason for the refusal.
    player->bone->SetMana(30.0f);
    RDBoneTestAccess::Attack(player->bone).painTimer = 31.0f;
    Press(potion->defendButton.get());
    EXPECT_FALSE(player->bone->Defending()) << "no guard while hurt";
    EXPECT_FLOAT_EQ(player->bone->Mana(), 30.0f);
}

TEST_F(Potion, TeleportIsPaidWhenCarriedOut)
{
    player->bone->SetMana(100.0f);
    Press(potion->teleportButton.get());
    Press(potion->teleportButton.get());
    EXPECT_FALSE(potion->isTeleportArmed) << "a second press disarms";
    EXPECT_FLOAT_EQ(player->bone->Mana(), 100.0f);

    Press(potion->teleportButton.get());
    ASSERT_TRUE(potion->isTeleportArmed);
    const b2Vec2 start = player->GetPosition();
    // Only 3 away, so the hop is stretched along the same direction: the target becomes start + 20
    // and not start + 3.
    const b2Vec2 tap = start + b2Vec2(3.0f, 0.0f);
    SetFinger(0, 1, tap, tap);
    potion->TeleportUpdate(GAME_CONTEXT->input);
    EXPECT_EQ(context->input->fingers[0].state, 0) << "the tap is the teleport's";
    EXPECT_NEAR(potion->teleportTarget.x, start.x + 20.0f, 0.01f) << "every hop is at least 20 long";
    EXPECT_NEAR(potion->teleportTarget.y, start.y, 0.01f);
    // Without this the same tap would be read again by the following updates.
    context->input->ResetInput();
    // The tap's own frame counts as the first of the 5 frame units.
    for (int i = 0; i < 3; ++i)
        potion->TeleportUpdate(GAME_CONTEXT->input);
    // The tap and the three updates above make four units, so the next call is the fifth and
    // carries the hop out, taking 30 from the 100.
    EXPECT_FLOAT_EQ(player->bone->Mana(), 100.0f) << "nothing paid during the 5 frame units";
    potion->TeleportUpdate(GAME_CONTEXT->input);
    EXPECT_FLOAT_EQ(player->bone->Mana(), 70.0f);
    EXPECT_FALSE(potion->isTeleportArmed);
    EXPECT_NEAR(player->GetPosition().x, start.x + 20.0f, 0.01f);
    EXPECT_EQ(potion->teleportEffects.size(), 2u) << "a streak at each end";
}

TEST_F(Potion, AHitCancelsACountingTeleport)
{
    player->bone->SetMana(100.0f);
    Press(potion->teleportButton.get());
    // A tap 30 away starts the count; the hit then has to arrive before the five units are over.
    const b2Vec2 tap = player->GetPosition() + b2Vec2(-30.0f, 0.0f);
    SetFinger(0, 1, tap, tap);
    potion->TeleportUpdate(GAME_CONTEXT->input);
    context->input->ResetInput();
    // Every part gets the same speed, so the damping can be read from the hip alone: 10 x 0.3 = 3.
    for (b2Body* part : player->bone->Bodies())
        part->SetLinearVelocity(b2Vec2(10.0f, 0.0f));
    RDBoneTestAccess::Attack(player->bone).painTimer = 20.0f;
    potion->TeleportUpdate(GAME_CONTEXT->input);
    EXPECT_FALSE(potion->isTeleportArmed);
    EXPECT_FLOAT_EQ(player->bone->Mana(), 100.0f);
    EXPECT_NEAR(player->bone->Hip()->GetLinearVelocity().x, 3.0f, 0.01f) << "the hop is damped to 0.3";
}

TEST_F(Potion, GaugeFillFollowsTheMana)
{
    struct Case {
        float mana;
        float maximum;
        float fraction;
    };
    // Mana above the maximum is held at a full gauge, and a maximum of 0 or negative mana gives an
    // empty one, so no division by zero or negative height reaches the drawing.
    const Case cases[] = {{500.0f, 1000.0f, 0.5f}, {1000.0f, 1000.0f, 1.0f}, {1500.0f, 1000.0f, 1.0f},
                          {10.0f, 0.0f, 0.0f},      {-4.0f, 1000.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mana);
        player->bone->ResetMana(c.maximum);
        player->bone->SetMana(c.mana);
        const auto fills =
            Only(DrawnBy([this](GameGraphic* g) { potion->Draw(g); }), "game_images/rdworld/power_potion_rate");
        // An empty gauge draws no sprite at all, not one of zero height.
        ASSERT_EQ(fills.size(), c.fraction > 0.0f ? 1u : 0u);
        if (c.fraction > 0.0f) {
            const float height = potion->potionRateSprite->size.y;
            EXPECT_NEAR(fills[0].extent.y, c.fraction * height, 0.01f);
            // Compares lower edges. At half mana the fill is half as tall and its centre sits a
            // quarter of the height below the sprite's centre, so both bottoms agree.
            EXPECT_NEAR(fills[0].centre.y - fills[0].extent.y / 2.0f, potion->potionRateSprite->position.y - height / 2.0f,
                        0.01f)
                << "filled from the bottom";
        }
    }
}

TEST_F(Potion, ATeleportOnlyPotionDrawsNothing)
{
    delete potion;
    // The old potion is deleted first because its destructor removes the fighter's skill; in the
    // other order it could take away what the new one had just set up.
    potion = new PowerPotion(player, false, false, false, true);
    // Even with a blast value above zero, a potion without the other three abilities has to stay
    // invisible.
    potion->blastValue = 0.5f;
    EXPECT_TRUE(DrawnBy([this](GameGraphic* g) { potion->Draw(g); }).empty());
}

}  // namespace
