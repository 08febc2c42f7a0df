/*
 * Builds the run's global objects in Init and then drives them from the engine's callbacks. Update
 * keeps the clock and delivers queued ids, while Draw plays the scripted touches and runs the game
 * tick. Window touches and scripted ones pass through the same handlers, which record them first
 * and then write them to the input record that the tick reads and rolls over at its end.
 */
#include "app/EntryGameScene.h"

#include "app/GameContext.h"
#include "app/GameController.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/GameService.h"
#include "app/ui/GameInput.h"
#include "platform/Director.h"
#include "platform/Engine.h"

#include <cstdio>
#include <string>

std::unique_ptr<platform::Scene> EntryGameScene::CreateScene()
{
    return std::make_unique<platform::Scene>(std::make_unique<EntryGameScene>());
}

EntryGameScene::EntryGameScene() = default;

EntryGameScene::~EntryGameScene()
{
    // The context goes last: the controller and the service both remove their registrations from
    // its notification centre while being deleted.
    delete controller;
    controller = nullptr;
    delete GAME_SERVICE;
    GAME_SERVICE = nullptr;
    delete GAME_CONTEXT;
    GAME_CONTEXT = nullptr;
}

bool EntryGameScene::Init()
{
    // Leaving here keeps the controller and both globals null, which the deletes in the destructor
    // accept.
    if (!platform::Layer::Init())
        return false;

    platform::Director& director = platform::Director::Get();
    const platform::Size visible = director.VisibleSize();
    platform::Rect safe{0.0f, 0.0f, visible.width, visible.height};
    if (director.GetView() != nullptr)
        safe = director.GetView()->SafeAreaRect();
    // Gaps between the visible surface and the safe rectangle, with y counted from the bottom: a
    // visible height of 800 with safe.y 20 and safe.height 740 gives top 40 and bottom 20.
    float insets[4] = {
        visible.height - safe.height - safe.y,  // top
        safe.y,                                 // bottom
        safe.x,                                 // left
        visible.width - safe.width - safe.x,    // right
    };
    // Has to precede InitContext, which copies the screen size stored here into the camera.
    InitEnvironmentVariable(visible.width, visible.height, insets, director.Dpi());

    ScheduleUpdate();
    EnableTouches();
    EnableKeyboard();

    GAME_CONTEXT = new GameContext();
    GAME_CONTEXT->InitContext();

    // The advertising service observes the notification centre, so it comes after the context.
    GAME_SERVICE = new GameService(new AdsService());

    // The controller observes the Java side's pause, so it too needs the context.
    controller = new GameController();
    // Creates only the save data. The first screen is built by the first tick, because the manager
    // starts with a switch pending.
    controller->Init(GAME_CONTEXT);

    // A script or recording that cannot be opened is reported on stderr and does not make Init
    // fail.
    if (const platform::Engine* engine = platform::Engine::Current()) {
        std::string problem;
        const std::string& input = engine->Options().inputFile;
        if (!input.empty() && !script.Load(input, problem))
            std::fprintf(stderr, "tamberk_game: cannot play %s: %s\n", input.c_str(), problem.c_str());
        const std::string& record = engine->Options().recordFile;
        if (!record.empty() && !recorder.Open(record, visible.width, visible.height, problem))
            std::fprintf(stderr, "tamberk_game: cannot write the recording %s: %s\n", record.c_str(), problem.c_str());
    }
    return true;
}

void EntryGameScene::Update(float dt)
{
    GAME_CONTEXT->MeasureFrameTime(dt);
    GAME_CONTEXT->ReleaseIdleImages();
    // NativeCallback only queues ids under a lock; their observers run here, on the engine's
    // thread.
    GAME_CONTEXT->notification->FlushNativeCallback();
    platform::Layer::Update(dt);
}

void EntryGameScene::Draw(platform::Renderer& renderer)
{
    platform::Layer::Draw(renderer);
    // ticks + 1 is this tick's frame until it ends: the touches played now are read by it, as
    // are those the window sent since the last tick.
    PlayScript();
    controller->GameLoopProcess();
    // Raised after the tick: once five ticks have run, a touch arriving before the next Draw is
    // recorded as frame 6, and on playback that Draw asks the script for frame 6 before its tick.
    ++ticks;
}

void EntryGameScene::PlayScript()
{
    if (script.Done())
        return;
    const platform::Size visible = platform::Director::Get().VisibleSize();
    for (const platform::ScriptedTouch& t : script.Take(ticks + 1, visible.width, visible.height)) {
        // Each scripted touch is handed over alone, so a press and a release on the same frame
        // keep the script's order.
        const std::vector<platform::Touch> touches{platform::Touch{t.finger, platform::Vec2{t.x, t.y}}};
        if (t.kind == platform::ScriptedTouch::Kind::Down)
            OnTouchesBegan(touches);
        else if (t.kind == platform::ScriptedTouch::Kind::Move)
            OnTouchesMoved(touches);
        else
            OnTouchesEnded(touches);
    }
}

void EntryGameScene::Record(platform::ScriptedTouch::Kind kind, const std::vector<platform::Touch>& touches)
{
    if (!recorder.IsOpen())
        return;
    for (const platform::Touch& touch : touches) {
        // Leaves the touch out of the recording only; the handler still passes it to the input
        // record.
        if (touch.id < 0 || touch.id >= platform::InputScript::kMaxFingers)
            continue;
        platform::ScriptedTouch line;
        // Touches that arrive between ticks are read by the next one.
        line.frame = ticks + 1;
        line.kind = kind;
        line.finger = touch.id;
        line.x = touch.location.x;
        line.y = touch.location.y;
        recorder.Write(line);
    }
}

void EntryGameScene::OnTouchesBegan(const std::vector<platform::Touch>& touches)
{
    Record(platform::ScriptedTouch::Kind::Down, touches);
    for (const platform::Touch& touch : touches)
        GAME_CONTEXT->input->TouchBegan(touch.id, touch.location.x, touch.location.y);
}

void EntryGameScene::OnTouchesMoved(const std::vector<platform::Touch>& touches)
{
    Record(platform::ScriptedTouch::Kind::Move, touches);
    for (const platform::Touch& touch : touches)
        GAME_CONTEXT->input->TouchMoved(touch.id, touch.location.x, touch.location.y);
}

void EntryGameScene::OnTouchesEnded(const std::vector<platform::Touch>& touches)
{
    Record(platform::ScriptedTouch::Kind::Up, touches);
    for (const platform::Touch& touch : touches)
        GAME_CONTEXT->input->TouchEnded(touch.id, touch.location.x, touch.location.y);
}

void EntryGameScene::OnTouchesCancelled(const std::vector<platform::Touch>& touches)
{
    // Recorded as Up too, so a playback ends the touch in the same way.
    OnTouchesEnded(touches);
}

void EntryGameScene::OnKeyPressed(int keyCode)
{
    GAME_CONTEXT->input->KeyPressed(keyCode);
}

void EntryGameScene::OnKeyReleased(int keyCode)
{
    GAME_CONTEXT->input->KeyReleased(keyCode);
}
