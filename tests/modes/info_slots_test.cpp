// The HUD's cards: where they drop in, how they slide into gaps, what a leaving fighter's card
// keeps, and the fills of the health and experience bars for every kind of value.

#include "modes/shared/AvatarInfo.h"
#include "modes/shared/BotInfo.h"
#include "modes/shared/InfoDisplayer.h"
#include "modes/shared/PlayerInfo.h"
#include "tests/modes/hud_scene.h"
#include "widgets/HudSupport.h"

#include <gtest/gtest.h>

namespace {

// Drives the HUD's row of cards with one player and three bots. Adding a fighter creates a card
// above the screen and books a slot for it; tweens then drop the card in, and the HUD's update
// hands freed slots to later cards and discards faded ones. A frame therefore runs the tweens
// first and the update second, and the tests wait for given numbers of frames between checks. The
// bar tests skip this motion: they set values, draw once and measure the rectangles that were
// drawn.
class InfoSlots : public hud_test::HudScene {
protected:
    InfoSlots() : hud(AddFighter(-20.0f, -1))
    {
        // The bots stand at x = 0, 5 and 10 with the numbers -2, -3 and -4, all different from the
        // player's -1.
        for (int i = 0; i < 3; ++i)
            bots[i] = AddFighter(5.0f * static_cast<float>(i), -2 - i);
    }
    void Step() { hud.Update(); }
    // Looks a card up by its fighter, since indices shift when a faded card is erased. A leaving
    // card has already let go of its fighter, so it is not found, and -1e9 then fails any position
    // check.
    float CardX(Ragdoll* fighter)
    {
        for (const std::unique_ptr<BotInfo>& card : hud.cards) {
            if (card->avatar->ragdoll == fighter)
                return card->avatar->position.x;
        }
        return -1e9f;
    }
    // The fighter is removed by the world: the card leaves at once.
    void Remove(Ragdoll* fighter)
    {
        // With no dying time left the leave starts at once; a positive value would put it off.
        fighter->dyingTime = 0.0f;
        hud.GoodbyeRagdoll(fighter);
    }

    InfoDisplayer hud;
    Ragdoll* bots[3] = {};
};

TEST_F(InfoSlots, CardsTakeSlotsFromTheTopRight)
{
    for (Ragdoll* bot : bots)
        hud.AddRagdoll(bot);
    ASSERT_EQ(hud.slots.size(), 3u);
    // 80 x 60 screen: slot 0 at 40 - 2 - 2.75, each next 9.5 to the left.
    EXPECT_FLOAT_EQ(hud.GetSlotPosition(0).x, 35.25f);
    // From the top edge: 30 - 2 - 2.75.
    EXPECT_FLOAT_EQ(hud.GetSlotPosition(0).y, 25.25f);
    // Two steps to the left of slot 0: 35.25 - 2 * 9.5.
    EXPECT_FLOAT_EQ(hud.GetSlotPosition(2).x, 16.25f);
    hud.slotOffset = 5.0f;
    EXPECT_FLOAT_EQ(hud.GetSlotPosition(0).x, 30.25f) << "the toggle's room is kept free";
    // Measured from the right edge at 40 to where a fourth slot would be centred: 30.25 - 3 * 9.5
    // = 1.75, which leaves 38.25.
    EXPECT_FLOAT_EQ(hud.GetHorizonSpace().x, 40.0f - (30.25f - 28.5f));
    // Put back because the cards were added without the offset and are compared with
    // GetSlotPosition again below.
    hud.slotOffset = 0.0f;

    // The drop from above the top edge takes 15 frame units and fades the card in.
    EXPECT_FLOAT_EQ(hud.cards[0]->avatar->position.y, 30.0f + 0.67f * 5.5f);
    EXPECT_FLOAT_EQ(hud.cards[0]->avatar->alpha, 0.0f);
    Frames(16, [this] { Step(); });
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(hud.cards[static_cast<size_t>(i)]->avatar->position.x, hud.GetSlotPosition(i).x);
        EXPECT_FLOAT_EQ(hud.cards[static_cast<size_t>(i)]->avatar->position.y, 25.25f);
        EXPECT_FLOAT_EQ(hud.cards[static_cast<size_t>(i)]->avatar->alpha, 1.0f);
    }
}

TEST_F(InfoSlots, CardsSlideRightIntoTheGapOfALeavingFighter)
{
    for (Ragdoll* bot : bots)
        hud.AddRagdoll(bot);
    Frames(16, [this] { Step(); });
    Remove(bots[0]);
    // Borrowed from the list, so it may be used just until the faded card is erased in the frames
    // below.
    BotInfo* leaving = hud.cards[0].get();
    EXPECT_EQ(leaving->avatar->ragdoll, nullptr);
    EXPECT_NE(leaving->avatar->ownedSkin, nullptr) << "the card keeps the look of the fighter that left";
    // The skin has moved from the fighter to its card, so it still has a single owner.
    EXPECT_EQ(bots[0]->skin, nullptr);

    Frame([this] { Step(); });
    // The leaving card still sits at index 0 while it fades, so index 1 is the card of the second
    // bot. The slot changes hands in the first update, before the card has travelled.
    EXPECT_EQ(hud.slots[0]->occupant, hud.cards[1].get()) << "the next card took the freed slot";
    Frames(7, [this] { Step(); });
    const float midway = CardX(bots[1]);
    // Slot 0 is the rightmost, so a card on its way there has an x between slot 1's and slot 0's.
    EXPECT_GT(midway, hud.GetSlotPosition(1).x);
    EXPECT_LT(midway, hud.GetSlotPosition(0).x);
    Frames(10, [this] { Step(); });
    EXPECT_FLOAT_EQ(CardX(bots[1]), hud.GetSlotPosition(0).x);
    EXPECT_FLOAT_EQ(CardX(bots[2]), hud.GetSlotPosition(1).x);
    EXPECT_EQ(hud.cards.size(), 2u) << "the faded card is gone";
    // Slots are kept when they fall empty, which is why the newcomer below leaves their number at
    // three.
    EXPECT_EQ(hud.slots[2]->occupant, nullptr);

    // A newcomer takes the first of the free slots at the end.
    Ragdoll* late = AddFighter(20.0f, -9);
    hud.AddRagdoll(late);
    EXPECT_EQ(hud.slots.size(), 3u);
    EXPECT_EQ(hud.slots[2]->occupant, hud.cards.back().get());
}

TEST_F(InfoSlots, ADroppingCardWaitsBeforeItSlides)
{
    hud.AddRagdoll(bots[0]);
    Frames(16, [this] { Step(); });
    hud.AddRagdoll(bots[1]);
    // The second card was added just before, so its drop is still running when slot 0 falls free.
    Remove(bots[0]);
    Frames(5, [this] { Step(); });
    EXPECT_FLOAT_EQ(CardX(bots[1]), hud.GetSlotPosition(1).x) << "still dropping in";
    // 35 frames in all cover the rest of the drop and the slide that follows it.
    Frames(30, [this] { Step(); });
    EXPECT_FLOAT_EQ(CardX(bots[1]), hud.GetSlotPosition(0).x);
}

TEST_F(InfoSlots, ADyingFighterKeepsItsCardUntilAlmostGone)
{
    hud.AddRagdoll(bots[0]);
    Frames(16, [this] { Step(); });
    // Has to be set before GoodbyeRagdoll, which decides by it how long the card stays.
    bots[0]->dyingTime = 40.0f;
    hud.GoodbyeRagdoll(bots[0]);
    Frames(20, [this] { Step(); });
    ASSERT_EQ(hud.cards.size(), 1u);
    EXPECT_FLOAT_EQ(hud.cards[0]->avatar->alpha, 1.0f) << "the leave waits for the dying time";
    EXPECT_EQ(hud.slots[0]->occupant, hud.cards[0].get());
    // 60 frames in all: the 40 of dying time and then the fade.
    Frames(40, [this] { Step(); });
    EXPECT_TRUE(hud.cards.empty());
}

// The expected fill is health / maximum * 8, held between 0 and 8: 20 of 100 gives 1.6.
struct BarCase {
    float health;
    float maximum;
    float fill;   // drawn width of the health fill; 0 for none
    // Compared just where there is a fill, so it does not matter in rows with a fill of 0.
    bool green;
    const char* text;
};

TEST_F(InfoSlots, HealthBarFillAsATable)
{
    const BarCase cases[] = {
        {50.0f, 100.0f, 4.0f, true, "50"},
        {20.0f, 100.0f, 1.6f, true, "20"},     // exactly a fifth is still healthy
        {19.0f, 100.0f, 1.52f, false, "19"},
        {150.0f, 100.0f, 8.0f, true, "100"},   // the body holds a heal past full to full
        {-5.0f, 100.0f, 0.0f, false, "0"},      // and a health below none to none
        {10.0f, 0.0f, 0.0f, true, "---"},       // no maximum: an empty bar, no division
        {0.7f, 0.9f, 0.0f, true, "---"},        // both below 1 once truncated
    };
    // One avatar serves all rows, because it reads the fighter's health anew at each draw.
    AvatarInfo avatar(bots[0], b2Vec2(0.0f, 0.0f), 5.5f);
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.health);
        // The maximum goes first, since SetHealth is held to it.
        bots[0]->bone->ResetHealth(c.maximum);
        bots[0]->bone->SetHealth(c.health);
        const auto bars = Only(DrawnBy([&](GameGraphic* g) { avatar.DrawHealth(g); }), "framework_images/rectangle_mask");
        // The track is drawn even when empty and the fill is a second rectangle, so this count
        // must hold before bars[1] is read.
        ASSERT_EQ(bars.size(), c.fill > 0.0f ? 2u : 1u);
        EXPECT_NEAR(bars[0].extent.x, 8.0f, 0.01f) << "the track";
        if (c.fill > 0.0f) {
            EXPECT_NEAR(bars[1].extent.x, c.fill, 0.01f);
            // The left edge is the centre less half the width: a fill of 4 is centred at -2 and
            // starts at -4.
            EXPECT_NEAR(bars[1].centre.x - bars[1].extent.x / 2.0f, -4.0f, 0.01f) << "left-aligned in the track";
            EXPECT_NEAR(bars[1].g, c.green ? 0.8f : 0.2f, 0.01f);
        }
    }
}

TEST_F(InfoSlots, ExperienceFillAsATable)
{
    struct Case {
        int score;
        int target;
        float fraction;
    };
    // Past the target the fill stops at the full width; a target of zero or less, or a negative
    // score, draws no fill.
    const Case cases[] = {{500, 1000, 0.5f}, {1000, 1000, 1.0f}, {2500, 1000, 1.0f},
                          {7, 0, 0.0f},      {7, -3, 0.0f},      {-20, 1000, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        setting()->score = c.score;
        setting()->targetScore = c.target;
        // Track and fill use the same picture, the track first, so the fraction is the ratio of
        // their widths.
        const auto bars = Only(DrawnBy([this](GameGraphic* g) { hud.playerInfo->Draw(g); }), "game_images/info/epx_progress");
        ASSERT_EQ(bars.size(), c.fraction > 0.0f ? 2u : 1u);
        if (c.fraction > 0.0f) {
            EXPECT_NEAR(bars[1].extent.x / bars[0].extent.x, c.fraction, 0.01f);
            EXPECT_NEAR(bars[1].centre.x - bars[1].extent.x / 2.0f, bars[0].centre.x - bars[0].extent.x / 2.0f, 0.01f);
        }
    }
}

TEST_F(InfoSlots, PlayerHeartsOnlyForOneToTenLives)
{
    // 0 and 11 lie just outside the range: eleven lives draw no heart at all rather than ten.
    for (int lives : {0, 1, 4, 10, 11}) {
        hud.playerInfo->lifeCount = lives;
        const auto hearts = Only(DrawnBy([this](GameGraphic* g) { hud.playerInfo->Draw(g); }), "game_images/menu/life");
        EXPECT_EQ(static_cast<int>(hearts.size()), lives >= 1 && lives <= 10 ? lives : 0) << lives;
    }
}

}  // namespace
