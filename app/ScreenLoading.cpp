/*
 * Loads the preload lists in timed batches while the logo fills to show the progress. StartScreen
 * builds the two sprites and derives batch size and interval from the list lengths, so it must run
 * before Update, and it needs GAME_CONTEXT. Update works through the images first and the sounds
 * after, and Draw cuts the logo at the progress reached. The positions in the lists are kept in
 * the managers, and StartScreen does not rewind them.
 */
#include "app/ScreenLoading.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"

#include <vector>

namespace {

constexpr char kLogoName[] = "game_images/logo";
constexpr char kDoorName[] = "game_images/door_bg";
// World width of the logo; its height follows the picture's proportions.
constexpr float kLogoWidth = 30.0f;
// At most this many steps, whatever the number of assets.
constexpr int kMaxSteps = 90;
// Real time over which the steps are spread.
constexpr float kLoadingSeconds = 1.5000001f;

}  // namespace

ScreenLoading::ScreenLoading() = default;

ScreenLoading::~ScreenLoading() {
    DeleteSprite(logo);
    DeleteSprite(background);
}

void ScreenLoading::DeleteSprite(GameSprite*& sprite) {
    delete sprite;
    sprite = nullptr;
}

GameSprite* ScreenLoading::MakeSprite(char const* name) {
    GameImage* image = imageManager != nullptr ? imageManager->LoadImage(name) : nullptr;
    if (image != nullptr) {
        // Not in the image list: the sprite deletes it with itself.
        image->spriteOwned = true;
    } else if (imageManager != nullptr) {
        image = imageManager->defaultImage;
    }
    return image != nullptr ? new GameSprite(image) : nullptr;
}

void ScreenLoading::StartScreen() {
    phase = 0;
    timer = 0.0f;
    nextStep = 0.0f;
    finished = false;
    imageManager = GAME_CONTEXT->imageManager;
    soundManager = GAME_CONTEXT->soundManager;

    background = MakeSprite(kDoorName);
    if (background != nullptr) {
        // The picture repeats over the view at its own scale.
        background->size.Set(WORLD_WIDTH, WORLD_HEIGHT);
        background->tileSize = background->naturalSize;
        background->tiling = true;
        for (GameImage* frame : background->frames) {
            frame->repeat = true;
            frame->ApplyRepeatParameters();
        }
    }
    logo = MakeSprite(kLogoName);
    // The width test guards the division; without a width the sprite keeps the size it was made
    // with. A picture of 200 by 100 becomes 30 by 15.
    if (logo != nullptr && logo->naturalSize.x > 0.0f) {
        logo->size.Set(kLogoWidth, kLogoWidth * logo->naturalSize.y / logo->naturalSize.x);
    }

    progress = 0.0f;
    const int imageCount = imageManager != nullptr ? static_cast<int>(imageManager->preloadNames.size()) : 0;
    const int soundCount = soundManager != nullptr ? static_cast<int>(soundManager->preloadNames.size()) : 0;
    const int n = imageCount + soundCount;
    if (n <= 0) {
        // Nothing to load: the two (empty) steps follow one another at once.
        progressStep = 1.0f;
        batchSize = 1;
        stepInterval = 0.0f;
        return;
    }
    progressStep = 1.0f / static_cast<float>(n);
    // A division rounded up: 200 assets give batches of 199 / 90 + 1 = 3, planned as 199 / 3 + 1 =
    // 67 steps about 0.022 seconds apart.
    batchSize = (n - 1) / kMaxSteps + 1;
    stepInterval = kLoadingSeconds / static_cast<float>((n - 1) / batchSize + 1);
}

bool ScreenLoading::LoadImageBatch() {
    // Without a manager the phase counts as done, so the main screen is still reached.
    if (imageManager == nullptr) {
        return true;
    }
    std::vector<std::string> const& names = imageManager->preloadNames;
    for (int i = 0; i < batchSize; ++i) {
        // Catches an empty or already finished list before names is indexed.
        if (imageManager->preloadIndex >= static_cast<int>(names.size())) {
            return true;
        }
        GameImage* image = imageManager->FindLastImage(names[imageManager->preloadIndex].c_str());
        if (image != nullptr) {
            image->LoadImage(image->path.c_str(), image->restoreOrder, false);
        }
        // Moves on even when the name matched no image, so a missing one cannot hold up the
        // loading.
        imageManager->preloadIndex += 1;
        // Checked again after the load, so a list that ends exactly with the batch finishes in
        // this step and needs no extra one.
        if (imageManager->preloadIndex >= static_cast<int>(names.size())) {
            return true;
        }
    }
    return false;
}

bool ScreenLoading::LoadSoundBatch() {
    if (soundManager == nullptr) {
        return true;
    }
    std::vector<std::string> const& names = soundManager->preloadNames;
    for (int i = 0; i < batchSize; ++i) {
        if (soundManager->preloadIndex >= static_cast<int>(names.size())) {
            return true;
        }
        soundManager->LoadSound(names[soundManager->preloadIndex].c_str());
        soundManager->preloadIndex += 1;
        if (soundManager->preloadIndex >= static_cast<int>(names.size())) {
            return true;
        }
    }
    return false;
}

void ScreenLoading::Update() {
    if (finished) {
        return;
    }
    // Real seconds, not frame units: loading takes the same time on every device.
    timer += GAME_CONTEXT->frameTime;
    if (timer < nextStep) {
        return;
    }
    // Advanced by one interval, not set from the current time, so after a slow tick the next ticks
    // each make a step until the schedule is caught up.
    nextStep += stepInterval;
    if (phase == 0) {
        // A step never mixes the two lists: the step that ends the images loads no sound.
        if (LoadImageBatch()) {
            phase = 1;
        }
    } else if (LoadSoundBatch()) {
        finished = true;
        progress = 1.0f;
        if (delegate != nullptr) {
            delegate->ChangeScreen(SCREEN_ID_MAIN, nullptr);
        }
        return;
    }
    progress += progressStep * static_cast<float>(batchSize);
    // A short last image batch counts as a full one, so the sum can pass 1 before the sounds end:
    // 100 images and 100 sounds in batches of 3 reach 67 * 0.015 = 1.005.
    if (progress > 1.0f) {
        progress = 1.0f;
    }
}

void ScreenLoading::Draw(GameGraphic* graphic) {
    if (background != nullptr) {
        background->Draw(graphic);
    }
    GameImage* image = logo != nullptr ? logo->CurrentImage() : nullptr;
    if (image == nullptr) {
        return;
    }
    const float w = logo->size.x;
    const float h = logo->size.y;
    // The right edge moves from -w / 2 at progress 0 to w / 2 at 1; with w = 30 and progress 0.25
    // it is at -7.5.
    const float right = w * progress - w * 0.5f;
    const std::vector<b2Vec2> shown = {b2Vec2(-w * 0.5f, -h * 0.5f), b2Vec2(-w * 0.5f, h * 0.5f), b2Vec2(right, h * 0.5f),
                                       b2Vec2(right, -h * 0.5f)};
    graphic->drawing.DrawPolygon(image, shown, logo->position, w, h, logo->angle, logo->anchor, logo->depth);
}
