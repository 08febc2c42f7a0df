#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "app/ui/LoadingIndicatorDelegate.h"
#include "screens/ScreenComponent.h"
#include "widgets/CoinBag.h"
#include "widgets/GemBag.h"

#include <functional>
#include <memory>
#include <vector>

class GameActionManager;
class LoadingIndicator;
class Setting;

// The main screen's advertising: the interstitials paced by weighted play time, the rewarded
// videos the wallets, the menus and the modes ask for, the loading indicator while one loads,
// and the rewards they pay. It is the wallets' and the indicator's delegate.
class AdsPacing : public ScreenComponent,
                  public ActionItemDelegate,
                  public LoadingIndicatorDelegate,
                  public CoinBagDelegate,
                  public GemBagDelegate {
public:
    // What a rewarded video pays for.
    static constexpr int kRewardNone = 0;
    static constexpr int kRewardRevenge = 1;
    static constexpr int kRewardCoins = 2;
    static constexpr int kRewardGems = 3;
    static constexpr int kRewardGem = 4;        // the chosen gem power-up
    static constexpr int kRewardModeVideo = 5;  // the mode that asked grants its own reward
    static constexpr int kRewardX2Score = 6;
    // Frame units the next interstitial waits after a rewarded video, besides the usual.
    static constexpr float kRewardAdsDelay = 5400.0f;
    // The interstitial relax timer's limit, in frame units.
    static constexpr float kRelaxLimit = 1800.0f;

    // What the screen does for the rewards that are not the advertising's own.
    struct Grants {
        std::function<void()> revenge;
        std::function<void()> gem;
        // A mode's revive offer asked for a video and none can be had.
        std::function<void()> noRevivalVideo;
        // The running mode's weight of a frame of play (0 stops the count); none counts 1.
        std::function<int()> timeTick;
    };

    // `setting` (the level that allows interstitials) and `pauseProof` (a manager that runs
    // while paused, for the frame between a watched video and its reward) are not owned.
    AdsPacing(Setting* setting, GameActionManager* pauseProof, Grants grants);
    ~AdsPacing() override;
    AdsPacing(const AdsPacing&) = delete;
    AdsPacing& operator=(const AdsPacing&) = delete;

    // Makes the loading indicator; no video is waited for.
    void Init() override;
    // Unpaused play counts toward the next interstitial, weighted by the mode's time tick.
    void Update(GameInput* input) override;
    // The loading indicator, over everything drawn before it.
    void Draw(GameGraphic* graphic) override;
    // The loading indicator is modal: a release anywhere gives up the wait, and while it is up
    // no menu or fighter sees finger 0.
    bool TakeInput(GameInput* input) override;
    // The rewarded video's news and a mode asking for one.
    std::vector<int> Notifications() const override;
    bool Notify(int id, void* data) override;

    // True once enough play has passed after the first levels and an interstitial is loaded;
    // starts loading one when it is not.
    bool IsRelaxTime();
    // The next interstitial waits `frames` more frame units.
    void DelayAds(float frames);
    void ShowInterstitial();
    // A new mode has started: after enough play (not into the demo) an interstitial comes and
    // the count starts again.
    void ModeSwitched(bool demo);

    // Shows a video that pays `reward` (kReward*) as soon as there is one, with the loading
    // indicator while it loads; with no network ready the player is told at once.
    void RequestReward(int reward);
    // CoinBagDelegate, GemBagDelegate
    void RequestFreeCoin() override { RequestReward(kRewardCoins); }
    void RequestFreeGem() override { RequestReward(kRewardGems); }
    // LoadingIndicatorDelegate: the player gave up waiting for a video.
    void CancelLoading() override;
    // Grants what the video was asked for, then puts the next interstitial off.
    void TakeReward();

    // The frame between a watched video and its reward.
    void DidFinishAction(int id) override;
    using ActionItemDelegate::ActionStateChange;

    // What the next rewarded video pays for (kReward*).
    int GetPendingReward() const { return pendingReward; }
    // Frame units counted toward the next interstitial.
    float GetRelaxTimer() const { return relaxTimer; }
    LoadingIndicator* GetLoadingIndicator() const { return loadingIndicator.get(); }

private:
    // No video can be had for the pending reward: the toast says so and nothing waits.
    void VideoUnavailable();

    Setting* setting = nullptr;
    GameActionManager* pauseProof = nullptr;
    Grants grants;
    std::unique_ptr<LoadingIndicator> loadingIndicator;  // made by Init
    int pendingReward = kRewardNone;  // kRewardNone when no video is waited for
    int rewardTimer = 0;
    float relaxTimer = 0.0f;  // frame units toward the next interstitial
};
