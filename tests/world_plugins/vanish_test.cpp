/*
 * Checks what is left when a fighter is removed from the world: a sound, a word and a cloud that
 * fades. The first tests kill fighters and let one world update announce the departures to the
 * plug-in, then read the played sounds, the logged words and the plug-in's effects. The last test
 * leaves the world out and steps a single cloud by hand to count its frames.
 */
#include "world_plugins/dismemberment/RDDisapearEffect.h"
#include "world_plugins/dismemberment/RDWPDeadEffect.h"
#include "tests/world_plugins/plugin_scene.h"

#include <algorithm>

namespace {

using plugin_test::PluginScene;
using plugin_test::WordLog;

class Vanish : public PluginScene {
protected:
    Vanish()
    {
        // The world takes ownership of the plug-in; the fixture keeps only a plain pointer for
        // looking inside.
        dead = world->AddPlugin(std::make_unique<RDWPDeadEffect>());
    }
    // Ends the fighter's life; the world removes it in its next update.
    static void Kill(Ragdoll* fighter)
    {
        // Both values are cleared so that a single Tick is enough to remove the fighter.
        fighter->bone->SetHealth(0.0f);
        fighter->dyingTime = 0.0f;
    }
    int Gone() const
    {
        // Counts from the start of the scene, so a later call in the same test includes the
        // earlier departures.
        const std::vector<std::string> sounds = PlayedSounds();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), "gone"));
    }

    RDWPDeadEffect* dead = nullptr;
    WordLog words;
};

TEST_F(Vanish, ALeavingFighterVanishesInAPuffWithItsWord)
{
    dead->SetGameSoundText(&words);
    Ragdoll* a = AddFighter(-5.0f, 1);
    Ragdoll* b = AddFighter(5.0f, 2);
    Run(5);
    // The places are read before the Tick, because the fighters are gone from the world after it.
    const b2Vec2 whereA = a->GetPosition();
    const b2Vec2 whereB = b->GetPosition();
    Kill(a);
    Kill(b);
    Tick();
    ASSERT_EQ(world->Ragdolls().size(), 0u);
    EXPECT_EQ(Gone(), 2);
    ASSERT_EQ(words.words.size(), 2u);
    ASSERT_EQ(dead->effects.size(), 2u) << "two departures, two clouds";
    // Departures reach the plug-ins in the world's order, the last fighter first.
    EXPECT_EQ(words.words[0].first, SOUND_TEXT_DISAPPEAR);
    // The fighters stand about 10 units apart, so a tolerance of 0.5 also proves which of them
    // each word belongs to.
    EXPECT_LT(b2Distance(words.words[0].second, whereB), 0.5f);
    EXPECT_LT(b2Distance(words.words[1].second, whereA), 0.5f);
    EXPECT_EQ(dead->effects[0]->centre, words.words[0].second);

    // Six dark particles and the puff, all round the spot.
    const std::vector<plugin_test::Drawn> drawn = DrawnBy([&](GameGraphic* g) { dead->effects[1]->Draw(g); });
    ASSERT_EQ(drawn.size(), 7u);
    EXPECT_EQ(Only(drawn, "game_images/rdworld/particle").size(), 6u);
    ASSERT_EQ(Only(drawn, "game_images/rdworld/smoke").size(), 1u);
    EXPECT_NEAR(Only(drawn, "game_images/rdworld/smoke")[0].a, 0.4f * 0.99f, 0.02f);
}

TEST_F(Vanish, AnInactiveFighterLeavesUnseenAndNoWordWithoutTheWordPlugin)
{
    Ragdoll* hidden = AddFighter(0.0f, 1);
    hidden->SetActive(false);
    dead->SetGameSoundText(&words);
    Kill(hidden);
    Tick();
    EXPECT_EQ(Gone(), 0);
    EXPECT_TRUE(words.words.empty());
    EXPECT_TRUE(dead->effects.empty());

    // Null stands for a game without the word plug-in.
    dead->SetGameSoundText(nullptr);
    Kill(AddFighter(0.0f, 1));
    Tick();
    EXPECT_EQ(Gone(), 1) << "the sound and the cloud come without the word";
    EXPECT_EQ(dead->effects.size(), 1u);
}

// The particles fade by 0.01 a frame unit of game time, the smoke by 0.008 of game time plus
// 0.002 of real time: at normal speed 80 and 100 frame units.
TEST_F(Vanish, SmokeEndsBeforeTheParticlesAndSlowMotionStretchesThem)
{
    struct Case {
        float speed;
        int smokeFrames;
        int particleFrames;
    };
    // The counts fit a smoke alpha starting at 0.8 and a particle alpha starting at 1. At quarter
    // speed the smoke loses 0.002 + 0.002 a frame, so 0.8 lasts 200 frames, and the particles lose
    // 0.0025, so 1 lasts 400.
    for (const Case& c : {Case{1.0f, 80, 100}, Case{0.25f, 200, 400}}) {
        SetWorldSpeed(c.speed);
        // The cloud borrows the pictures, which stay the plug-in's.
        RDDisapearEffect cloud(dead->particle.get(), dead->smoke.get());
        cloud.StartEffect(b2Vec2(0.0f, 10.0f));
        int frames = 0;
        int smokeGone = -1;
        // The limit ends the loop for a cloud that never fades, and the frame count then fails the
        // check.
        while (cloud.active && frames < 1000) {
            cloud.Update();
            ++frames;
            if (smokeGone < 0 && cloud.smokeAlpha <= 0.0f)
                smokeGone = frames;
        }
        EXPECT_NEAR(smokeGone, c.smokeFrames, 1) << c.speed;
        EXPECT_NEAR(frames, c.particleFrames, 1) << c.speed;
    }
}

}  // namespace
