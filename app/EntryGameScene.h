#pragma once

#include "platform/InputScript.h"
#include "platform/Layer.h"
#include "platform/Scene.h"

#include <memory>
#include <vector>

class GameController;

// The one engine layer of the game: every frame, touch and key reaches the game through it.
// It draws nothing of its own; its draw callback runs the game tick.
class EntryGameScene : public platform::Layer {
public:
    // A scene whose only child is a new EntryGameScene layer; the director initialises it.
    static std::unique_ptr<platform::Scene> CreateScene();

    EntryGameScene();
    // Deletes the controller, then the game service, then the context.
    ~EntryGameScene() override;

    // The start-up sequence: metrics, update and listeners, context, game service,
    // controller with its save data. False when the engine layer fails to initialise.
    bool Init() override;
    // Measures time, releases idle images and delivers the Java side's queued callbacks.
    void Update(float dt) override;
    // Runs one game tick.
    void Draw(platform::Renderer& renderer) override;

    // Write the finger slots of the input record; touch ids above 2 are ignored.
    void OnTouchesBegan(const std::vector<platform::Touch>& touches) override;
    void OnTouchesMoved(const std::vector<platform::Touch>& touches) override;
    void OnTouchesEnded(const std::vector<platform::Touch>& touches) override;
    // Handled exactly as ended.
    void OnTouchesCancelled(const std::vector<platform::Touch>& touches) override;
    // Write the key states of the input record.
    void OnKeyPressed(int keyCode) override;
    void OnKeyReleased(int keyCode) override;

    // The screen manager of the run, owned.
    GameController* controller = nullptr;

    // Touches played by frame (--input), fed through the touch handlers before each tick as if
    // the window had sent them; and the recording of every touch the run gets (--record).
    platform::InputScript script;
    platform::InputRecorder recorder;
    // Game ticks run so far; the touches read by tick N are played and recorded as frame N.
    long ticks = 0;

private:
    void Record(platform::ScriptedTouch::Kind kind, const std::vector<platform::Touch>& touches);
    void PlayScript();
};
