// Every bot kind dressed by the factory as the wave modes dress it, standing armed on the
// ground, with the head its HUD card shows at the card's size in the top left corner, drawn
// with real GL on SDL's offscreen driver: nothing of its look may be drawn far from its body,
// and the card's head fills its card and no more. TAMBERK_KEEP_SHOTS=<folder> keeps the
// pictures.

#include "fighters/factories/BotFactory.h"
#include "fighters/factories/RagdollFactory.h"
#include "tests/support/OffscreenFightTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

class BotLookScreenshot : public testsupport::OffscreenFightTest, public ::testing::WithParamInterface<int> {};

TEST_P(BotLookScreenshot, TheLookStaysOnTheBody)
{
    const int kind = GetParam();
    std::srand(static_cast<unsigned>(7 + kind));
    AddGround();
    RagdollFactory factory(physics, nullptr);
    std::vector<BotDef> recipes{kind == BOT_STICK ? BotFactory::PlainBot()
                                                  : BotFactory::MakeBot(kind, BOT_ROLE_PICK)};
    BotFactory::SetBotLevel(recipes, 5);
    BotDef const& recipe = recipes.front();
    std::unique_ptr<Ragdoll> made = factory.CreateEnemy(b2Vec2(0.0f, 2.25f * recipe.size), recipe.size);
    Ragdoll* bot = made.get();
    factory.ChangeSkin(bot->skin.get(), recipe);
    bot->bone->ResetHealth(1e9f);
    factory.SetRagdollAbility(bot, recipe);
    world->AddRagdoll(std::move(made));
    Run(40);
    // Standing still, so that the picture is the same every run.
    bot->controlEnabled = false;

    const GameColor sky(0.5f, 0.7f, 0.9f, 1.0f);
    const std::string file = "bot_look_" + std::to_string(kind) + ".png";
    platform::Image shot;
    // The HUD's card: 5.5 units, here centred 15 units left of and 10 above the view's centre.
    const float card = 5.5f;
    const b2Vec2 cardAt(-15.0f, 20.0f);
    ASSERT_TRUE(Shoot(file.c_str(), shot,
                      [&](GameGraphic* graphic) {
                          world->Draw(graphic);
                          bot->skin->DrawAvartar(graphic, card, cardAt, true);
                      },
                      sky));
    if (const char* keep = std::getenv("TAMBERK_KEEP_SHOTS"))
        std::system(("cp " + dir.Path() + file + " " + keep + "/").c_str());

    // The box round the body's parts, widened by what a held weapon or a costume may add.
    b2Vec2 lower = bot->bone->Hip()->GetPosition();
    b2Vec2 upper = lower;
    for (b2Body* part : bot->bone->Bodies()) {
        lower = b2Min(lower, part->GetPosition());
        upper = b2Max(upper, part->GetPosition());
    }
    const float reach = 5.0f;
    const auto notSky = [](const uint8_t* p) {
        return std::abs(p[0] - 128) > 16 || std::abs(p[1] - 178) > 16 || std::abs(p[2] - 230) > 16;
    };
    int far = 0;
    int near = 0;
    int onCard = 0;
    for (float y = 0.2f; y < 24.8f; y += 0.2f) {
        for (float x = -19.8f; x < 19.8f; x += 0.2f) {
            if (!notSky(Pixel(shot, b2Vec2(x, y))))
                continue;
            const bool inside = x > lower.x - reach && x < upper.x + reach && y > lower.y - reach && y < upper.y + reach;
            const bool cardBox = std::abs(x - cardAt.x) < card && std::abs(y - cardAt.y) < card;
            (inside ? near : cardBox ? onCard : far) += 1;
        }
    }
    EXPECT_GT(near, 100) << "the bot is drawn";
    EXPECT_GT(onCard, 100) << "bot kind " << kind << ": the card shows a head";
    EXPECT_LT(far, 20) << "bot kind " << kind << " draws " << far << " samples away from its body and its card";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BotLookScreenshot, ::testing::Range(0, static_cast<int>(kBotTypeCount)));

}  // namespace
