// The practice sandbox: the card columns and the unlimited weapon bar on the HUD test scene,
// then the mode on the real main screen with its panel driven through the input record.

#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/GameSlider.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/DummyControl.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItem.h"
#include "modes/PracticeGame.h"
#include "modes/shared/AvatarInfo.h"
#include "modes/shared/BotInfo.h"
#include "modes/shared/BotSetting.h"
#include "modes/shared/InfWeaponBag.h"
#include "modes/shared/SimpleInfoDisplayer.h"
#include "screens/ScreenMain.h"
#include "screens/bots/BotPicker.h"
#include "tests/screens/screen_scene.h"
#include "tests/modes/hud_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace {

// --- the card columns ---

class Cards : public hud_test::HudScene {
protected:
    // The player is created first and handed to the display, which makes a card for it in its
    // constructor. This depends on the player member being declared before the cards member.
    Cards() : player(AddFighter(-20.0f, -1)), cards(player)
    {
        // The bots stand in the arena without cards; each test adds the ones it needs. Each has a
        // side of its own, from -2 to -4.
        for (int i = 0; i < 3; ++i)
            bots[i] = AddFighter(5.0f * static_cast<float>(i), -2 - i);
    }
    void Step() { cards.Update(); }
    // The fighter is removed by the world: its card leaves at once.
    void Remove(Ragdoll* fighter)
    {
        // Marks the fighter as finished dying before the display is told, as it would be when the
        // world removes it.
        fighter->dyingTime = 0.0f;
        cards.GoodbyeRagdoll(fighter);
    }
    float CardX(Ragdoll* fighter) const
    {
        for (const std::unique_ptr<BotInfo>& card : cards.otherCards) {
            if (card->avatar->ragdoll == fighter)
                return card->avatar->position.x;
        }
        // A value far from any slot, so a missing card fails the position checks instead of
        // matching by chance.
        return -1e9f;
    }

    Ragdoll* player;
    SimpleInfoDisplayer cards;
    Ragdoll* bots[3] = {};
};

TEST_F(Cards, PlayersFromTheTopLeftOthersFromTheTopRight)
{
    ASSERT_EQ(cards.playerCards.size(), 1u);
    for (Ragdoll* bot : bots)
        cards.AddRagdoll(bot);
    Ragdoll* second = AddFighter(-10.0f, -7);
    cards.AddPlayer(second);
    // Enough frames for the cards to finish sliding in; the positions below are those at rest.
    Frames(16, [this] { Step(); });
    // 80 x 60 screen: 4.75 in from each side edge and from the top, 9.5 apart.
    EXPECT_FLOAT_EQ(cards.otherSlots[0]->position.x, 35.25f);
    // Third place from the right: 40 - 4.75 - 2 x 9.5 = 16.25. On the left the second is at -40 +
    // 4.75 + 9.5 = -25.75.
    EXPECT_FLOAT_EQ(cards.otherSlots[2]->position.x, 16.25f);
    EXPECT_FLOAT_EQ(cards.playerSlots[0]->position.x, -35.25f);
    EXPECT_FLOAT_EQ(cards.playerSlots[1]->position.x, -25.75f);
    for (InfoSlot* slot : {cards.playerSlots[0].get(), cards.otherSlots[0].get()})
        EXPECT_FLOAT_EQ(slot->position.y, 25.25f);
    EXPECT_FLOAT_EQ(cards.playerCards[1]->avatar->position.x, -25.75f);
    EXPECT_FLOAT_EQ(CardX(bots[1]), 25.75f);
    EXPECT_FLOAT_EQ(cards.GetHorizonSpace().x, 40.0f - 6.75f);
}

TEST_F(Cards, ALeavingCardIsFilledFromBehindOneSlideAfterTheOther)
{
    for (Ragdoll* bot : bots)
        cards.AddRagdoll(bot);
    Frames(16, [this] { Step(); });
    Remove(bots[0]);
    EXPECT_EQ(bots[0]->skin, nullptr) << "the card keeps the look of the fighter that left";
    // The same fighter leaves a second time. It no longer has a card, so the count at the end must
    // be two and not one.
    Remove(bots[0]);
    Frame([this] { Step(); });
    // The slot changes hands at once, while the card itself needs several frames to slide there.
    // Occupancy and position therefore have to be checked separately.
    EXPECT_EQ(cards.otherSlots[0]->occupant->avatar->ragdoll, bots[1]);
    EXPECT_FLOAT_EQ(CardX(bots[2]), cards.otherSlots[2]->position.x) << "waits for the slide ahead of it";
    // Long enough for both slides one after the other.
    Frames(40, [this] { Step(); });
    EXPECT_FLOAT_EQ(CardX(bots[1]), cards.otherSlots[0]->position.x);
    EXPECT_FLOAT_EQ(CardX(bots[2]), cards.otherSlots[1]->position.x);
    EXPECT_EQ(cards.otherCards.size(), 2u);

    // A newcomer takes the earliest free slot at the end rather than a new one.
    cards.AddRagdoll(AddFighter(20.0f, -9));
    // Two cards had moved up and left the third slot empty, so the newcomer brings the cards back
    // to three without adding a slot.
    EXPECT_EQ(cards.otherSlots.size(), 3u);
    EXPECT_EQ(cards.otherSlots[2]->occupant, cards.otherCards.back().get());
    // A fighter without a card changes nothing.
    cards.GoodbyeRagdoll(AddFighter(25.0f, -10));
    EXPECT_EQ(cards.otherCards.size(), 3u);
}

// --- the unlimited weapon bar ---

class UnlimitedBar : public hud_test::HudScene {
protected:
    UnlimitedBar() : factory(physics, nullptr)
    {
        // The bar makes its weapons through this global, which here points at a member of the
        // fixture; the destructor has to clear it so it does not outlive the factory.
        RD_FACTORY = &factory;
        player = AddFighter(0.0f, -1);
        Run(20);
        setting()->weapons = {};  // nothing owned: the bar needs no counts
        // The zero in the middle is an empty slot, placed between two weapons to show whether the
        // bar closes the gap.
        setting()->equipWeapons = {24, 0, 28};
        bar = std::make_unique<InfWeaponBag>(player, nullptr, 7.0f, 2.0f);
        bar->InitListPosition();
    }
    ~UnlimitedBar() override
    {
        // Taking nothing empties a hand. Both are cleared while the bar and the factory still
        // exist, and only then are those let go.
        player->TakeItem(nullptr, BODY_LEFT_HAND_BLOCK);
        player->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
        bar.reset();
        RD_FACTORY = nullptr;
    }
    // Looks the icon up by weapon type on every call. Do not keep the result across a Refresh,
    // which may drop icons; the answer is null when the type is not in the bar.
    WeaponItem* Icon(int type)
    {
        for (const std::unique_ptr<WeaponItem>& icon : bar->icons) {
            if (icon->type == type)
                return icon.get();
        }
        return nullptr;
    }

    RagdollFactory factory;
    Ragdoll* player = nullptr;
    std::unique_ptr<InfWeaponBag> bar;
};

TEST_F(UnlimitedBar, EveryEquippedWeaponWithoutCountsAndAnEmptyLoadoutShowsNone)
{
    ASSERT_EQ(bar->icons.size(), 2u) << "an empty slot has no icon";
    EXPECT_FLOAT_EQ(bar->icons[0]->button->sprite->position.x, -31.0f);
    EXPECT_FLOAT_EQ(bar->icons[1]->button->sprite->position.x, -22.0f) << "the empty slot leaves no gap";
    EXPECT_FLOAT_EQ(bar->icons[0]->button->sprite->position.y, -24.5f);
    for (const std::unique_ptr<WeaponItem>& icon : bar->icons)
        EXPECT_EQ(icon->count, WeaponItem::kUnlimited);
    // The bar does not watch the setting; the new loadout counts from the call to Refresh.
    setting()->equipWeapons = {0, 0, 0};
    bar->Refresh();
    EXPECT_TRUE(bar->icons.empty());
}

TEST_F(UnlimitedBar, TapsArmPairsFillBothHandsAndThrownWeaponsDeselect)
{
    Tap(Icon(28)->button->sprite->position, [this] { bar->Update(GAME_CONTEXT->input); });
    ASSERT_EQ(bar->selected, Icon(28));
    ASSERT_NE(player->LeftItem(), nullptr);
    ASSERT_NE(player->RightItem(), nullptr) << "sais come in pairs";
    EXPECT_EQ(player->LeftItem()->usesLeft, WeaponItem::kUnlimited);
    // A second tap on the selected icon puts the weapon away, and with a pair both hands have to
    // end up empty.
    Tap(Icon(28)->button->sprite->position, [this] { bar->Update(GAME_CONTEXT->input); });
    EXPECT_EQ(bar->selected, nullptr);
    EXPECT_EQ(player->LeftItem(), nullptr);
    EXPECT_EQ(player->RightItem(), nullptr);

    // Three rounds show that a thrown weapon can be picked again each time, as its count never
    // falls.
    for (int throwNumber = 0; throwNumber < 3; ++throwNumber) {
        Tap(Icon(24)->button->sprite->position, [this] { bar->Update(GAME_CONTEXT->input); });
        ASSERT_EQ(bar->selected, Icon(24)) << throwNumber;
        // A single weapon may go to either hand, so the test takes whichever is filled.
        RDItem* hand = player->LeftItem() != nullptr ? player->LeftItem() : player->RightItem();
        ASSERT_NE(hand, nullptr);
        bar->Update(GAME_CONTEXT->input);
        EXPECT_EQ(bar->selected, Icon(24)) << "held, not yet thrown";
        // The kunai leaves the hand as a throw does.
        player->ReleaseItem(hand).reset();
        bar->Update(GAME_CONTEXT->input);
        EXPECT_EQ(bar->selected, nullptr);
        EXPECT_EQ(Icon(24)->count, WeaponItem::kUnlimited) << "nothing is used up";
    }
}

TEST_F(UnlimitedBar, ALoadoutChangeKeepsTheSelectionOfAWeaponStillEquipped)
{
    bar->DidSelectWeapon(Icon(28));
    // The selected weapon moves from the third place to the first and its neighbour disappears, so
    // the selection has to follow the type and not the position.
    setting()->equipWeapons = {28, 2, 0};
    bar->Refresh();
    EXPECT_EQ(bar->selected, Icon(28));
    EXPECT_NE(player->LeftItem(), nullptr);
    // Now the selected type is gone from the loadout, which must clear both the selection and the
    // hands.
    setting()->equipWeapons = {2, 0, 0};
    bar->Refresh();
    EXPECT_EQ(bar->selected, nullptr);
    EXPECT_EQ(player->LeftItem(), nullptr) << "a weapon no longer equipped leaves the hands";
    EXPECT_EQ(player->RightItem(), nullptr);
}

// --- the mode on the main screen ---

class Practice : public screentest::ScreenScene {
protected:
    // A first run starts in the tutorial; the practice is asked for as the title menu would.
    Practice()
    {
        Start();
        screen->SwitchGame(PROCESS_PRACTICE);
        Frame();
    }
    // Null while another mode is running. Panel uses the result unchecked, so call it only in the
    // practice.
    PracticeGame* Mode() const { return dynamic_cast<PracticeGame*>(screen->GetProcess()); }
    BotSetting* Panel() const { return Mode()->GetBotSetting(); }

    // A screen-space point of the HUD as the screen points the touch callbacks write.
    b2Vec2 HudPoint(b2Vec2 at) const
    {
        // The HUD is laid out under a fixed camera, so the point is converted while that view is
        // active. Begin and end belong together: without the second call, later drawing and
        // conversions would use the wrong view.
        WidgetSupport::BeginScreenFixed(context->camera);
        const b2Vec2 p = context->camera->WorldToScreen(at);
        WidgetSupport::EndScreenFixed(context->camera);
        return p;
    }
    void Tap(b2Vec2 hud)
    {
        const b2Vec2 p = HudPoint(hud);
        // Press and release go into separate frames, because a button has to see the finger down
        // in one update and up in a later one.
        context->input->TouchBegan(0, p.x, p.y);
        Frame();
        context->input->TouchEnded(0, p.x, p.y);
        Frame();
    }
    // Drags a slider's thumb to the track's fraction t.
    void Slide(GameSlider* slider, float t)
    {
        const b2Vec2 from = HudPoint(slider->knob->position);
        // A fraction of 0 is the left end of the track, 0.5 its centre and 1 the right end. For
        // 0.3 the offset is -0.2 of the track's width.
        const b2Vec2 to = HudPoint(slider->track->position + b2Vec2((t - 0.5f) * slider->track->size.x, 0.0f));
        context->input->TouchBegan(0, from.x, from.y);
        Frame();
        // The move gets a frame of its own between press and release, so the slider first takes
        // hold of the knob and then follows the finger.
        context->input->TouchMoved(0, to.x, to.y);
        Frame();
        context->input->TouchEnded(0, to.x, to.y);
        Frame();
    }
    void OpenPanel()
    {
        Tap(Panel()->settingButton->sprite->position);
        Frames(12);
        // In a helper a failed ASSERT leaves only the helper; the calling test is marked as failed
        // but carries on.
        ASSERT_TRUE(Panel()->open);
    }
    std::vector<Ragdoll*> Bots() const
    {
        std::vector<Ragdoll*> bots;
        for (Ragdoll* fighter : screen->GetWorld()->Ragdolls()) {
            // Fighters of type 2 are the bots. The dying stay in the world's list for a while, so
            // health is checked as well and a bot drops out of this count the moment it has none.
            if (fighter->type == 2 && fighter->bone->Health() > 0.0f)
                bots.push_back(fighter);
        }
        return bots;
    }

};

TEST_F(Practice, StartsWithOneHarmlessStrollingBotAndAStrongPlayer)
{
    ASSERT_NE(Mode(), nullptr);
    const std::vector<Ragdoll*> bots = Bots();
    // The assertion stops the test here if the list is empty, since the checks below read its
    // first element.
    ASSERT_EQ(bots.size(), 1u);
    EXPECT_NE(dynamic_cast<DummyControl*>(bots[0]->control.get()), nullptr) << "level 1 strolls about";
    EXPECT_FLOAT_EQ(bots[0]->bone->MaxHealth(), 3.0f);
    EXPECT_FLOAT_EQ(bots[0]->bone->Strength(), 0.0f);
    Ragdoll* player = screen->GetPlayer();
    EXPECT_FLOAT_EQ(player->bone->MaxHealth(), 1000.0f);
    EXPECT_FLOAT_EQ(player->bone->Mana(), 1e9f);
    EXPECT_TRUE(player->controlEnabled);
    EXPECT_EQ(Mode()->GetKillCount(), 0);
}

TEST_F(Practice, ThePanelsSettingsReachTheBots)
{
    OpenPanel();
    Tap(Panel()->addButton->sprite->position);
    Tap(Panel()->addButton->sprite->position);
    // The panel's number and the bots in the arena are checked apart: one is what the player asked
    // for, the other what the mode has done about it.
    EXPECT_EQ(Panel()->botCount, 3);
    ASSERT_EQ(Bots().size(), 3u) << "added bots come at once";

    Slide(Panel()->healthSlider.get(), 6.0f / 9.0f);  // 1 + 6 = 7
    EXPECT_EQ(Mode()->GetBotHealth(), 7);
    // The new health must reach the bots already standing there, as current health and not only as
    // a maximum.
    for (Ragdoll* bot : Bots()) {
        EXPECT_FLOAT_EQ(bot->bone->Health(), 7.0f);
        EXPECT_FLOAT_EQ(bot->bone->Strength(), 0.0f);
    }
    Slide(Panel()->levelSlider.get(), 0.3f);
    EXPECT_EQ(Mode()->GetBotLevel(), 3);
    for (Ragdoll* bot : Bots()) {
        // The bots kept their bodies but got a new kind of control; the cast is null for the
        // strolling one they had at level 1.
        auto* ai = dynamic_cast<RDControlAI*>(bot->control.get());
        ASSERT_NE(ai, nullptr) << "level 2 and up fight";
        // At level 3 this is 15 x 3 = 45, taken as a lower bound.
        EXPECT_GE(ai->levelMax, 45) << "AI level 15 x level";
        EXPECT_FALSE(ai->telegraph) << "no aiming arrows, as every mode's bots";
        EXPECT_FLOAT_EQ(bot->bone->Strength(), 0.0f) << "still harmless";
    }
    // The left end of the slider is half speed, so the game cannot be stopped with it.
    Slide(Panel()->speedSlider.get(), 0.0f);
    EXPECT_FLOAT_EQ(WORLD_SPEED_RATIO, 0.5f);

    // A new bot wears the settings of the moment.
    Tap(Panel()->addButton->sprite->position);
    std::vector<Ragdoll*> bots = Bots();
    ASSERT_EQ(bots.size(), 4u);
    // New fighters are added at the end of the world's list, so the last bot is the one just made.
    EXPECT_FLOAT_EQ(bots.back()->bone->MaxHealth(), 7.0f);
    EXPECT_NE(dynamic_cast<RDControlAI*>(bots.back()->control.get()), nullptr);

    Slide(Panel()->levelSlider.get(), 0.0f);
    for (Ragdoll* bot : Bots())
        EXPECT_EQ(bot->control, nullptr) << "level 0 stands still";

    // One fewer: one living bot collapses, the last ones of the list stay.
    Tap(Panel()->removeButton->sprite->position);
    EXPECT_EQ(Bots().size(), 3u);
    // The collapsed bot is no longer counted although its body may still lie there. That the last
    // entry is unchanged shows the removal did not take the newest.
    EXPECT_EQ(Bots().back(), bots.back());
}

TEST_F(Practice, TheCountStopsAtNineAndZero)
{
    OpenPanel();
    // Starting from one bot, eight taps reach nine; the last two fall on a disabled button and
    // must change nothing.
    for (int i = 0; i < 10; ++i)
        Tap(Panel()->addButton->sprite->position);
    EXPECT_EQ(Panel()->botCount, 9);
    EXPECT_EQ(Mode()->GetBotCount(), 9);
    EXPECT_FALSE(Panel()->addButton->enabled);
    // Nine taps empty the arena and the tenth must not push the count below zero.
    for (int i = 0; i < 10; ++i)
        Tap(Panel()->removeButton->sprite->position);
    EXPECT_EQ(Panel()->botCount, 0);
    EXPECT_EQ(Mode()->GetBotCount(), 0);
    EXPECT_FALSE(Panel()->removeButton->enabled);
    EXPECT_TRUE(Bots().empty());
}

TEST_F(Practice, ATapBesideTheOpenPanelClosesItAndGoesNoFurther)
{
    OpenPanel();
    // The centre of the HUD, which lies outside the open panel.
    const b2Vec2 p = HudPoint(b2Vec2(0.0f, 0.0f));
    context->input->TouchBegan(0, p.x, p.y);
    // The frame is spelled out in steps here, so the finger can be read after the update but
    // before the input is reset.
    screen->Update();
    EXPECT_EQ(context->input->fingers[0].state, 0) << "the touch is taken";
    // Completes the frame begun above: the actions run, then the input is cleared before the
    // release arrives.
    GameActionManager::Process();
    context->input->ResetInput();
    context->input->TouchEnded(0, p.x, p.y);
    // Gives the closing movement time to finish before the panel and its button are checked.
    Frames(12);
    EXPECT_FALSE(Panel()->open);
    EXPECT_FLOAT_EQ(Panel()->settingButton->opacity, 1.0f);
}

TEST_F(Practice, KillsAreCountedOnceAndTheBotComesBack)
{
    std::vector<Ragdoll*> bots = Bots();
    ASSERT_EQ(bots.size(), 1u);
    Ragdoll* bot = bots[0];
    // The hit is reported after it has taken the health; a dead bot takes no more damage.
    bot->bone->SetHealth(-2.0f);
    // Reports the hit by hand; the mode learns of the death from this report and not from the
    // change of health above.
    bot->BeAttacked(bot->bone->Head(), 5.0f, b2Vec2(1.0f, 0.0f), HIT_NORMAL, nullptr);
    EXPECT_EQ(Mode()->GetKillCount(), 1);
    // A body can still be struck while it is dying, and such a report must not raise the count
    // again.
    bot->BeAttacked(bot->bone->Head(), 0.0f, b2Vec2(1.0f, 0.0f), HIT_NORMAL, nullptr);
    EXPECT_EQ(Mode()->GetKillCount(), 1) << "a dead bot counts once";
    Frames(300);
    EXPECT_EQ(Bots().size(), 1u) << "replaced after its dying time and the next spawn check";
}

TEST_F(Practice, TheCustomBotGemDressesOnlyTheBotsSpawnedAfterIt)
{
    OpenPanel();
    Ragdoll* before = Bots().at(0);
    // Kept for comparing addresses later, to show that this bot's face was never replaced.
    GameSprite* factoryFace = before->skin->skinSprite.get();
    // A disabled entry is no choice; a look that has no picture keeps the factory's face.
    context->setting->customBots = {CustomBot{SKIN_TYPE_DEFAULT, 0, false}, CustomBot{7, 0, true}};
    // The gem takes over the enabled entries at this moment, so one of the two is left. Changing
    // the setting later has no effect until it is used again.
    Mode()->UseGem(GEM_CUSTOM);
    ASSERT_EQ(Mode()->GetCustomBots().size(), 1u);
    Tap(Panel()->addButton->sprite->position);
    Ragdoll* plain = Bots().back();
    // Makes sure the tap produced a new bot; otherwise the checks below would look at the old one.
    ASSERT_NE(plain, before);
    EXPECT_FALSE(plain->skin->customSkin) << "no face could be made";

    context->setting->customBots = {CustomBot{SKIN_TYPE_DEFAULT, 0, true}};
    // Used a second time so that the mode picks up the changed list.
    Mode()->UseGem(GEM_CUSTOM);
    Tap(Panel()->addButton->sprite->position);
    Ragdoll* dressed = Bots().back();
    EXPECT_TRUE(dressed->skin->customSkin);
    ASSERT_NE(dressed->skin->skinSprite, nullptr);
    // A dressed bot has the same colour on face and body; the red channel stands for the whole
    // colour here.
    EXPECT_EQ(dressed->skin->faceColor.r, dressed->skin->bodyColor.r);
    EXPECT_EQ(before->skin->skinSprite.get(), factoryFace) << "bots already in the fight keep their faces";
    EXPECT_FALSE(before->skin->customSkin);
}

}  // namespace
