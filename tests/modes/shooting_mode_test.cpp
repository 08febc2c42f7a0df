// The shooting mode on the main screen: the enemy deck, the field's growing limit, the kills
// and the record, the support rifle's charge, and a seeded run until the player falls.

#include "tests/modes/arcade_scene.h"

#include "app/ui/BlinkEffect.h"
#include "app/ui/GameButton.h"
#include "fighters/held/RDItem.h"
#include "fighters/held/RDItemTypeEnum.h"
#include "modes/shared/LostView.h"
#include "modes/shooting/ShootingGame.h"
#include "tests/support/RDBoneTestAccess.h"

#include <algorithm>
#include <cstdlib>

namespace {

class ShootingMode : public arcade_test::ArcadeScene {
protected:
    // The saved best and the speed mode are written by the callback handed to StartMode, as
    // settings for the run about to start. The returned mode belongs to the screen and must not be
    // used after the screen is reset.
    ShootingGame* StartShooting(int best = 10, bool hardcore = false)
    {
        return StartMode<ShootingGame>(PROCESS_SHOOTING, [&](Setting& s) {
            s.gunModeScore = best;
            s.selectedSpeedMode = hardcore ? 1 : 0;
        });
    }
    // A newly spawned enemy, riding in on its ship.
    Ragdoll* Spawn(ShootingGame* mode)
    {
        // Spawning directly bypasses the spawn check and its limit on living enemies. The newcomer
        // is the last ragdoll in the world's list.
        mode->SpawEnemyRagdoll();
        return screen->GetWorld()->Ragdolls().back();
    }
    // An empty hand reads as ITEM_NONE, so tests can compare hands without checking for null.
    RDItemTypeEnum Held(BodyTypeEnum hand)
    {
        RDItem* item = Player()->GetUsingItem(hand);
        return item != nullptr ? static_cast<RDItemTypeEnum>(item->itemType) : ITEM_NONE;
    }
};

TEST(ShootingDeck, EveryDeckHoldsEachKindInItsShareSpreadOverTheDeck)
{
    // Fixed seeds keep the shuffles repeatable, so the tolerances below cannot fail by chance from
    // one run to the next.
    for (unsigned seed : {1u, 7u, 99u}) {
        std::srand(seed);
        const std::vector<int32_t> deck = ShootingGame::FillDeck();
        ASSERT_EQ(deck.size(), 220u);
        int counts[4] = {};
        int firstHalf[4] = {};
        for (size_t i = 0; i < deck.size(); ++i) {
            ASSERT_GE(deck[i], 0);
            ASSERT_LE(deck[i], 3);
            ++counts[deck[i]];
            firstHalf[deck[i]] += i < 110 ? 1 : 0;
        }
        EXPECT_EQ(counts[0], 120);
        EXPECT_EQ(counts[1], 60);
        EXPECT_EQ(counts[2], 30);
        EXPECT_EQ(counts[3], 10);
        // Spread, not bunched: each half of the deck holds about half of every kind.
        EXPECT_NEAR(firstHalf[1], 30, 6);
        // The two rarest kinds are counted together: 30 + 10 = 40 cards, so about 20 belong in the
        // first half. Ten cards alone would be too few for a tight tolerance.
        EXPECT_NEAR(firstHalf[2] + firstHalf[3], 20, 5);
    }
}

TEST_F(ShootingMode, StartsWithTwoEndlessGunsOnePointOfHealthAndTheSniperGem)
{
    ShootingGame* mode = StartShooting();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(Held(BODY_LEFT_HAND_BLOCK), ITEM_MODERN_GUN);
    EXPECT_EQ(Held(BODY_RIGHT_HAND_BLOCK), ITEM_MODERN_GUN);
    // The endless supply is a very large count of uses, not a special flag.
    EXPECT_EQ(Player()->GetUsingItem(BODY_LEFT_HAND_BLOCK)->usesLeft, 1000000000);
    EXPECT_FLOAT_EQ(Player()->bone->MaxHealth(), 1.0f);
    EXPECT_FLOAT_EQ(Player()->bone->MaxEnergy(), 100.0f);
    ASSERT_EQ(mode->GetGems().size(), 1u);
    EXPECT_EQ(mode->GetGems()[0].type, GEM_SNIPER);
    EXPECT_FALSE(mode->IsAllowWeapon());
    EXPECT_FLOAT_EQ(mode->GetViewZoom(), 0.8f);
    EXPECT_EQ(Messages().back(), "Shoot 'Em Up");
}

TEST_F(ShootingMode, TheFirstEnemyComesAfter180FrameUnitsAndOneAtATimeAtFirst)
{
    ShootingGame* mode = StartShooting();
    // The checks at 178 and 181 frames bracket the 180 frame units, leaving a little room for the
    // frame on which the timer fires.
    Frames(178);
    EXPECT_TRUE(Enemies().empty());
    Frames(3);
    EXPECT_EQ(Enemies().size(), 1u);
    // While the first one stands, later checks find the calm field full.
    mode->fastPhase = false;
    Frames(300);
    EXPECT_EQ(Enemies().size(), 1u);
}

TEST_F(ShootingMode, TheFieldLimitGrowsWithTheSpawnsUpToItsCap)
{
    struct Case {
        bool hardcore;
        int spawns;
        int maxAlive;
    };
    // The limit rises at 5, 15, 30 and 50 spawns. A normal run climbs from 1 to 5; a hardcore run
    // starts at 3 and is already at its cap of 6 after 30. The pair 4 and 5 pins the exact step.
    const Case cases[] = {
        {false, 4, 1}, {false, 5, 2}, {false, 15, 3}, {false, 30, 4}, {false, 50, 5}, {false, 80, 5},
        {true, 0, 3},  {true, 5, 4},  {true, 15, 5},  {true, 30, 6},  {true, 50, 6},
    };
    for (Case const& c : cases) {
        ShootingGame* mode = StartShooting(10, c.hardcore);
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->fastPhase, c.hardcore);
        // These calls ignore the limit, so the count of spawns can pass it while the enemies are
        // all still standing.
        for (int i = 0; i < c.spawns; ++i)
            mode->SpawEnemyRagdoll();
        EXPECT_EQ(mode->maxAlive, c.maxAlive) << (c.hardcore ? "hardcore " : "normal ") << c.spawns;
        // Tears the whole screen down, and the mode with it, so that the next row starts from a
        // fresh one.
        screen.reset();
    }
}

TEST_F(ShootingMode, ASpawnCheckFillsOnlyTheFreePlaces)
{
    ShootingGame* mode = StartShooting();
    // The practice bots left from the start have vanished, and the first check is still ahead.
    Frames(120);
    ASSERT_EQ(std::count_if(screen->GetWorld()->Ragdolls().begin(), screen->GetWorld()->Ragdolls().end(),
                            [](Ragdoll* f) { return f->type == 2; }),
              0);
    // A draw that asks for a group of three.
    unsigned seed = 1;
    // Looks for a seed whose first draw modulo 100 is 98 or 99, instead of fixing one, because
    // rand gives different sequences on different platforms.
    for (;; ++seed) {
        std::srand(seed);
        if (std::rand() % 100 >= 98)
            break;
    }
    mode->maxAlive = 2;
    mode->fastPhase = false;
    // The search has used up the draw, so the same seed is set again to let the spawn check meet
    // it first. The group of three is then cut to the two free places.
    std::srand(seed);
    mode->SpawnCheck();
    EXPECT_EQ(Enemies().size(), 2u);
    // Full: the check spawns nothing and only re-arms.
    mode->SpawnCheck();
    EXPECT_EQ(Enemies().size(), 2u);
    EXPECT_NE(mode->spawnTimer, 0);
}

TEST_F(ShootingMode, KillsCountAndPassingASavedBestCelebratesOnce)
{
    ShootingGame* mode = StartShooting(12);
    Ragdoll* enemy = Spawn(mode);
    // The same enemy is killed over and over, as each reported kill counts by itself. Twelve kills
    // only equal the saved best of 12; the thirteenth passes it.
    for (int i = 0; i < 12; ++i)
        Kill(mode, enemy);
    EXPECT_EQ(mode->killCount, 12);
    EXPECT_EQ(mode->highScoreBlink->pulseAction, 0);
    Kill(mode, enemy);
    EXPECT_NE(mode->highScoreBlink->pulseAction, 0);
    EXPECT_EQ(CountMessages("New Record"), 1);
    Kill(mode, enemy);
    EXPECT_EQ(CountMessages("New Record"), 1);
    // A blow that leaves health, or the player's own fall, is no kill.
    enemy->bone->SetHealth(5.0f);
    // The blow is reported with 5 health still left, so the remaining health decides and not the
    // damage of 10.
    mode->RagdollBeAttacked(enemy, nullptr, 10.0f, enemy->GetPosition(), HIT_NORMAL, nullptr);
    Kill(mode, Player());
    // Twelve kills, the one that broke the record and one more make 14; the last two events added
    // nothing.
    EXPECT_EQ(mode->killCount, 14);
}

TEST_F(ShootingMode, ALowSavedBestIsNoRecordToCelebrate)
{
    ShootingGame* mode = StartShooting(9);
    Ragdoll* enemy = Spawn(mode);
    // Twenty kills are well past the saved 9, so the silence comes from the low best and not from
    // too few kills.
    for (int i = 0; i < 20; ++i)
        Kill(mode, enemy);
    EXPECT_EQ(mode->highScoreBlink->pulseAction, 0);
}

TEST_F(ShootingMode, TheSniperShotRechargesWithFiveKillsAfterItsCooldown)
{
    ShootingGame* mode = StartShooting();
    mode->UseGem(GEM_SNIPER);
    EXPECT_TRUE(CONFIG->shootingGem);
    EXPECT_TRUE(mode->hasSupport);
    EXPECT_EQ(Held(BODY_LEFT_HAND_BLOCK), ITEM_SNIPER);
    // The rifle takes the place of both guns: it sits in the left hand and the right one is
    // emptied.
    EXPECT_EQ(Held(BODY_RIGHT_HAND_BLOCK), ITEM_NONE);
    EXPECT_EQ(Player()->GetUsingItem(BODY_LEFT_HAND_BLOCK)->usesLeft, 1);

    // Back to the guns and to the rifle again without firing: the charge stays full.
    mode->ButtonClickEventHandler(mode->supportButton.get());
    EXPECT_EQ(Held(BODY_LEFT_HAND_BLOCK), ITEM_MODERN_GUN);
    mode->ButtonClickEventHandler(mode->supportButton.get());
    EXPECT_EQ(Held(BODY_LEFT_HAND_BLOCK), ITEM_SNIPER);
    Frame();
    EXPECT_FLOAT_EQ(mode->supportCharge, 1.0f);

    // The shot is fired: the rifle leaves the hand and the guns come back, uncharged.
    Player()->TakeItem(nullptr, BODY_LEFT_HAND_BLOCK);
    // The mode notices the empty hand on its next update; that is when it gives the guns back and
    // drops the charge to 0.
    Frame();
    EXPECT_FALSE(mode->isSniperActive);
    EXPECT_EQ(Held(BODY_LEFT_HAND_BLOCK), ITEM_MODERN_GUN);
    EXPECT_EQ(Held(BODY_RIGHT_HAND_BLOCK), ITEM_MODERN_GUN);
    EXPECT_FLOAT_EQ(mode->supportCharge, 0.0f);
    // The button follows the charge one update later, so another frame is needed before its state
    // is checked.
    Frame();
    EXPECT_FALSE(mode->supportButton->enabled);

    Ragdoll* enemy = Spawn(mode);
    Kill(mode, enemy);
    EXPECT_FLOAT_EQ(mode->supportCharge, 0.0f) << "no charge during the cooldown";
    // Lets the cooldown run out, after which kills count towards the charge.
    Frames(60);
    // Each kill adds a fifth: four give 0.8, which leaves the button disabled, and the fifth fills
    // it. The kill made during the cooldown is not among them.
    for (int i = 0; i < 4; ++i)
        Kill(mode, enemy);
    Frame();
    EXPECT_NEAR(mode->supportCharge, 0.8f, 1e-4f);
    EXPECT_FALSE(mode->supportButton->enabled);
    EXPECT_EQ(mode->supportBlink->pulseAction, 0);
    Kill(mode, enemy);
    Frame();
    EXPECT_TRUE(mode->supportButton->enabled);
    EXPECT_NE(mode->supportBlink->pulseAction, 0) << "a recharged button blinks";

    // No swap in the middle of a strike.
    RDBoneTestAccess::Attack(Player()->bone).striker = Player()->bone->RightHand();
    // The button is enabled and charged here, so the striker set on the player's bone is the only
    // reason for the click to be ignored.
    mode->ButtonClickEventHandler(mode->supportButton.get());
    RDBoneTestAccess::Attack(Player()->bone).striker = nullptr;
    EXPECT_FALSE(mode->isSniperActive);
}

TEST_F(ShootingMode, BuyingTheRifleAgainRebuildsTheButtonFullyCharged)
{
    ShootingGame* mode = StartShooting();
    mode->UseGem(GEM_SNIPER);
    // A partial charge makes the refill visible; at 1 the second purchase would look the same
    // whether it refilled or not.
    mode->supportCharge = 0.4f;
    mode->UseGem(GEM_SNIPER);
    EXPECT_FLOAT_EQ(mode->supportCharge, 1.0f);
    EXPECT_EQ(Held(BODY_LEFT_HAND_BLOCK), ITEM_SNIPER);
    // The next run starts with the button, charged, and offers no gem.
    screen->SwitchGame(PROCESS_SHOOTING);
    Frame();
    // The switch replaces the running mode, so the new one is fetched from the screen and the old
    // pointer is left alone.
    auto* next = dynamic_cast<ShootingGame*>(screen->GetProcess());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->hasSupport);
    EXPECT_TRUE(next->GetGems().empty());
    // Owning the rifle only brings the button: the run still opens with the guns in hand.
    EXPECT_EQ(Held(BODY_LEFT_HAND_BLOCK), ITEM_MODERN_GUN);
}

TEST_F(ShootingMode, AReviveSpendsAnOfferLifeAndARevengeOnlyTheModesOwn)
{
    ShootingGame* mode = StartShooting();
    mode->DoRevenge();
    EXPECT_EQ(mode->GetLifeCount(), 2);
    // The mode and its revive offer keep separate life counts. A revenge lowers the first to 2 and
    // leaves the offer's at 3.
    EXPECT_EQ(mode->lostView->lifeCount, 3);
    EXPECT_FLOAT_EQ(Player()->bone->Health(), 1.0f);
}

TEST_F(ShootingMode, GameOverKeepsTheLargerOfTheSavedBestAndTheKills)
{
    struct Case {
        int saved;
        int kills;
        int kept;
    };
    for (Case c : {Case{10, 5, 10}, Case{10, 15, 15}}) {
        ShootingGame* mode = StartShooting(c.saved);
        mode->killCount = c.kills;
        mode->GameOver();
        EXPECT_EQ(context->setting->gunModeScore, c.kept);
        // The result is checked in the saved file as well as in memory, because a best that was
        // only updated in memory would be lost on exit.
        EXPECT_EQ(SavedFile().gunModeScore, c.kept);
        EXPECT_EQ(Messages().back(), "GAME OVER");
        screen.reset();
    }
}

TEST_F(ShootingMode, ASeededRunEndsWithTheReviveOfferAndGameOver)
{
    // Seeded before the mode starts, so that draws made during its setup repeat too.
    std::srand(7);
    ShootingGame* mode = StartShooting(10);
    int frames = 0;
    // The frame limit turns a player who survives into a failed assertion below instead of an
    // endless loop.
    while (Player()->bone->Health() > 0.0f && frames < 6000) {
        Frame();
        ++frames;
    }
    ASSERT_LE(Player()->bone->Health(), 0.0f) << "the enemies got the player within " << frames << " frames";
    EXPECT_GT(mode->spawnCount + mode->killCount, 0);
    Frames(100);
    EXPECT_TRUE(mode->lostView->isShown);
    // The kill count of the run depends on the platform's random sequence, so it is replaced by
    // 11, just above the saved 10, to give a definite result.
    mode->killCount = 11;
    mode->GameOver();
    EXPECT_EQ(SavedFile().gunModeScore, 11);
    EXPECT_EQ(Messages().back(), "GAME OVER");
    Frames(30);
    LeaveForDemo();
}

}  // namespace
