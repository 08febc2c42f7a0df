/*
 * Checks the sound words by asking one word plug-in for them and then reading its list of items
 * directly: place, tilt, size and remaining life. Words enter through AddSoundText, which also
 * wears down the words already shown, and they age when Draw is called, so the tests step time by
 * drawing. Placement takes its numbers from the C generator, which is shared by the whole program;
 * a test that predicts or repeats a placement therefore seeds it again just before the call.
 */
#include "world_plugins/hit/RDWPSoundText.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "app/ui/GameUtility.h"
#include "tests/world_plugins/plugin_scene.h"

#include <cmath>
#include <cstdlib>

namespace {

using plugin_test::PluginScene;

class SoundWords : public PluginScene {
protected:
    // Googletest builds a new fixture for each test, so no test sees the words of another.
    RDWPSoundText words;
};

// The items store full widths and heights, while the rectangle test is given half of each; the
// angles go in as stored.
bool Overlap(const SoundTextItem& a, const SoundTextItem& b)
{
    return GameUtility::ChechOverlapRectangle(a.position, 0.5f * a.size, a.angle, b.position, 0.5f * b.size, b.angle);
}

TEST_F(SoundWords, EveryKindHasItsPictureDistanceAndWidth)
{
    struct Case {
        SoundTextEnum type;
        float distance;
        float width;
    };
    const Case cases[] = {{SOUND_TEXT_HIT, 12, 13},   {SOUND_TEXT_STRONG, 12, 16}, {SOUND_TEXT_ATTACK, 5, 7.5f},
                          {SOUND_TEXT_KI, 3, 16},     {SOUND_TEXT_DISAPPEAR, 5, 8}, {SOUND_TEXT_WIND, 7, 13},
                          {SOUND_TEXT_EATING, 4, 5}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RDWPSoundText::Distance(c.type), c.distance) << c.type;
        EXPECT_FLOAT_EQ(RDWPSoundText::DefaultWidth(c.type), c.width) << c.type;
    }
    // The kinds run from 0 to 14 and index this list directly, which is why 15 is the first bad
    // kind above the range.
    ASSERT_EQ(words.sprites.size(), 15u);
    // A sprite can exist and still show the image manager's first image, which counts here as a
    // missing picture, so the null check alone is not enough.
    for (std::unique_ptr<GameSprite> const& sprite : words.sprites) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_NE(sprite->CurrentImage(), context->imageManager->images.front()) << "a word picture is missing";
    }
}

// The first word on an empty screen: the drawn direction turned by one step, the first tilt
// drawn, and the picture's proportions at the kind's width.
TEST_F(SoundWords, FirstWordStandsOneStepFromTheDrawnDirection)
{
    const b2Vec2 point(3.0f, 4.0f);
    // Seeding with 11 twice lets the test draw the same numbers first and work out the answer. The
    // draws must keep the plug-in's order, direction before tilt, and nothing may draw between the
    // second seeding and the call.
    std::srand(11);
    const float start = GameRandom() * 6.2832f;
    const int k = std::rand();
    const float tilts[7] = {60, 70, 80, 90, 100, 110, 120};
    std::srand(11);
    words.AddSoundText(SOUND_TEXT_KI, point);
    ASSERT_EQ(words.items.size(), 1u);
    const SoundTextItem& word = words.items.front();
    // One step is 0.5236 rad, a twelfth of a turn: a start of 1.0 puts the word at 1.5236.
    const float a = start + 0.5236f;
    EXPECT_NEAR(word.position.x, point.x + 3.0f * std::cos(a), 1e-4f);
    EXPECT_NEAR(word.position.y, point.y + 3.0f * std::sin(a), 1e-4f);
    // The remainder picks one of seven tilts, so a k of 24 gives index 3 and the tilt 90.
    EXPECT_NEAR(word.angle, tilts[k % 7] * INVERT_ANGLE_RATIO - 1.5708f, 1e-5f);
    GameSprite* sprite = words.sprites[SOUND_TEXT_KI].get();
    EXPECT_FLOAT_EQ(word.size.x, 16.0f);
    EXPECT_NEAR(word.size.y, 16.0f * sprite->naturalSize.y / sprite->naturalSize.x, 1e-4f);
    EXPECT_FLOAT_EQ(word.life, 45.0f);
}

// Words shown together are moved apart wherever they are asked for while there is room round
// their points (a crowded ring takes its last try and may overlap); each stays at its kind's
// distance from its own point.
TEST_F(SoundWords, WordsThatWouldOverlapAreMovedApart)
{
    struct Case {
        const char* name;
        SoundTextEnum type;
        std::vector<b2Vec2> points;
    };
    const Case cases[] = {
        {"three on one point", SOUND_TEXT_THROW, {{0, 0}, {0, 0}, {0, 0}}},
        {"three in a row", SOUND_TEXT_SWING, {{0, 0}, {1, 0}, {2, 0}}},
        {"big words, two points", SOUND_TEXT_HIT, {{0, 0}, {0, 0}, {5, 5}, {5, 5}}},
        {"a column", SOUND_TEXT_STAB, {{0, 0}, {0, 1}, {0, 2}}},
    };
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        for (const Case& c : cases) {
            // Seeding per case and starting from an empty plug-in make each result independent of
            // the cases before it, so a reported seed and name can be run alone.
            std::srand(seed);
            RDWPSoundText fresh;
            for (const b2Vec2& p : c.points)
                fresh.AddSoundText(c.type, p);
            ASSERT_EQ(fresh.items.size(), c.points.size()) << c.name;
            // Item i belongs to point i because no case asks for more than four words, too few for
            // one to be crowded out. Comparing only with earlier words covers each pair once, six
            // pairs for four words.
            for (size_t i = 0; i < fresh.items.size(); ++i) {
                EXPECT_NEAR(b2Distance(fresh.items[i].position, c.points[i]), RDWPSoundText::Distance(c.type), 1e-3f)
                    << c.name << " word " << i;
                for (size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(Overlap(fresh.items[i], fresh.items[j]))
                        << c.name << " seed " << seed << ": words " << j << " and " << i;
            }
        }
    }
}

TEST_F(SoundWords, EachNewWordCrowdsOutTheOlderOnes)
{
    // Nothing is drawn here, so all the lost life comes from newcomers: the first word starts at
    // 45 and four later words bring it to 5.
    for (int i = 0; i < 5; ++i)
        words.AddSoundText(SOUND_TEXT_THROW, b2Vec2(10.0f * static_cast<float>(i), 0.0f));
    ASSERT_EQ(words.items.size(), 5u) << "a fifth word removes none";
    EXPECT_FLOAT_EQ(words.items.front().life, 5.0f);
    words.AddSoundText(SOUND_TEXT_THROW, b2Vec2(60.0f, 0.0f));
    ASSERT_EQ(words.items.size(), 5u) << "the sixth removes the first";
    // The front word is now the one asked for at x = 10; the tolerance of 5 allows for its offset
    // from that point in either direction.
    EXPECT_NEAR(words.items.front().position.x, 10.0f, 5.0f + 1e-3f);
}

TEST_F(SoundWords, WordsAgeWhileDrawnButNotWhilePausedAndFadeAtTheEnd)
{
    words.AddSoundText(SOUND_TEXT_ATTACK, b2Vec2(0.0f, 0.0f));
    const std::string picture = "game_images/sound_msg/msg_attack";
    std::vector<plugin_test::Drawn> drawn = Only(DrawnBy([&](GameGraphic* g) { words.Draw(g); }), picture);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].a, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(words.items.front().life, 44.0f);

    context->paused = true;
    drawn = Only(DrawnBy([&](GameGraphic* g) { words.Draw(g); }), picture);
    EXPECT_EQ(drawn.size(), 1u) << "paused words still show";
    EXPECT_FLOAT_EQ(words.items.front().life, 44.0f) << "and do not age";
    // Must be lifted before the next draw, or the life set below would stay at 5 and the fade
    // would be measured at the wrong age.
    context->paused = false;

    words.items.front().life = 5.0f;  // 4 after this draw's ageing
    drawn = Only(DrawnBy([&](GameGraphic* g) { words.Draw(g); }), picture);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].a, 0.2f, 1e-3f);

    // Slow motion does not stretch a word's life.
    SetWorldSpeed(0.25f);
    // Life stands at 4, so four draws use it up. If ageing followed the quarter speed, they would
    // take only 1 and the word would remain.
    for (int i = 0; i < 4; ++i)
        DrawnBy([&](GameGraphic* g) { words.Draw(g); });
    EXPECT_TRUE(words.items.empty());
}

TEST_F(SoundWords, AKindOutsideTheTableIsIgnoredInBothForms)
{
    for (int bad : {-1, 15, 1000}) {
        words.AddSoundText(static_cast<SoundTextEnum>(bad), b2Vec2(0.0f, 0.0f));
        words.AddSoundText(static_cast<SoundTextEnum>(bad), b2Vec2(0.0f, 0.0f), 5.0f);
        // Calling through the base type as well checks the path used by code that knows only the
        // SoundText interface.
        SoundText* asInterface = &words;
        asInterface->AddSoundText(static_cast<SoundTextEnum>(bad), b2Vec2(0.0f, 0.0f), 5.0f);
    }
    EXPECT_TRUE(words.items.empty());
    // A good kind still works after all the refused ones, and the third argument replaces the
    // default width of 13.
    words.AddSoundText(SOUND_TEXT_HIT, b2Vec2(0.0f, 0.0f), 5.0f);
    ASSERT_EQ(words.items.size(), 1u);
    EXPECT_FLOAT_EQ(words.items.front().size.x, 5.0f);
}

}  // namespace
