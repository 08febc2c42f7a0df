// The two arcade modes on the real main screen drawn with real GL on SDL's offscreen driver:
// the shooting mode with enemies landing, its kill counter, record and part-charged support
// rifle; meteor survival with rocks flying at the translucent master inside its ring. Set
// TAMBERK_TEST_SHOTS to a folder to keep the pictures for a look.

#include "app/data/Config.h"
#include "app/data/DefaultSetting.h"
#include "app/data/Setting.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "fighters/body/Ragdoll.h"
#include "modes/meteor/BreakableItem.h"
#include "modes/meteor/MeteorGame.h"
#include "modes/meteor/RingBarrier.h"
#include "modes/shooting/ShootingGame.h"
#include "scene/BattleScene.h"
#include "screens/ScreenMain.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

class ArcadeScreenshot : public testsupport::OffscreenGameTest {
protected:
    void TearDown() override
    {
        screen.reset();
        if (CONFIG != nullptr)
            *CONFIG = Config();
        OffscreenGameTest::TearDown();
    }

    template <class Mode>
    Mode* StartMode(ProcessMode mode)
    {
        std::srand(5);
        context->setting = new Setting();
        screen = std::make_unique<ScreenMain>();
        screen->StartScreen();
        if (CONFIG != nullptr)
            *CONFIG = Config();
        screen->SwitchGame(mode);
        Frames(1);
        return dynamic_cast<Mode*>(screen->GetProcess());
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            screen->Update();
            GameActionManager::Process();
            context->input->ResetInput();
        }
    }
    bool ShootScreen(char const* name, platform::Image& shot)
    {
        viewCentre = screen->GetScene()->cameraCenter;
        const bool ok = Shoot(name, shot, [&](GameGraphic* g) { screen->Draw(g); }, GameColor(0, 0, 0, 1));
        testsupport::KeepShot(dir.Path(), name);
        return ok;
    }
    // Pixels of the picture's rectangle (x0, y0)-(x1, y1), y down, passing `test`.
    static int Count(const platform::Image& shot, int x0, int y0, int x1, int y1,
                     std::function<bool(const uint8_t*)> const& test)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(shot.Data() + (static_cast<size_t>(y) * shot.Width() + x) * 4) ? 1 : 0;
        return n;
    }

    std::unique_ptr<ScreenMain> screen;
};

TEST_F(ArcadeScreenshot, ShootingShowsTheCountersAndTheChargingRifle)
{
    auto* mode = StartMode<ShootingGame>(PROCESS_SHOOTING);
    ASSERT_NE(mode, nullptr);
    mode->UseGem(GEM_SNIPER);
    mode->ButtonClickEventHandler(mode->supportButton.get());
    mode->supportCharge = 0.6f;
    mode->SpawEnemyRagdoll();
    mode->SpawEnemyRagdoll();
    Frames(240);
    mode->killCount = 123;
    platform::Image shot;
    ASSERT_TRUE(ShootScreen("shooting.png", shot));
    // The kill count in green at the top centre, the record banner's gold at the top right.
    auto green = [](const uint8_t* c) { return c[1] > 120 && c[0] < 140 && c[2] < 140 && c[1] > c[0] + 40; };
    auto gold = [](const uint8_t* c) { return c[0] > 90 && c[1] > 60 && c[2] < 60; };
    EXPECT_GT(Count(shot, 150, 0, 210, 40, green), 20) << "kill count";
    EXPECT_GT(Count(shot, 240, 0, 400, 40, gold), 40) << "record banner";
}

TEST_F(ArcadeScreenshot, MeteorShowsRocksTheRingAndTheClock)
{
    auto* mode = StartMode<MeteorGame>(PROCESS_METEOR);
    ASSERT_NE(mode, nullptr);
    mode->UseGem(GEM_MORE_BARRIER);
    Frames(90);
    for (int i = 0; i < 4; ++i)
        mode->SpawMeteor();
    Frames(50);
    // Two rocks already in sight, on their way in, and one just broken.
    const b2Vec2 centre = mode->master->GetPosition();
    const b2Vec2 places[] = {{-15.0f, 8.0f}, {14.0f, 9.0f}, {-12.0f, -4.0f}};
    for (b2Vec2 const& at : places) {
        auto rock = std::make_unique<BreakableItem>(screen->GetPhysics(), true, centre + at, b2Vec2(7.0f, 5.5f));
        rock->body->SetLinearVelocity(-1.0f * at);
        rock->body->SetAngularVelocity(1.0f);
        mode->meteors.push_back(std::move(rock));
    }
    Frames(6);
    mode->meteors.back()->BreakRock();
    Frames(4);
    ASSERT_NE(mode->ringBarrier->barrierBody, nullptr);
    platform::Image shot;
    ASSERT_TRUE(ShootScreen("meteor.png", shot));
    auto cyan = [](const uint8_t* c) { return c[2] > 150 && c[1] > 120 && c[0] < 200 && c[2] > c[0] + 30; };
    EXPECT_GT(Count(shot, 0, 0, 400, 300, cyan), 100) << "the ring";
    auto green = [](const uint8_t* c) { return c[1] > 120 && c[0] < 140 && c[2] < 140 && c[1] > c[0] + 40; };
    EXPECT_GT(Count(shot, 140, 0, 260, 30, green), 20) << "the clock";
}

}  // namespace
