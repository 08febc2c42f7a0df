#pragma once

#include "app/GameScreen.h"

class GameImage;
class GameImageManager;
class GameSoundManager;
class GameSprite;

// The first screen of the run: the tiled door background and the logo, which fills from left
// to right while every image of the image preload list and then every sound of the sound
// preload list is loaded, a fixed batch per step, spread over about 1.5 seconds of real time.
// Then it asks for the main screen.
class ScreenLoading : public GameScreen {
public:
    ScreenLoading();
    // Deletes both sprites and the pictures the screen loaded itself.
    ~ScreenLoading() override;

    // Loads the two pictures and plans the steps from the sizes of the preload lists.
    void StartScreen() override;
    // Makes one loading step when its time has come (at most one per tick).
    void Update() override;
    // Draws the background, then the left `progress` of the logo.
    void Draw(GameGraphic* graphic) override;

    GameImageManager* imageManager = nullptr;
    GameSoundManager* soundManager = nullptr;
    // "game_images/logo", 30 world units wide; null when neither it nor a default exists.
    GameSprite* logo = nullptr;
    // "game_images/door_bg", tiled over the visible world; null likewise.
    GameSprite* background = nullptr;
    // 0 loading images, 1 loading sounds.
    int phase = 0;
    // Assets loaded per step.
    int batchSize = 1;
    // 1 / the number of assets.
    float progressStep = 1.0f;
    // 0..1, the part of the logo shown.
    float progress = 0.0f;
    // Seconds since the screen started.
    float timer = 0.0f;
    // The time of the next step.
    float nextStep = 0.0f;
    // Seconds between steps.
    float stepInterval = 0.0f;
    // The main screen has been asked for.
    bool finished = false;

private:
    // A sprite of the picture `name` loaded on its own; falls back to the default image (not
    // owned) when the picture is missing; null when there is neither.
    GameSprite* MakeSprite(char const* name);
    // Loads up to batchSize preloaded images; true when the list is done.
    bool LoadImageBatch();
    // Loads up to batchSize preloaded sounds; true when the list is done.
    bool LoadSoundBatch();
    // Deletes a sprite and, when the screen loaded it itself, its picture.
    static void DeleteSprite(GameSprite*& sprite);
};
