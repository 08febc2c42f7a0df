#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"
#include "app/ui/GameSliderDelegate.h"

#include <memory>

class GameInput;

class GameActionManager;
class GameButton;
class GameGraphic;
class GameSlider;
class GameSprite;

// Hears every change made on the practice panel, at once.
class BotSettingDelegate {
public:
    virtual ~BotSettingDelegate() = default;
    virtual void ChangeBotLevelAction(int level) = 0;
    virtual void ChangeBotHealthAction(int health) = 0;
    virtual void ChangeSpeedAction(float speed) = 0;
    virtual void DidAddBot() = 0;
    virtual void DidRemoveBot() = 0;
};

// The practice mode's panel at the top right of the screen: a settings button that slides the
// panel open (one bot more or fewer with the count between, and sliders for the bots' health,
// AI level and the game speed); a tap anywhere else closes it and goes no further. Screen space.
class BotSetting : public GameButtonDelegate, public ActionItemDelegate, public GameSliderDelegate {
public:
    static constexpr int kMaxBots = 9;
    static constexpr float kSlideTime = 10.0f;

    // Builds and lays out everything, then reports its starting values: one bot added, its
    // health, its level and the speed.
    explicit BotSetting(BotSettingDelegate* delegate);
    ~BotSetting() override;
    BotSetting(BotSetting const&) = delete;
    BotSetting& operator=(BotSetting const&) = delete;

    // Input, once per frame while the game runs; none while the panel slides.
    void Update(GameInput* input);
    void Draw(GameGraphic* graphic);
    void ButtonClickEventHandler(void* button) override;
    void SliderEventHandler(void* slider, int event, float value) override;
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    bool IsSliding() const { return openTween != 0 || closeTween != 0; }

    BotSettingDelegate* delegate = nullptr;      // not owned
    std::unique_ptr<GameActionManager> actionManager;  // runs while paused
    std::unique_ptr<GameButton> settingButton;  // owned, as every control and sprite
    std::unique_ptr<GameSlider> healthSlider;
    std::unique_ptr<GameSlider> levelSlider;
    std::unique_ptr<GameSlider> speedSlider;
    std::unique_ptr<GameSprite> minusSprite;
    std::unique_ptr<GameSprite> plusSprite;
    std::unique_ptr<GameButton> addButton;
    std::unique_ptr<GameButton> removeButton;
    std::unique_ptr<GameSprite> botFace;
    int botCount = 1;
    int maxBots = kMaxBots;
    bool open = false;
    float openness = 0.0f;
    int closeTween = 0;
    int openTween = 0;

private:
    void DrawSlider(GameGraphic* graphic, GameSlider* slider);
};
