/*
 * Checks the numbers that float up from a fighter: their text, colour, place and lifetime. A hit
 * makes the damage plug-in add an item to its ScoreEffect, whose items are then moved and faded by
 * GameActionManager::Process and not by a world update, so they run on during a pause.
 */
#include "app/ui/GameActionManager.h"
#include "world_plugins/hit/RDWPDamageEffect.h"
#include "world_plugins/hit/ScoreEffect.h"
#include "tests/world_plugins/plugin_scene.h"

namespace {

using plugin_test::PluginScene;

class Numbers : public PluginScene {};

TEST_F(Numbers, DamageShowsMinusTheDamageCutTowardZero)
{
    struct Case {
        float damage;
        const char* text;  // null: nothing shown
    };
    // Whether a number shows is decided before the fraction is cut: 0.6 shows as 0, without a
    // minus, while 0 and negative damage show nothing.
    const Case cases[] = {{0.6f, "0"}, {45.9f, "-45"}, {1.0f, "-1"}, {0.0f, nullptr}, {-3.0f, nullptr}};
    Ragdoll* victim = AddFighter(0.0f, 1);
    for (const Case& c : cases) {
        RDWPDamageEffect damage;
        damage.RagdollBeAttacked(victim, victim->bone->Hip(), c.damage, b2Vec2(1.0f, 0.0f), HIT_NORMAL, nullptr);
        const std::vector<platform::DrawRecord> labels = Labels([&](GameGraphic* g) { damage.Draw(g); });
        if (c.text == nullptr) {
            EXPECT_TRUE(labels.empty()) << c.damage;
            continue;
        }
        ASSERT_EQ(labels.size(), 1u) << c.damage;
        EXPECT_EQ(labels[0].text, c.text);
        EXPECT_EQ(labels[0].colour.r, 255);
        EXPECT_LT(labels[0].colour.g, 30);
        EXPECT_EQ(damage.scoreEffect->items[0]->position, victim->GetPosition());
    }
}

TEST_F(Numbers, ScoresCarryTheirSign)
{
    char buffer[16];
    // Each text is compared before the next call writes to the same buffer.
    EXPECT_STREQ(ScoreEffect::Text(5, buffer), "+5");
    EXPECT_STREQ(ScoreEffect::Text(0, buffer), "0");
    EXPECT_STREQ(ScoreEffect::Text(-45, buffer), "-45");
}

TEST_F(Numbers, NumbersRiseAndFadeForFiftyFramesAlsoWhilePaused)
{
    ScoreEffect score;
    score.AddScore(b2Vec2(1.0f, 2.0f), 5, GameColor(0.5f, 0.2f, 1.0f, 0.8f), 2.2f);
    score.AddScore(b2Vec2(1.0f, 2.0f), 7, GameColor(1.0f, 1.0f, 1.0f, 1.0f), 2.2f);
    ASSERT_EQ(score.items.size(), 2u);
    EXPECT_FLOAT_EQ(score.items[0]->alpha, 0.8f);
    context->paused = true;
    int ticks = 0;
    float risen = 0.0f;
    while (!score.items.empty() && ticks < 100) {
        // Read before Process, since the item is gone after its last tick. At an even 0.05 a tick
        // the last reading is 49 * 0.05 = 2.45, within the 0.06 allowed below.
        risen = score.items[0]->position.y - 2.0f;
        if (ticks == 25) {
            EXPECT_NEAR(score.items[0]->alpha, 0.4f, 0.02f) << "half faded";
            EXPECT_EQ(score.items[0]->position, score.items[1]->position) << "nothing spreads two numbers";
        }
        GameActionManager::Process();
        ++ticks;
    }
    EXPECT_TRUE(score.items.empty());
    EXPECT_NEAR(ticks, 50, 1) << "gone after 50 frame units, paused or not";
    EXPECT_NEAR(risen, 2.5f, 0.06f);
    context->paused = false;
}

}  // namespace
