#pragma once

#include <cstdint>

class GameCamera;
class GameGraphic;
class GameImageManager;
class GameInput;
class GameNotification;
class GameSoundManager;
class Setting;

// The per-run context: the services every part of the game uses and the frame clock.
// One exists for the whole run, reached through GAME_CONTEXT; every pointer is owned.
class GameContext {
public:
    // Creates the services (input record zeroed, notification centre active) and registers
    // the notification centre as the receiver of the Java side's callbacks. Reads the screen
    // metrics, so InitEnvironmentVariable must have run.
    GameContext();
    // Deletes the save data, input record, drawing facade, camera, sound manager, image
    // manager and notification centre, in that order.
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // Loads the sound preload list, the image list (its first image becomes the default) and
    // the image preload list, then binds the camera and takes the first view.
    void InitContext();

    // Time measuring of one engine frame of dt seconds: keeps frameTime and, once a second,
    // recomputes frameFactor = min(1, 60 / frames counted in that second).
    void MeasureFrameTime(float dt);

    // Counts down the idle counter of every image and frees the textures of those not drawn
    // for 10 frames.
    void ReleaseIdleImages();

    // Start of a game tick: empties the drawing lists of the last frame.
    void BeginDrawingFrame();
    // A new screen starts: camera at zoom 1 and centre (0, 0) without saved views, colour
    // stack emptied, colours opaque white.
    void ResetView();
    // Just before the screen draws: colours opaque white.
    void PrepareScreenDraw();

    GameInput* input = nullptr;
    GameGraphic* graphic = nullptr;
    GameCamera* camera = nullptr;
    GameSoundManager* soundManager = nullptr;
    GameImageManager* imageManager = nullptr;
    GameNotification* notification = nullptr;
    // Null until the screen manager's Init creates it.
    Setting* setting = nullptr;

    // Seconds of the last engine frame.
    float frameTime = 0.0f;
    // Advance per tick in frame units of 1/60 s; never above 1.
    float frameFactor = 1.0f;
    // Seconds accumulated towards the next frame-factor update.
    float secondTimer = 0.0f;
    // Frames counted since the last frame-factor update.
    int32_t frameCounter = 0;
    // The game's own pause, set by the main screen; it does not stop the tick.
    bool paused = false;
};
