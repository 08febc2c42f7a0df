// The demo mode on the real main screen: the player's fighter hovers above the map's fixed
// point with an idle AI control, bobbing, and the demo's time does not pace the advertising.

#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/ui/GameActionManager.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/RDControlAI.h"
#include "tests/fighters/ragdoll_scene.h"
#include "modes/AutoGame.h"
#include "platform/FileSystem.h"
#include "scene/BattleScene.h"
#include "screens/ScreenMain.h"
#include "tests/support/TestFiles.h"
#include "screens/wallets/AdsPacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

class DemoMode : public ragdoll_test::RagdollScene {
protected:
    DemoMode() : savedWritable(platform::FileSystem::WritablePath())
    {
        platform::FileSystem::SetWritablePath(dir.Path());
        context->setting = new Setting();
        screen = std::make_unique<ScreenMain>();
        screen->StartScreen();
        screen->SwitchGame(PROCESS_DEMO);
        Frame();
    }
    ~DemoMode() override
    {
        screen.reset();
        platform::FileSystem::SetWritablePath(savedWritable);
    }
    // One tick of the game loop: the screen, then every tween and timer.
    void Frame()
    {
        screen->Update();
        GameActionManager::Process();
        screen->Draw(context->graphic);
        context->input->ResetInput();
    }

    testsupport::ScopedTempDir dir;
    std::string savedWritable;
    std::unique_ptr<ScreenMain> screen;
};

TEST_F(DemoMode, TheFighterHoversAndBobsAboveTheFixedPoint)
{
    auto* demo = dynamic_cast<AutoGame*>(screen->GetProcess());
    ASSERT_NE(demo, nullptr) << "mode 0 builds the demo";
    Ragdoll* player = screen->GetPlayer();
    EXPECT_NE(dynamic_cast<RDControlAI*>(player->control.get()), nullptr);
    EXPECT_FALSE(player->CanPickupItem());
    EXPECT_FLOAT_EQ(player->bone->MaxHealth(), 1e9f);
    EXPECT_GE(player->bone->PainTimer(), 1e8f) << "in pain for the whole demo, so it never acts";
    EXPECT_FLOAT_EQ(WORLD_SPEED_RATIO, 1.0f) << "a save without a speed runs the demo at full speed";

    const b2Vec2 fixed = demo->battleScene->fixedPoint;
    const float relax = screen->GetAds()->GetRelaxTimer();
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int i = 0; i < 400; ++i) {
        Frame();
        lowest = std::min(lowest, demo->GetBobOffset());
        highest = std::max(highest, demo->GetBobOffset());
        // Placed each frame before the physics step, which the pose's springs nudge it by.
        ASSERT_NEAR(player->GetPosition().x, fixed.x, 1.0f) << i;
        ASSERT_NEAR(player->GetPosition().y, fixed.y + 4.2f + demo->GetBobOffset(), 1.0f) << i;
    }
    // Half a swing at 0.03 a frame unit at most, tweened linearly both ways: 0.675 each way.
    EXPECT_NEAR(lowest, -0.675f, 0.05f);
    EXPECT_NEAR(highest, 0.675f, 0.05f);
    EXPECT_FLOAT_EQ(screen->GetAds()->GetRelaxTimer(), relax) << "the demo does not pace the interstitials";
    EXPECT_EQ(demo->GetTimeTick(), 0);
}

}  // namespace
