#pragma once

class NativeCallbackDelegate;

// The bridge to the app's Java part. Outgoing calls each run one static method without
// arguments of the Java class NativeBridge, on the rendering thread; a class or method that
// cannot be found makes the call do nothing. Answers come back through the Did* entry
// points as native ids -1 to -12, on whatever thread the Java side uses.
class NativeUtils {
public:
    // "rate": opens the store's rating page. No answer.
    static void Rate();
    // "loadImage": lets the player pick a photo; -1 once it is stored as "CustomSkinRaw.png".
    static void LoadImage();
    // "requestIDFA": asks for the advertising-identifier consent. No answer here.
    static void RequestIDFA();
    // "requestReIDFA": asks for it again (the privacy button). No answer here.
    static void RequestReIDFA();
    // "loadInterstitial": -8 when loaded, -9 when the load failed.
    static void LoadInterstitial();
    // "showInterstitial": shows the loaded interstitial. No answer.
    static void ShowInterstitial();
    // "loadRewardedVideo": -10 when loaded, -11 when the load failed.
    static void LoadRewardedVideo();
    // "showRewardedVideo": -12 once the reward was earned.
    static void ShowRewardedVideo();

    // Stores the one receiver of native ids (null: ids are dropped from now on) and makes
    // sure the Java side can reach the entry points. The receiver must accept ids from any
    // thread without waiting on the rendering thread; once this returns, the old receiver
    // is no longer called and may be deleted. Not from inside NativeCallback.
    static void RegisterCallback(NativeCallbackDelegate* receiver);

    // Entry points: each hands its id to the receiver, or does nothing without one. Any thread.
    static void DidLoadImage();                // -1
    static void DidFailLoadImage();            // -13
    static void DidAwaitImageDrop();           // -14
    static void DidAllowIDFA();                // -2
    static void DidDenyIDFA();                 // -3
    static void DidAdsReady();                 // -4
    static void DidPrivacySettingAvailable();  // -5
    static void DidPause();                    // -6
    static void DidResume();                   // -7
    static void DidLoadInterstitialSuccess();  // -8
    static void DidLoadInterstitialFail();     // -9
    static void DidLoadRewardedSuccess();      // -10
    static void DidLoadRewardedFail();         // -11
    static void DidReceiveReward();            // -12
};
