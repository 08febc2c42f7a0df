// Long seeded headless fights: the player's fighter, driven by an AI control as in the demo
// fight, against one levelled bot of every kind, assembled by the factories as the wave
// modes assemble them. They must run to the end without a non-finite body or a sanitizer
// report.

#include "fighters/control/RDControlAI.h"
#include "fighters/factories/BotFactory.h"
#include "fighters/factories/RagdollFactory.h"
#include "ragdoll_scene.h"

#include <cmath>
#include <string>

namespace {

constexpr int kFrames = 1200;

class FactoryFight : public ragdoll_test::RagdollScene, public ::testing::WithParamInterface<int> {
protected:
    static bool Finite(Ragdoll* fighter)
    {
        for (b2Body* part : fighter->bone->Bodies()) {
            const b2Vec2 p = part->GetPosition();
            const b2Vec2 v = part->GetLinearVelocity();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(v.x) || !std::isfinite(v.y))
                return false;
        }
        return std::isfinite(fighter->bone->Health()) && std::isfinite(fighter->bone->Strength());
    }
};

}  // namespace

TEST_P(FactoryFight, PlayerAgainstOneBotRunsCleanly)
{
    const int botType = GetParam();
    std::srand(static_cast<unsigned>(1000 + botType));
    RagdollFactory factory(physics, nullptr);

    std::unique_ptr<Ragdoll> madePlayer = factory.CreateCharacter(b2Vec2(-8.0f, 4.5f));
    Ragdoll* player = madePlayer.get();
    player->bone->ResetHealth(1500.0f);
    player->bone->SetStrength(50.0f);
    auto made = std::make_unique<RDControlAI>(context);
    auto* driver = made.get();
    driver->UpdateAISpeed(60);
    player->SetControl(std::move(made));
    player->controlEnabled = true;
    world->AddRagdoll(std::move(madePlayer));

    std::vector<BotDef> recipes{botType == BOT_STICK ? BotFactory::PlainBot()
                                                     : BotFactory::MakeBot(botType, BOT_ROLE_LAST_BOSS)};
    if (botType == BOT_GRANDMASTER)
        recipes.front() = BotFactory::FinalBoss(4 + botType % 8);
    BotFactory::SetBotLevel(recipes, 5);
    BotDef const& recipe = recipes.front();
    std::unique_ptr<Ragdoll> madeBot = factory.CreateEnemy(b2Vec2(8.0f, 2.25f * recipe.size), recipe.size);
    Ragdoll* bot = madeBot.get();
    factory.ChangeSkin(bot->skin.get(), recipe);
    bot->bone->ResetHealth(recipe.life);
    bot->bone->SetStrength(recipe.strength);
    factory.SetRagdollAbility(bot, recipe);
    world->AddRagdoll(std::move(madeBot));

    const bool carries = recipe.leftHandItem != ITEM_NONE || recipe.rightHandItem != ITEM_NONE;
    bool armed = false;
    bool finite = true;
    for (int frame = 0; frame < kFrames && finite; ++frame) {
        Tick();
        for (Ragdoll* fighter : world->GetRagdollList()) {
            finite = finite && Finite(fighter);
            if (fighter == bot)
                armed = armed || bot->LeftItem() != nullptr || bot->RightItem() != nullptr;
        }
        if (frame % 60 == 0) {
            ClearDrawn();
            world->Draw(context->graphic);
        }
    }
    EXPECT_TRUE(finite) << "bot kind " << botType;
    // A bot that carries weapons was handed them by its plug-ins.
    EXPECT_EQ(armed, carries) << "bot kind " << botType;
    // The two did fight.
    EXPECT_GT(owner.hits, 0) << "bot kind " << botType;
    // The player is never taken out of the world, even when it falls.
    const std::vector<Ragdoll*> fighters = world->GetRagdollList();
    EXPECT_NE(std::find(fighters.begin(), fighters.end(), player), fighters.end());
}

INSTANTIATE_TEST_SUITE_P(EveryBotKind, FactoryFight, ::testing::Range(0, kBotTypeCount),
                         [](const ::testing::TestParamInfo<int>& info) { return "kind" + std::to_string(info.param); });
