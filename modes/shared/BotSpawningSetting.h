#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"
#include "app/ui/GameSliderDelegate.h"

#include <memory>

class GameInput;

class GameButton;
class GameGraphic;

// The owner of the fast-spawn toggle.
class BotSpawningSettingDelegate {
public:
    virtual ~BotSpawningSettingDelegate() = default;
    // After every flip of the toggle: re-plan the next spawn.
    virtual void DidSpawningSpeedChange() = 0;
};

// The fast-spawn toggle at the top right of the battle: each click flips isFastSpawning and
// tells the owner, which then shortens its spawn delays.
class BotSpawningSetting : public GameButtonDelegate, public ActionItemDelegate, public GameSliderDelegate {
public:
    explicit BotSpawningSetting(BotSpawningSettingDelegate* delegate);
    ~BotSpawningSetting() override;
    BotSpawningSetting(BotSpawningSetting const&) = delete;
    BotSpawningSetting& operator=(BotSpawningSetting const&) = delete;

    // Once per frame: polls the toggle in screen space unless locked.
    void Update(GameInput* input);
    // The toggle in screen space.
    void Draw(GameGraphic* graphic);
    void ButtonClickEventHandler(void* button) override;

    BotSpawningSettingDelegate* delegate = nullptr;  // not owned
    std::unique_ptr<GameButton> toggleButton;
    // The width the toggle takes at the top right; the HUD keeps its cards left of it.
    float reservedWidth = 5.0f;
    bool isLocked = false;  // the hardcore modes keep the normal pace
    bool isFastSpawning = false;
};
