/*
 * Checks how a fighter eats and drinks, and what the food plug-in drops. An item is laid at a
 * fighter's head, and `EatingFoodUpdate` takes it if that fighter is a player making a head strike
 * and nothing lies nearer. A taken item leaves the world's list for the eater's entry in
 * `food->eating`; the gain is credited at once, while chewing or draining runs on over the
 * following frames. The gain text moves on only when drawn and holds the item back until it is
 * over, so tests that wait for a meal to end use `DrawnFrame` instead of `Frame`.
 */
#include "fighters/body/AttackTypeEnum.h"
#include "items/thrown/RDItemSmallRock.h"
#include "scene/BattleScene.h"
#include "tests/world_plugins/pickup_scene.h"
#include "world_plugins/pickups/RDItemFood.h"
#include "world_plugins/pickups/RDItemPotion.h"
#include "world_plugins/pickups/RDWPFood.h"
#include "tests/support/RDBoneTestAccess.h"

#include <memory>

namespace {

using plugin_test::PickupScene;
using plugin_test::WordLog;

class Food : public PickupScene {
protected:
    Food()
    {
        // Made before the plug-in, which is given a pointer to it.
        scene = std::make_unique<BattleScene>(nullptr, physics, world);
        food = world->AddPlugin(std::make_unique<RDWPFood>(scene.get(), false, false));
        player = AddSide(0.0f, 1, 0);
    }
    ~Food() override
    {
        // The world (and the plug-in's meals) go before the scene that points at them.
        delete world;
        // Deleting a null pointer does nothing, so a later delete of `world` cannot free it a
        // second time.
        world = nullptr;
        scene.reset();
    }
    // A pickup lying right at the fighter's head, in the world.
    template <typename T, typename... Args>
    T* AtHead(Ragdoll* fighter, Args... args)
    {
        // The raw pointer is kept because ownership passes to the world two lines on, and the
        // tests go on reading the item.
        auto* item = new T(args..., physics, fighter->bone->Head()->GetPosition());
        item->SetGameSoundText(&words);
        world->AddItem(std::unique_ptr<RDItem>(item));
        return item;
    }
    // Stands in for a real attack: the head attack is set just for this one call and then taken
    // back, so later frames do not see another strike.
    void HeadStrike(Ragdoll* fighter)
    {
        RDBoneTestAccess::Attack(fighter->bone).attackType = ATTACK_HEAD;
        food->EatingFoodUpdate(fighter);
        RDBoneTestAccess::Attack(fighter->bone).attackType = ATTACK_NONE;
    }
    // One frame with the drawing, which steps the gain text.
    void DrawnFrame()
    {
        Frame();
        // Clearing between the frame and the drawing leaves only this frame's pictures in the
        // record.
        ClearDrawn();
        world->Draw(context->graphic);
    }
    bool Lying(RDItem* item) const { return std::find(world->Items().begin(), world->Items().end(), item) != world->Items().end(); }

    std::unique_ptr<BattleScene> scene;
    RDWPFood* food = nullptr;
    Ragdoll* player = nullptr;
    WordLog words;
};

TEST_F(Food, AHeadStrikeEatsFoodAndGainsUpToTheMaximum)
{
    struct Case {
        float health;
        int value;
        int gain;
        float after;
        const char* text;  // null: none shown
    };
    // Health is cut to a whole number before the gain is worked out. 950.7 counts as 950, so 50
    // are missing and a food worth 80 gives just 50; 500.5 counts as 500, so 60 more make 560. A
    // fighter at full health still eats but gains nothing and shows no text.
    const Case cases[] = {
        {950.7f, 80, 50, 1000.0f, "+50"},
        {1000.0f, 50, 0, 1000.0f, nullptr},
        {500.5f, 60, 60, 560.0f, "+60"},
    };
    for (const Case& c : cases) {
        player->bone->ResetHealth(1000.0f);
        player->bone->SetHealth(c.health);
        auto* meal = AtHead<RDItemFood>(player, 3, c.value, 3.7f);
        HeadStrike(player);
        EXPECT_EQ(meal->owner, player) << c.health;
        EXPECT_FALSE(Lying(meal));
        // Once eaten, the item's `usesLeft` no longer holds its food value but the health really
        // gained.
        EXPECT_EQ(meal->usesLeft, c.gain) << c.health;
        EXPECT_FLOAT_EQ(player->bone->Health(), c.after) << c.health;
        const std::vector<platform::DrawRecord> labels = Labels([&](GameGraphic* g) { food->Draw(g); });
        if (c.text == nullptr) {
            EXPECT_TRUE(labels.empty()) << c.health;
        } else {
            ASSERT_EQ(labels.size(), 1u) << c.health;
            EXPECT_EQ(labels[0].text, c.text);
            EXPECT_GT(labels[0].colour.g, 200);
            EXPECT_LT(labels[0].colour.r, 60);
        }
        for (int i = 0; i < 80; ++i)
            DrawnFrame();
        // Only the meal list empties. The eater's entry stays and takes the next meal, which is
        // why index 0 serves all three rounds.
        EXPECT_TRUE(food->eating[0]->items.empty()) << c.health;
    }
    EXPECT_EQ(Played("eating"), 3);
}

TEST_F(Food, APotionRestoresManaAndIsDrunkUpsideDown)
{
    player->bone->ResetMana(100.0f);
    player->bone->SetMana(10.5f);
    auto* potion = AtHead<RDItemPotion>(player, 60, 4.0f);
    // A potion lies tilted to a random side by 0.2 to 0.4 radians.
    EXPECT_GE(std::abs(potion->angle), 0.2f - 1e-4f);
    EXPECT_LE(std::abs(potion->angle), 0.4f + 1e-4f);
    HeadStrike(player);
    // As with health, the fraction is dropped first: 10.5 counts as 10, and 60 more make 70.
    EXPECT_FLOAT_EQ(player->bone->Mana(), 70.0f);
    EXPECT_EQ(Played("potiondrink"), 1);
    const std::vector<platform::DrawRecord> labels = Labels([&](GameGraphic* g) { food->Draw(g); });
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "+60");
    int frames = 0;
    while (!food->eating[0]->items.empty() && frames < 200) {
        DrawnFrame();
        ++frames;
        // Frame 40 is 25 frames into the drinking, late enough for the bottle to have turned by
        // nearly pi.
        if (frames == 40) {
            EXPECT_NEAR(std::abs(potion->angle), 3.1416f, 0.35f) << "turned over";
        }
    }
    // 15 frames before drinking, 40 to drain, 10 to fade.
    EXPECT_NEAR(frames, 65, 2);
}

// Chewing keeps its pace in slow motion: two "eating" words 15 frames apart, then the fade,
// the gain text keeping the item until its 50 frames are over.
TEST_F(Food, ChewingTakesThirtyFramesWhateverTheGameSpeed)
{
    for (float speed : {1.0f, 0.25f}) {
        SetWorldSpeed(speed);
        words.words.clear();
        player->bone->ResetHealth(1000.0f);
        player->bone->SetHealth(100.0f);
        AtHead<RDItemFood>(player, 0, 50, 3.7f);
        HeadStrike(player);
        std::vector<int> wordFrames;
        int frames = 0;
        while (!food->eating[0]->items.empty() && frames < 200) {
            // The count is taken before the frame, so a rise afterwards marks the very frame in
            // which a word appeared.
            const size_t said = words.words.size();
            DrawnFrame();
            ++frames;
            if (words.words.size() > said)
                wordFrames.push_back(frames);
        }
        EXPECT_EQ(wordFrames, (std::vector<int>{15, 30})) << speed;
        for (const auto& word : words.words)
            EXPECT_EQ(word.first, SOUND_TEXT_EATING);
        EXPECT_NEAR(frames, 51, 2) << speed;
    }
}

TEST_F(Food, OnlyAPlayersHeadStrikeOnTheNearestItemEats)
{
    Ragdoll* bot = AddSide(10.0f, 2, 3);
    auto* meal = AtHead<RDItemFood>(bot, 0, 50, 3.7f);
    HeadStrike(bot);
    EXPECT_TRUE(Lying(meal)) << "bots never eat";

    auto* other = AtHead<RDItemFood>(player, 0, 50, 3.7f);
    food->EatingFoodUpdate(player);
    EXPECT_TRUE(Lying(other)) << "no head strike, no meal";

    // A stone nearer to the head than the food: nothing is eaten.
    auto* rock = new RDItemSmallRock(physics, player->bone->Head()->GetPosition());
    world->AddItem(std::unique_ptr<RDItem>(rock));
    // Moved half a unit aside, so that the stone, exactly at the head, is the nearest item.
    other->GetBody()->SetTransform(player->bone->Head()->GetPosition() + b2Vec2(0.5f, 0.0f), 0.0f);
    HeadStrike(player);
    EXPECT_TRUE(Lying(other));
    // None of the three failed tries may leave even an empty entry behind.
    EXPECT_TRUE(food->eating.empty());
}

TEST_F(Food, NoEaterIsIgnoredAndALeavingEaterTakesItsMealAlong)
{
    auto* meal = AtHead<RDItemFood>(player, 0, 50, 3.7f);
    meal->SetOwner(nullptr);
    EXPECT_EQ(meal->owner, nullptr);
    // The joint still being there and no sound having played show that a null owner changes
    // nothing about the lying item.
    EXPECT_NE(meal->slideJoint, nullptr);
    EXPECT_EQ(Played("eating"), 0);

    player->bone->SetHealth(10.0f);
    HeadStrike(player);
    ASSERT_EQ(food->eating.size(), 1u);
    // Five frames are well short of the thirty that chewing takes, so the eater leaves in the
    // middle of its meal.
    Frames(5);
    Kill(player);
    Frame();
    EXPECT_TRUE(food->eating.empty());
}

TEST_F(Food, TheFoodBagGivesEveryKindItsShareAndPotionsItsValues)
{
    int kinds[5] = {};
    // One full bag is 10 + 5 + 3 + 2 + 1 = 21 items, so 21 drops give exact counts whatever order
    // they are drawn in.
    for (int i = 0; i < 21; ++i) {
        food->SpawFood();
        // A new item is added at the end of the list, so the last one is the drop just made.
        auto* dropped = dynamic_cast<RDItemFood*>(world->Items().back());
        ASSERT_NE(dropped, nullptr);
        ++kinds[dropped->kind];
        static const int values[] = {50, 60, 70, 80, 100};
        EXPECT_EQ(dropped->usesLeft, values[dropped->kind]);
        EXPECT_FLOAT_EQ(dropped->groundLife, 500.0f);
        EXPECT_GT(dropped->GetPosition().y, 5.0f) << "dropped from above";
    }
    EXPECT_EQ(std::vector<int>(kinds, kinds + 5), (std::vector<int>{10, 5, 3, 2, 1}));
    for (int i = 0; i < 30; ++i) {
        food->SpawMana();
        auto* potion = dynamic_cast<RDItemPotion*>(world->Items().back());
        ASSERT_NE(potion, nullptr);
        const int value = potion->usesLeft;
        EXPECT_TRUE(value == 60 || value == 80 || value == 100);
        // The bottle grows with its value: 60 has size 4, 80 has size 5 and 100 has size 6.
        EXPECT_FLOAT_EQ(potion->size, value == 60 ? 4.0f : value == 80 ? 5.0f : 6.0f);
    }
}

TEST_F(Food, DropsComeWithinTwentySecondsAndThenEveryEightToThirteen)
{
    // The fixture's plug-in is replaced by one with the first flag set, which is what brings the
    // timed food drops.
    world->RemovePlugin(food);
    food = world->AddPlugin(std::make_unique<RDWPFood>(scene.get(), true, false));
    const std::vector<int> drops = DropFrames(ITEM_FOOD, 2000);
    ASSERT_GE(drops.size(), 2u);
    // Twenty seconds are 1200 frames at 60 a second; the other 2 are slack.
    EXPECT_LE(drops[0], 1202);
    for (size_t i = 1; i < drops.size(); ++i) {
        // The gaps run from 500 to 800 frames, about 8.3 to 13.3 seconds, with the same slack at
        // the upper end.
        EXPECT_GE(drops[i] - drops[i - 1], 500);
        EXPECT_LE(drops[i] - drops[i - 1], 802);
    }
}

}  // namespace
