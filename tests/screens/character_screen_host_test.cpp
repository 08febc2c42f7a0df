// The character-screen host on its own, over a stand-in character screen and no menus: what an
// opening and a Done ask of the screen and of the fight around it, and a run without a maker.

#include "screens/character/CharacterScreenHost.h"

#include "app/GameGlobals.h"
#include "screens/StoreScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Notes each call as a word; the offsets in world units.
class StandInScreen : public CharacterScreen {
public:
    explicit StandInScreen(std::vector<std::string>* log) : log(log) {}
    void Update(GameInput*) override { log->push_back("update"); }
    void Draw(GameGraphic*) override { log->push_back("draw"); }
    void Slide(b2Vec2 const& offset, bool animated) override
    {
        log->push_back("slide " + std::to_string(static_cast<int>(offset.x)) + (animated ? " animated" : " placed"));
    }
    void FadeOut() override { log->push_back("fade out"); }
    void Refresh() override { log->push_back("refresh"); }
    bool CoversView() const override { return true; }
    Ragdoll* Preview() const override { return nullptr; }

private:
    std::vector<std::string>* log;
};

class CharacterScreenHostTest : public ::testing::Test {
protected:
    void SetUp() override { saved = StoreScreens::Installed(); }
    void TearDown() override
    {
        host.reset();
        StoreScreens::Install(saved);
    }
    // A host over the stand-in screen, or with no maker at all.
    void Start(bool withMaker)
    {
        StoreScreens screens = saved;
        screens.makeCharacterScreen = nullptr;
        if (withMaker)
            screens.makeCharacterScreen = [this](CharacterInfoDelegate*) -> std::unique_ptr<CharacterScreen> {
                return std::make_unique<StandInScreen>(&log);
            };
        StoreScreens::Install(screens);
        CharacterScreenHost::Stage stage;
        stage.player = [] { return nullptr; };
        stage.pause = [this] { log.push_back("pause"); };
        stage.resume = [this] { log.push_back("resume"); };
        stage.fadeOverlayOut = [this] { log.push_back("overlay out"); };
        stage.uncover = [this] { log.push_back("uncover"); };
        stage.refreshMode = [this] { log.push_back("mode refresh"); };
        host = std::make_unique<CharacterScreenHost>(stage);
        host->Init();
    }

    StoreScreens saved;
    std::unique_ptr<CharacterScreenHost> host;
    std::vector<std::string> log;
};

TEST_F(CharacterScreenHostTest, WithoutAMakerNothingOpensAndTheFightGoesOnUntouched)
{
    Start(false);
    int opener = 0;
    host->Open(&opener);
    host->Update(nullptr);
    host->Draw(nullptr);
    host->Refresh();
    host->DoneUpdateInfo();
    EXPECT_EQ(host->GetScreen(), nullptr);
    EXPECT_FALSE(host->CoversView());
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(CharacterScreenHostTest, OpenedFromElsewhereItSlidesInFromTheRightAndDoneMovesNothing)
{
    Start(true);
    ASSERT_NE(host->GetScreen(), nullptr);
    int opener = 0;
    host->Open(&opener);
    EXPECT_EQ(host->GetScreen()->opener, &opener);
    const int width = static_cast<int>(-WORLD_WIDTH);
    EXPECT_EQ(log, (std::vector<std::string>{"slide " + std::to_string(width) + " placed", "slide 0 animated",
                                             "pause"}));
    log.clear();
    // Neither the title menu nor the action bar opened it: nothing to go back to, the fight
    // stays paused, but the mode still hears of the saved choices.
    host->DoneUpdateInfo();
    EXPECT_EQ(log, std::vector<std::string>{"mode refresh"});
}

}  // namespace
