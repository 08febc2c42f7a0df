// The main screen's start-up from the save file it finds, its teardown, and its mode changes:
// first run, damaged saves, two screens in one run, the battlefield cleared between modes,
// the camera eased to the new mode and hits handed on.
#include "screen_scene.h"

#include "app/GameNotification.h"
#include "app/graphics/GameEffect.h"
#include "app/ui/ToastMessage.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/factories/BotFactory.h"
#include "fighters/factories/RagdollFactory.h"
#include "items/melee/RDItemTraining.h"
#include "modes/GameProcess.h"
#include "platform/FileSystem.h"
#include "scene/ArenaMap.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "screens/ColorPalette.h"
#include "screens/play/MainActionMenu.h"
#include "widgets/CustomSkin.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

namespace {

using screentest::ScreenScene;

void ExpectColor(GameColor const& c, GameColor const& want)
{
    EXPECT_FLOAT_EQ(c.r, want.r);
    EXPECT_FLOAT_EQ(c.g, want.g);
    EXPECT_FLOAT_EQ(c.b, want.b);
    EXPECT_FLOAT_EQ(c.a, want.a);
}

class MainScreenLifecycle : public ScreenScene {};

TEST_F(MainScreenLifecycle, AFirstRunStartsTheTutorialAndWritesTheSaveFile)
{
    Start();
    Setting* s = context->setting;
    EXPECT_EQ(s->coin, 500);
    EXPECT_EQ(s->selectedMap, SCENE_MAP_GRASS);
    ASSERT_NE(CONFIG, nullptr);
    ASSERT_NE(COLOR_PALETTE, nullptr);
    EXPECT_NE(TOAST_MESSAGE, nullptr);
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_TUTORIAL);
    EXPECT_EQ(screen->GetScene()->sceneMap->mapId, SCENE_MAP_GRASS);
    // The player in the saved palette colours: a light grey body with black eyes.
    RDSkin* skin = screen->GetPlayer()->skin.get();
    ExpectColor(skin->bodyColor, COLOR_PALETTE->GetColor(8));
    ExpectColor(skin->eyeColor, COLOR_PALETTE->GetColor(24));
    EXPECT_GT(skin->bodyColor.r, 0.5f);
    EXPECT_LT(skin->eyeColor.r, 0.1f);
    EXPECT_EQ(screen->GetExtendVariable(EXTEND_FILTER), screen->GetFilterEffect());
    EXPECT_EQ(screen->GetExtendVariable(EXTEND_ACTION_MENU), static_cast<ActionBarButtons*>(screen->GetActionMenu()));
    ASSERT_NE(screen->GetActionMenu(), nullptr);
    EXPECT_TRUE(screen->GetActionMenu()->shown) << "the tutorial is played with the action bar";
    ASSERT_TRUE(platform::FileSystem::Exists(dir.Path() + "setting.dat")) << "saved at the first mode";
    const Setting file = SavedFile();
    EXPECT_FALSE(file.invalid);
    EXPECT_EQ(file.coin, 500);
    EXPECT_EQ(file.storyModeScores.size(), 40u);
    Frames(30);
}

// A file of the current version that no menu wrote: lists too short or too long, a map, mode
// and colours out of range. The screen comes up on the first campaign map and plays; the next
// save holds the repaired lists.
TEST_F(MainScreenLifecycle, ADamagedSaveGivesAWorkingScreen)
{
    WriteSave([](Setting& s) {
        s.storyModeScores = {1, 2};
        s.waveModeScores.clear();
        s.backgrounds = std::vector<int>(30, 2);
        s.selectedMap = -3;
        s.selectedGame = 77;
        s.selectedSpeedMode = 9;
        s.selectedBodyColor = -2147483647;
        s.selectedEyeColor = 100000;
        s.customSkins = {5, -1};
        s.zoom = 90.0f;
    });
    CustomSkin::NEXT_SKIN_CODE = 1;
    Start();
    EXPECT_EQ(CustomSkin::NEXT_SKIN_CODE, 6) << "new skins are numbered after the largest saved one, not the last";
    EXPECT_EQ(screen->GetScene()->sceneMap->mapId, SCENE_MAP_GRASS);
    ExpectColor(screen->GetPlayer()->skin->bodyColor, COLOR_PALETTE->GetColor(0));
    ExpectColor(screen->GetPlayer()->skin->eyeColor, COLOR_PALETTE->GetColor(349));
    Frames(60);
    EXPECT_NE(screen->GetPlayer(), nullptr);
    screen->SwitchGame(PROCESS_PRACTICE);
    Frame();
    const Setting file = SavedFile();
    EXPECT_EQ(file.storyModeScores.size(), 40u);
    EXPECT_EQ(file.waveModeScores, std::vector<int>(8, 1));
    EXPECT_EQ(file.backgrounds, std::vector<int>(8, 2));
    EXPECT_EQ(file.selectedGame, 0);
    EXPECT_EQ(file.selectedSpeedMode, 0);
    EXPECT_FLOAT_EQ(file.zoom, Setting::kMaxZoom);
}

// Two screens one after the other, as the sanitizers watch: the second reads what the first
// saved without doubling its lists, and each leaves no global pointing at what it freed.
TEST_F(MainScreenLifecycle, TwoScreensInOneRunComeAndGoCleanly)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Start();
        EXPECT_EQ(context->setting->storyModeScores.size(), 40u);
        EXPECT_EQ(context->setting->customBots.size(), 1u);
        EXPECT_EQ(RD_FACTORY != nullptr && BOT_FACTORY != nullptr && TOAST_MESSAGE != nullptr, true);
        context->setting->coin += 1;
        screen->SwitchGame(PROCESS_DEMO);
        Frames(40);
        screen->SwitchGame(PROCESS_PRACTICE);
        Frames(40);
        screen.reset();
        EXPECT_EQ(RD_FACTORY, nullptr);
        EXPECT_EQ(BOT_FACTORY, nullptr);
        EXPECT_EQ(TOAST_MESSAGE, nullptr);
        EXPECT_NE(COLOR_PALETTE, nullptr) << "kept for the run";
    }
    EXPECT_EQ(SavedFile().coin, 502);
}

// Listens for the view shake, after the mode has seen the hit.
class ShakeLog : public NotificationDelegate {
public:
    void NotificationCallback(int id, void* data) override
    {
        if (id == NOTIFICATION_IMPACT_SHAKING)
            strengths.push_back(*static_cast<float*>(data));
    }
    std::vector<float> strengths;
};

class Counting : public GameProcess {
public:
    void RagdollBeAttacked(Ragdoll*, b2Body*, float, b2Vec2 const&, HitType, void*) override { ++hits; }
    int hits = 0;
};

TEST_F(MainScreenLifecycle, AModeChangeClearsTheFieldAndEasesTheCameraToTheNewMode)
{
    StartOnArena();
    Frames(12);
    RagdollWorld* world = screen->GetWorld();
    Ragdoll* player = screen->GetPlayer();
    ASSERT_EQ(world->Ragdolls().front(), player);
    for (int i = 0; i < 3; ++i)
        world->AddRagdoll(RD_FACTORY->CreateEnemy(b2Vec2(10.0f + 5.0f * i, 5.0f), 2.0f));
    ASSERT_FALSE(world->Items().empty());
    player->TakeItem(std::unique_ptr<RDItem>(new RDItemTraining(screen->GetProcess()->physicWorld, player->GetPosition())),
                     BODY_LEFT_HAND_BLOCK);
    BattleScene* scene = screen->GetScene();
    const float arenaOffset = scene->bottomOffset;
    EXPECT_FLOAT_EQ(arenaOffset, ArenaMap::kViewOffset);

    context->setting->zoom = 0.9f;
    screen->SwitchGame(static_cast<ProcessMode>(8));
    const std::vector<Ragdoll*> before = world->Ragdolls().ToVector();
    Frame();
    EXPECT_EQ(typeid(*screen->GetProcess()), typeid(GameProcess)) << "any other kind is a plain mode";
    // One after another, 12 frame units apart, counted over the whole list.
    for (size_t i = 1; i < before.size(); ++i) {
        EXPECT_EQ(before[i]->bone->MaxHealth(), 0.0f);
        EXPECT_TRUE(before[i]->dyingCountdown);
        EXPECT_NEAR(before[i]->dyingTime, 12.0f * i - 2.0f - 1.0f, 1.01f) << i;
    }
    EXPECT_TRUE(world->Items().empty());
    EXPECT_EQ(player->GetUsingItem(BODY_LEFT_HAND_BLOCK), nullptr);
    EXPECT_NE(screen->GetZoomTween(), 0);
    Frames(12);
    EXPECT_EQ(screen->GetZoomTween(), 0);
    EXPECT_EQ(screen->GetOffsetTween(), 0);
    EXPECT_NEAR(scene->zoom, 0.9f, 1e-4f);
    // Eased towards 0, which the scene ignores: the last positive offset stays.
    EXPECT_GT(scene->bottomOffset, 0.0f);
    EXPECT_LT(scene->bottomOffset, 0.01f * arenaOffset);
    Frames(12 * static_cast<int>(before.size()));
    EXPECT_EQ(world->Ragdolls().ToVector(), std::vector<Ragdoll*>{player});
}

TEST_F(MainScreenLifecycle, EveryHitOfTheWorldReachesTheModeAndAStrongOneShakesTheView)
{
    class CountingScreen : public ScreenMain {
    protected:
        GameProcess* BuildProcess(ProcessMode mode) override
        {
            return mode == PROCESS_WAVES ? new Counting() : ScreenMain::BuildProcess(mode);
        }
    };
    screen = std::make_unique<CountingScreen>();
    screen->StartScreen();
    screen->SwitchGame(PROCESS_WAVES);
    Frame();
    auto* mode = dynamic_cast<Counting*>(screen->GetProcess());
    ASSERT_NE(mode, nullptr);
    ShakeLog shakes;
    context->notification->AddObserver(&shakes, NOTIFICATION_IMPACT_SHAKING);
    Ragdoll* player = screen->GetPlayer();
    for (HitType type : {HIT_ITEM, HIT_NORMAL, HIT_STRONG, HIT_BLAST, HIT_STUN, HIT_FIRE, HIT_LIGHTNING})
        screen->GetWorld()->RagdollBeAttacked(player, player->bone->Head(), 1.0f, player->GetPosition(), type, nullptr);
    context->notification->RemoveObserver(&shakes, NOTIFICATION_IMPACT_SHAKING);
    EXPECT_EQ(mode->hits, 7);
    EXPECT_EQ(shakes.strengths, std::vector<float>{0.8f});
}

TEST_F(MainScreenLifecycle, AMapLoadedUnderTheDemoRestartsItThere)
{
    // Counts the modes built (a new mode may well take the old one's address).
    class BuildCount : public ScreenMain {
    public:
        int builds = 0;

    protected:
        GameProcess* BuildProcess(ProcessMode mode) override
        {
            ++builds;
            return ScreenMain::BuildProcess(mode);
        }
    };
    auto* counted = new BuildCount();
    screen.reset(counted);
    screen->StartScreen();
    screen->SwitchGame(PROCESS_DEMO);
    Frame();
    const int before = counted->builds;
    screen->GetScene()->ChangeMap(SCENE_MAP_GATE, false);
    Frame();
    EXPECT_EQ(counted->builds, before + 1);
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_DEMO);
    const b2Vec2 v = screen->GetPlayer()->bone->Hip()->GetLinearVelocity();
    EXPECT_LT(v.Length(), 1.0f);
}

}  // namespace
