// A seeded whole-game soak of the waves fight, played by touches as a player plays: the kunai
// from the weapon button thrown at a bot (it flies, it hits, the bag spends it), and a meal and
// a drink dropped by the fighter's head and tapped (health and mana come back).
// The shell soaks play the binary but can only read the save; this one sees the fight.

#include "tests/screens/campaign_scene.h"

#include "app/graphics/GameCamera.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "fighters/held/RDItem.h"
#include "modes/WavesGame.h"
#include "modes/shared/WeaponBag.h"
#include "widgets/WeaponItem.h"
#include "app/ui/WidgetSupport.h"
#include "world_plugins/pickups/RDItemFood.h"
#include "world_plugins/pickups/RDItemPotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kKunai = 24;
constexpr int kKunais = 40;

class MealAndThrowSoak : public screentest::CampaignScene {
protected:
    void SetUp() override
    {
        screentest::CampaignScene::SetUp();
        if (HasFatalFailure())
            return;
        StartIn(PROCESS_WAVES, 6, 7, [](Setting& s) {
            s.level = 3;
            s.weapons = {kKunai, kKunais};
            s.equipWeapons = {kKunai};
        });
        ASSERT_NE(Waves(), nullptr);
        // The first bot of the wave is in the field and the player stands.
        ASSERT_LE(TickUntil([&] { return !LivingEnemies().empty() && Standing(); }, 3000), 3000);
    }

    WavesGame* Waves() const { return ModeAs<WavesGame>(); }
    bool Standing() const { return Player() != nullptr && Player()->bone->Health() > 0.0f; }

    // Finger 0 down for a frame, then up for a frame, at the screen point `s`.
    void TapScreen(b2Vec2 s)
    {
        context->input->TouchBegan(0, s.x, s.y);
        Tick();
        context->input->TouchEnded(0, s.x, s.y);
        Tick();
    }
    // A tap on the HUD point `hud`, as the weapon buttons are laid out.
    void TapHud(b2Vec2 hud)
    {
        WidgetSupport::BeginScreenFixed(context->camera);
        const b2Vec2 s = context->camera->WorldToScreen(hud);
        WidgetSupport::EndScreenFixed(context->camera);
        TapScreen(s);
    }
    // A tap on the battle's point `p`, in the fight's view.
    void TapFight(b2Vec2 p)
    {
        screen->GetScene()->UpdateCurrentCamera();
        TapScreen(context->camera->WorldToScreen(p));
    }

    RDItem* Held() const
    {
        Ragdoll* player = Player();
        return player->LeftItem() != nullptr ? player->LeftItem() : player->RightItem();
    }
    int SavedKunais() const
    {
        std::vector<int> const& pairs = SavedFile().weapons;
        for (size_t i = 0; i + 1 < pairs.size(); i += 2)
            if (pairs[i] == kKunai)
                return pairs[i + 1];
        return -1;
    }
};

TEST_F(MealAndThrowSoak, TheKunaiFromItsButtonFliesAtTheBotHitsItAndIsSpent)
{
    Ragdoll* bot = LivingEnemies().front();
    Ragdoll* player = Player();
    // The bot a few steps ahead, on the player's level.
    bot->bone->SetPosition(player->GetPosition() + b2Vec2(9.0f, 0.0f));
    WeaponBag* bag = Waves()->weaponBag.get();
    ASSERT_EQ(bag->items.size(), 1u);
    TapHud(bag->items.front()->button->sprite->position);
    RDItem* kunai = Held();
    ASSERT_NE(kunai, nullptr) << "the button armed the fighter";
    ASSERT_EQ(kunai->itemType, kKunai);

    const float botHealth = bot->bone->Health();
    TapFight(bot->bone->Neck()->GetPosition());
    float fastest = 0.0f;
    bool left = false;
    for (int frame = 0; frame < 120 && bot->bone->Health() >= botHealth; ++frame) {
        Tick();
        left = left || Held() != kunai;
        if (b2Body* flying = kunai->GetBody())
            fastest = std::max(fastest, flying->GetLinearVelocity().Length());
    }
    EXPECT_TRUE(left) << "the kunai left the hand";
    EXPECT_GT(fastest, 20.0f) << "it flew";
    EXPECT_LT(bot->bone->Health(), botHealth) << "it hit the bot";
    // The bag spends it once the throw is over, and the save keeps the count once the fight
    // is left.
    Ticks(30);
    EXPECT_EQ(bag->items.front()->count, kKunais - 1);
    screen->SwitchGame(PROCESS_DEMO);
    Ticks(2);
    EXPECT_EQ(SavedKunais(), kKunais - 1);
}

TEST_F(MealAndThrowSoak, FoodAndAPotionDroppedByTheHeadAreEatenAtATapAndRestore)
{
    BattleScene* scene = screen->GetScene();
    RDBone* body = Player()->bone;
    struct Case {
        const char* what;
        bool potion;
        float (RDBone::*gauge)() const;
        float maximum;
    } const cases[] = {
        {"food", false, &RDBone::Health, body->MaxHealth()},
        {"potion", true, &RDBone::Mana, body->MaxMana()},
    };
    for (Case const& c : cases) {
        // Down by more than a drop gives back.
        if (c.potion)
            body->SetMana(0.0f);
        else
            body->SetHealth(c.maximum - 150.0f);
        const float before = (body->*c.gauge)();
        // Dropped as the mode drops its meals, but by the fighter's head, where a tap reaches.
        const b2Vec2 at = body->Head()->GetPosition() + b2Vec2(1.5f, 0.5f);
        RDItem* item = c.potion ? static_cast<RDItem*>(new RDItemPotion(60, 4.0f, scene->DropPhysicWorld(), at))
                                : new RDItemFood(0, 50, 3.7f, scene->DropPhysicWorld(), at);
        item->groundLife = 500.0f;
        scene->DropRagdollWorld()->AddItem(std::unique_ptr<RDItem>(item));
        TapFight(item->GetPosition());
        const int took = TickUntil([&] { return (body->*c.gauge)() > before; }, 60);
        EXPECT_LE(took, 60) << c.what << " was eaten";
        EXPECT_GT((body->*c.gauge)(), before) << c.what;
        EXPECT_LE((body->*c.gauge)(), c.maximum) << c.what;
        const OwnedView<RDItem> lying = screen->GetWorld()->Items();
        EXPECT_EQ(std::find(lying.begin(), lying.end(), item), lying.end()) << c.what << " is out of the world";
        Ticks(60);
    }
}

}  // namespace
