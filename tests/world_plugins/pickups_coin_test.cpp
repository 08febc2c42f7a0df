/*
 * Plays out coin drops in simulated frames: fighters are added and killed, and the coins they
 * leave are moved, collected or left to fade. The fixture gives the plug-in a delegate that
 * records payments, so the tests can set the coins still in `coins->coins` against the values in
 * `bag`. A collected coin loses its body at once but stays in the list while it swells, so a null
 * `body` is a normal state here. A kill shows its effect only after a frame has run, so the coins
 * are read after Frame, not straight after Kill.
 */
#include "tests/world_plugins/pickup_scene.h"
#include "world_plugins/pickups/RDCoin.h"
#include "world_plugins/pickups/RDWPCoin.h"

namespace {

using plugin_test::PickupScene;

// Keeps one entry per payment instead of a total, so a coin paid twice would show up as an extra
// entry.
class CoinBag : public RDWPCoinDelegate {
public:
    void TakeCoin(int value) override { taken.push_back(value); }
    std::vector<int> taken;
};

class Coins : public PickupScene {
protected:
    Coins()
    {
        coins = world->AddPlugin(std::make_unique<RDWPCoin>(physics, &bag, 100));
    }
    // Holds every coin still lying at `fighter`'s hip for one frame.
    void HoldCoinsAt(Ragdoll* fighter)
    {
        for (std::unique_ptr<RDCoin> const& coin : coins->coins) {
            if (coin->body != nullptr)
                coin->body->SetTransform(fighter->bone->Hip()->GetPosition(), 0.0f);
        }
        Frame();
    }

    CoinBag bag;
    // Borrowed from the world, which owns the plug-in; it has to be set anew whenever the plug-in
    // is replaced.
    RDWPCoin* coins = nullptr;
};

TEST_F(Coins, AFallenBotDropsCoinsThePlayerCollectsOnceEachAfterSixtyFrames)
{
    Ragdoll* player = AddSide(-10.0f, 1, 0);
    Ragdoll* bot = AddSide(10.0f, 2, 3);
    Frames(5);
    Kill(bot);
    Frame();
    // The size of a drop is random, so the later checks are made against this count.
    const size_t n = coins->coins.size();
    ASSERT_GE(n, 1u);
    ASSERT_LE(n, 5u);
    EXPECT_EQ(Played("gold"), 1) << "one sound for the whole drop";

    // Touched too early: the coins stay.
    for (int i = 0; i < 50; ++i)
        HoldCoinsAt(player);
    EXPECT_TRUE(bag.taken.empty());
    // The drop frame, the 50 holds and these 10 make 61 frames, so the next hold comes after the
    // sixty-frame wait.
    Frames(10);
    HoldCoinsAt(player);
    EXPECT_EQ(bag.taken, std::vector<int>(n, 1));
    EXPECT_EQ(Played("gold"), 1 + static_cast<int>(n));
    for (std::unique_ptr<RDCoin> const& coin : coins->coins)
        EXPECT_EQ(coin->body, nullptr);
    // Collected coins swell for 20 frames and go; nobody is paid twice.
    for (int i = 0; i < 25; ++i)
        HoldCoinsAt(player);
    EXPECT_TRUE(coins->coins.empty());
    EXPECT_EQ(bag.taken.size(), n);
}

TEST_F(Coins, BotsWalkThroughCoinsAndCoinsFadeAfterLying)
{
    Ragdoll* bot = AddSide(0.0f, 2, 3);
    Ragdoll* dying = AddSide(10.0f, 2, 3);
    Kill(dying);
    Frame();
    ASSERT_FALSE(coins->coins.empty());
    Frames(99);
    for (std::unique_ptr<RDCoin> const& coin : coins->coins)
        EXPECT_NEAR(coin->body->GetPosition().y, RDCoin::kSize * 0.5f, 0.1f) << "fallen and lying on the ground";
    int frames = 100;
    // The limit makes coins that never fade fail the test instead of hanging it.
    while (!coins->coins.empty() && frames < 1000) {
        HoldCoinsAt(bot);
        ++frames;
    }
    EXPECT_TRUE(bag.taken.empty());
    // 300 frames lying, then 100 fading.
    EXPECT_NEAR(frames, 400, 2);
}

TEST_F(Coins, EnemiesFromBeforeThePlugInLeaveWithoutCoinsWhoeverLeavesFirst)
{
    // A world that already holds a bot when the plug-in arrives.
    world->RemovePlugin(coins);
    Ragdoll* old = AddSide(0.0f, 2, 3);
    coins = world->AddPlugin(std::make_unique<RDWPCoin>(physics, &bag, 100));
    Ragdoll* fresh = AddSide(5.0f, 2, 3);
    Kill(fresh);
    Frame();
    EXPECT_FALSE(coins->coins.empty()) << "the newcomer was not there before";
    const size_t dropped = coins->coins.size();
    Kill(old);
    Frame();
    EXPECT_EQ(coins->coins.size(), dropped) << "the old bot drops nothing";
    Kill(AddSide(-5.0f, 2, 3));
    Frame();
    EXPECT_GT(coins->coins.size(), dropped);
}

TEST_F(Coins, EveryDropHoldsOneToFiveCoinsFannedOutSymmetricallyUpwards)
{
    int counts[6] = {};
    for (int drop = 0; drop < 300; ++drop) {
        coins->SpawCoin(b2Vec2(0.0f, 20.0f));
        const size_t n = coins->coins.size();
        ASSERT_GE(n, 1u);
        ASSERT_LE(n, 5u);
        ++counts[n];
        float sum = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            const b2Vec2 v = coins->coins[i]->body->GetLinearVelocity();
            EXPECT_GE(v.y, 20.0f);
            EXPECT_LE(v.y, 40.0f);
            // The fan is 2 apart and centred on zero: three coins start at -2, 0 and 2, each off
            // by at most 0.4.
            EXPECT_NEAR(v.x, -static_cast<float>(n - 1) + 2.0f * static_cast<float>(i), 0.4f + 1e-4f);
            sum += v.x;
        }
        EXPECT_LE(std::abs(sum), 0.4f * static_cast<float>(n) + 1e-3f);
        coins->coins.clear();
    }
    // 60, 30, 8, 1 and 1 in 100.
    EXPECT_GT(counts[1], 150);
    // Of 300 drops about 180 hold one coin, 90 two and 6 four or five, so these limits leave wide
    // room for chance.
    EXPECT_GT(counts[2], 60);
    EXPECT_LT(counts[4] + counts[5], 20);
}

}  // namespace
