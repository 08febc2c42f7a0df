/*
 * Drives the main screen frame by frame through changes of game mode and checks when modes are
 * built, run and deleted, and what a change does to fighters, items, pause, speed and the save.
 * The fixture owns a screen whose factory method hands out logging modes for chosen kinds, and
 * these append to one shared log that the tests compare as an ordered list. A request to switch is
 * only noted at first; the following frame carries it out, so a test must run a frame before it
 * looks at the new mode. Scripts placed in a mode's update make the request from inside the
 * running mode.
 */
#include "app/data/Setting.h"
#include "app/ui/GameActionManager.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/physics/PhysicWorld.h"
#include "tests/fighters/ragdoll_scene.h"
#include "items/melee/RDItemTraining.h"
#include "modes/PracticeGame.h"
#include "modes/GameProcess.h"
#include "modes/GameProcessDelegate.h"
#include "platform/FileSystem.h"
#include "scene/BattleScene.h"
#include "screens/ScreenMain.h"
#include "tests/support/TestFiles.h"
#include "world_plugins/hit/RDWPStopMotion.h"
#include "world_plugins/hit/StopMotionWatcher.h"
#include "screens/wallets/AdsPacing.h"
#include "screens/play/PlayFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A mode that writes what the screen asks of it into a shared log, and does what a test
// scripts in its Update.
class LogMode : public GameProcess {
public:
    // The log is borrowed and has to stay alive until this object is gone, because the destructor
    // still appends to it.
    LogMode(std::string tag, std::vector<std::string>* out) : name(std::move(tag)), log(out) {}
    ~LogMode() override { log->push_back(name + " deleted"); }

    // Hands the mode's own speed to the screen, 1.0 unless a test changes it. The speed test
    // relies on this: after 0.25 was set by hand, the next mode brings the ratio back to 1.0.
    void InitProcess() override
    {
        log->push_back(name + " init");
        if (processDelegate != nullptr)
            processDelegate->ChangeGameSpeed(speed);
    }
    // The line is logged before the script runs, so whatever the script sets off appears after
    // "update" in the log.
    void Update() override
    {
        log->push_back(name + " update");
        // Calling an empty std::function throws, so a mode without a script has to skip it.
        if (onUpdate)
            onUpdate(this);
    }
    void RagdollBeAttacked(Ragdoll* victim, b2Body*, float, b2Vec2 const&, HitType, void*) override
    {
        hits.push_back(victim);
    }
    void GoodbyeRagdoll(Ragdoll* fighter) override { goodbyes.push_back(fighter); }
    int GetTimeTick() override { return timeTick; }
    bool IsPausable() override { return pausable; }

    std::string name;
    std::vector<std::string>* log;
    // Receives the mode itself, which lets a lambda without captures reach processDelegate.
    std::function<void(LogMode*)> onUpdate;
    std::vector<Ragdoll*> hits;
    // Fighters are kept as bare addresses for comparison. They may already be gone from the world
    // when a test looks, so they must not be dereferenced.
    std::vector<Ragdoll*> goodbyes;
    float speed = 1.0f;
    int timeTick = 1;
    bool pausable = true;
};

// The main screen building log modes for the kinds a test names; the others as the game does.
// It starts in the practice arena (with its bot and weapons), the title menu out of the way.
class TestScreen : public ScreenMain {
public:
    explicit TestScreen(std::vector<std::string>* out) : log(*out) {}
    std::vector<std::string>& log;  // outlives the screen, which deletes the last mode
    std::vector<int> scripted;
    // Set by BuildProcess for scripted kinds only. The screen owns the mode, so the pointer is
    // good until the next change, and building an unscripted kind leaves the old value here.
    LogMode* last = nullptr;

protected:
    ProcessMode FirstProcessMode() const override { return PROCESS_PRACTICE; }
    // The log name carries the number of the kind, so PROCESS_WAVES shows up as "mode 1" and
    // PROCESS_STORY as "mode 7" in the expected lists.
    GameProcess* BuildProcess(ProcessMode mode) override
    {
        if (std::find(scripted.begin(), scripted.end(), mode) == scripted.end())
            return ScreenMain::BuildProcess(mode);
        last = new LogMode("mode " + std::to_string(mode), &log);
        return last;
    }
};

class ModeSwitch : public ragdoll_test::RagdollScene {
protected:
    // The old path is saved in the initialiser list, before the body redirects writing to the
    // temporary directory.
    ModeSwitch() : savedWritable(platform::FileSystem::WritablePath())
    {
        platform::FileSystem::SetWritablePath(dir.Path());
        context->setting = new Setting();
        screen = std::make_unique<TestScreen>(&log);
        // PROCESS_PRACTICE is left out on purpose of this list: the screen then starts with the
        // real PracticeGame, whose bot and items the clearing test needs.
        screen->scripted = {PROCESS_DEMO, PROCESS_WAVES, PROCESS_TUTORIAL, PROCESS_STORY};
        screen->StartScreen();
    }
    ~ModeSwitch() override
    {
        // The screen goes first, while the log still exists and the writable path still points
        // into the temporary directory. Anything it saved on its way out would land there and not
        // in the real location.
        screen.reset();
        platform::FileSystem::SetWritablePath(savedWritable);
    }

    // One tick of the game loop.
    void Frame()
    {
        // Input is reset after update and draw, so both see the same touches and the next tick
        // starts without them.
        screen->Update();
        screen->Draw(context->graphic);
        context->input->ResetInput();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Switches to `mode` and runs the frame that builds it.
    LogMode* SwitchTo(ProcessMode mode)
    {
        // The returned pointer has already been through InitProcess and one Update, since the
        // frame that builds a mode also runs it. Use this for scripted kinds; for others it
        // returns whichever log mode was built before.
        screen->SwitchGame(mode);
        Frame();
        return screen->last;
    }

    testsupport::ScopedTempDir dir;
    std::string savedWritable;
    // Declared before the screen, so it is destroyed after it even without the explicit reset in
    // the destructor.
    std::vector<std::string> log;
    std::unique_ptr<TestScreen> screen;
};

TEST_F(ModeSwitch, TheScreenStartsWithPracticeAndAnUnknownKindIsAPlainMode)
{
    ASSERT_NE(dynamic_cast<PracticeGame*>(screen->GetProcess()), nullptr);
    EXPECT_EQ(screen->GetProcess()->playerRagdoll, screen->GetPlayer());
    for (int kind : {8, -1, 1000}) {
        screen->SwitchGame(static_cast<ProcessMode>(kind));
        Frame();
        GameProcess* plain = screen->GetProcess();
        // typeid compares the exact class. A dynamic_cast to GameProcess would succeed for every
        // derived mode and prove nothing.
        EXPECT_EQ(typeid(*plain), typeid(GameProcess)) << kind;
        EXPECT_EQ(screen->GetProcessMode(), kind);
        EXPECT_TRUE(plain->GetGems().empty());
        EXPECT_FLOAT_EQ(plain->GetGameSpeed(), 1.0f) << "a save without a speed reads as the first run's";
        context->setting->speed = 0.75f;
        context->setting->zoom = 0.9f;
        EXPECT_FLOAT_EQ(plain->GetGameSpeed(), 0.75f);
        EXPECT_FLOAT_EQ(plain->GetViewZoom(), 0.9f);
        // Puts speed and zoom back to zero for the next kind in the loop; otherwise its check for
        // 1.0 would read the 0.75 left over from this round.
        context->setting->speed = context->setting->zoom = 0.0f;
    }
}

// A mode asking for another from its Update keeps running to the end of that frame; the next
// frame first deletes it and builds the new one, which then runs in that same frame.
TEST_F(ModeSwitch, ReplaceDuringUpdateHappensAtTheStartOfTheNextFrame)
{
    LogMode* waves = SwitchTo(PROCESS_WAVES);
    ASSERT_NE(waves, nullptr);
    EXPECT_EQ(waves->processDelegate, static_cast<GameProcessDelegate*>(screen.get()));
    EXPECT_EQ(waves->ragdollWorld, screen->GetWorld());
    EXPECT_NE(waves->physicWorld, nullptr);
    EXPECT_EQ(waves->battleScene, screen->GetScene());
    // Deleting the mode inside this call would destroy both the object and the lambda that are
    // still executing, which is why the request has to wait.
    waves->onUpdate = [](LogMode* self) { self->processDelegate->SwitchGame(PROCESS_STORY); };
    // Drops the init and update lines that SwitchTo caused, so the comparison starts with the next
    // frame.
    screen->log.clear();
    Frame();
    EXPECT_EQ(screen->log, (std::vector<std::string>{"mode 1 update"}));
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_WAVES);
    Frame();
    // The log was not cleared in between, so the first entry is still the update of the frame
    // before.
    EXPECT_EQ(screen->log, (std::vector<std::string>{"mode 1 update", "mode 1 deleted", "mode 7 init", "mode 7 update"}));
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_STORY);
}

// The old mode's fighters go with no health, one after another, unheard by the new mode; the
// player stays with empty hands and every loose item goes.
TEST_F(ModeSwitch, AChangeClearsTheOldModesFightersAndItems)
{
    Frames(5);
    RagdollWorld* world = screen->GetWorld();
    ASSERT_GE(world->Ragdolls().size(), 2u) << "the practice bot is in";
    // One item lies loose in the arena and another is put in the player's hand, because a change
    // has to remove both kinds.
    world->AddItem(std::make_unique<RDItemTraining>(screen->GetProcess()->physicWorld, b2Vec2(-10.0f, 5.0f)));
    screen->GetPlayer()->TakeItem(std::unique_ptr<RDItem>(new RDItemTraining(screen->GetProcess()->physicWorld, screen->GetPlayer()->GetPosition())),
                                  BODY_RIGHT_HAND_BLOCK);
    LogMode* waves = SwitchTo(PROCESS_WAVES);
    EXPECT_TRUE(world->Items().empty());
    EXPECT_EQ(screen->GetPlayer()->GetUsingItem(BODY_RIGHT_HAND_BLOCK), nullptr);
    // The old fighters are still in the list right after the change, but with a maximum health of
    // 0 and no control; they leave during the frames that follow.
    for (size_t i = 0; i < world->Ragdolls().size(); ++i) {
        Ragdoll* fighter = world->Ragdolls()[i];
        if (fighter == screen->GetPlayer())
            continue;
        EXPECT_EQ(fighter->bone->MaxHealth(), 0.0f);
        EXPECT_FALSE(fighter->controlEnabled);
    }
    Frames(60);
    ASSERT_EQ(world->Ragdolls().size(), 1u) << "only the player is left";
    EXPECT_TRUE(waves->goodbyes.empty()) << "the new mode never hears of the old fighters";

    // A fighter of its own leaving reaches it, and so does every hit, after the plug-ins.
    Ragdoll* own = world->AddRagdoll(RD_FACTORY->CreateEnemy(b2Vec2(20.0f, 5.0f), 2.0f));
    own->bone->ResetHealth(50.0f);
    world->RagdollBeAttacked(own, own->bone->Head(), 5.0f, b2Vec2(1.0f, 0.0f), HIT_NORMAL, nullptr);
    EXPECT_EQ(waves->hits, (std::vector<Ragdoll*>{own}));
    // Zero health together with a dying time of 0 lets the world remove the fighter in the very
    // next frame instead of after its usual delay.
    own->bone->SetHealth(0.0f);
    own->dyingTime = 0.0f;
    Frame();
    EXPECT_EQ(waves->goodbyes, (std::vector<Ragdoll*>{own}));
}

TEST_F(ModeSwitch, PauseStopsTheBattleOnlyForAPausableModeAndResumesLaterOutsideTheDemo)
{
    LogMode* waves = SwitchTo(PROCESS_WAVES);
    Frames(10);
    Ragdoll* player = screen->GetPlayer();
    screen->GetPlayFlow()->PauseGame();
    ASSERT_TRUE(context->paused);
    const b2Vec2 at = player->bone->Head()->GetPosition();
    // With this speed a single physics step would move the head, so an unchanged position proves
    // that none ran.
    player->bone->Head()->SetLinearVelocity(b2Vec2(20.0f, 0.0f));
    screen->log.clear();
    Frames(5);
    EXPECT_EQ(player->bone->Head()->GetPosition(), at) << "no physics while paused";
    EXPECT_EQ(screen->log.size(), 5u) << "the mode runs on while paused";
    // Read before the wait begins, to show that the 60 paused frames do not count towards it.
    const float relax = screen->GetAds()->GetRelaxTimer();
    screen->GetPlayFlow()->Resume();
    // The wait is a timer of the screen's menus, which run while the game is paused.
    auto tick = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // Frame does not process the actions itself, so the loop runs them after each one to
            // let the resume timer advance.
            Frame();
            GameActionManager::Process();
        }
    };
    tick(60);
    EXPECT_TRUE(context->paused) << "60 whole frames after closing";
    EXPECT_FLOAT_EQ(screen->GetAds()->GetRelaxTimer(), relax);
    tick(1);
    EXPECT_FALSE(context->paused);
    // The pause ended in the action step, after that tick's frame had already run paused. One more
    // frame is needed before the body moves.
    Frame();
    EXPECT_NE(player->bone->Head()->GetPosition(), at);

    waves->pausable = false;
    screen->GetPlayFlow()->PauseGame();
    EXPECT_FALSE(context->paused) << "a mode that may not be paused keeps running";

    LogMode* demo = SwitchTo(PROCESS_DEMO);
    ASSERT_NE(demo, nullptr);
    screen->GetPlayFlow()->PauseGame();
    ASSERT_TRUE(context->paused);
    screen->GetPlayFlow()->Resume();
    EXPECT_FALSE(context->paused) << "the demo goes on at once";
}

TEST_F(ModeSwitch, TheTimeTickPacesTheRelaxTimerAndModesSetTheSpeed)
{
    LogMode* waves = SwitchTo(PROCESS_WAVES);
    float before = screen->GetAds()->GetRelaxTimer();
    Frames(10);
    EXPECT_FLOAT_EQ(screen->GetAds()->GetRelaxTimer() - before, 10.0f);
    waves->timeTick = 0;
    // The starting value is read again, since the first ten frames have already added 10 to it.
    before = screen->GetAds()->GetRelaxTimer();
    Frames(10);
    EXPECT_FLOAT_EQ(screen->GetAds()->GetRelaxTimer(), before) << "a time tick of 0 stops it";
    screen->GetAds()->DelayAds(60.0f);
    EXPECT_FLOAT_EQ(screen->GetAds()->GetRelaxTimer(), before - 60.0f);

    screen->ChangeGameSpeed(0.25f);
    EXPECT_FLOAT_EQ(WORLD_SPEED_RATIO, 0.25f);
    EXPECT_FLOAT_EQ(waves->physicWorld->speedFactor, 0.25f);
    // A step is the speed divided by 60: 0.25 / 60 is about 0.00417 seconds of simulated time.
    EXPECT_FLOAT_EQ(waves->physicWorld->stepTime, 0.25f / 60.0f);
    SwitchTo(PROCESS_STORY);
    EXPECT_FLOAT_EQ(WORLD_SPEED_RATIO, 1.0f) << "the new mode sets its speed at its start";
}

// The tutorial ending in the demo counts as finished once; the change happens at the next frame
// and writes the save.
TEST_F(ModeSwitch, TheEndOfTheTutorialReachesTheScreen)
{
    LogMode* tutorial = SwitchTo(PROCESS_TUTORIAL);
    ASSERT_EQ(context->setting->level, 0);
    tutorial->onUpdate = [](LogMode* self) { self->processDelegate->SwitchGame(PROCESS_DEMO); };
    Frame();
    // The level rises in the frame of the request, while the tutorial is still the current mode;
    // the demo and the save file follow one frame later.
    EXPECT_EQ(context->setting->level, 1);
    Frame();
    EXPECT_EQ(screen->GetProcessMode(), PROCESS_DEMO);
    EXPECT_TRUE(platform::FileSystem::Exists(dir.Path() + "setting.dat"));

    context->setting->level = 5;
    tutorial = SwitchTo(PROCESS_TUTORIAL);
    tutorial->onUpdate = [](LogMode* self) { self->processDelegate->SwitchGame(PROCESS_DEMO); };
    // One frame for the request and one for the change.
    Frames(2);
    EXPECT_EQ(context->setting->level, 5) << "only the first completion raises the level";
    EXPECT_FALSE(screen->GetAds()->IsRelaxTime()) << "no advertising network in the tests";
}

TEST_F(ModeSwitch, TheShakingSwitchTurnsHitStopOffAndEndsTheStopsUnderWay)
{
    RDWPStopMotion* stop = screen->GetStopMotion();
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(stop->enabled) << "every start switches it on";
    EXPECT_TRUE(context->setting->shakingEffect);
    // A copy of the list, so the two pointers stay at hand whatever happens to the world's own
    // container.
    std::vector<Ragdoll*> fighters = screen->GetWorld()->Ragdolls().ToVector();
    ASSERT_GE(fighters.size(), 2u);
    // A stop is planted by hand, which gives the switch something to end without needing a real
    // hit.
    stop->watchers.push_back(std::make_unique<StopMotionWatcher>(fighters[0], fighters[1]));
    screen->StopMotionAction();
    EXPECT_FALSE(stop->enabled);
    EXPECT_FALSE(context->setting->shakingEffect);
    EXPECT_TRUE(stop->watchers.empty());
    // The action is a toggle: the first call turned the plug-in and the saved setting off, the
    // second turns the plug-in on again.
    screen->StopMotionAction();
    EXPECT_TRUE(stop->enabled);
}

}  // namespace
