/*
 * Carries calls in both directions between the game and its Java part. Outgoing requests give
 * CallBridge a method name to run on one Java class; answers enter through the Did functions,
 * which give Hand a fixed id for the current receiver. Hand and RegisterCallback may run on
 * different threads, so both touch the receiver pointer under the same mutex. Until a receiver is
 * registered, ids handed in are dropped.
 */
#include "app/NativeUtils.h"

#include "app/GameNotification.h"
#include "platform/java/JavaBridge.h"

#include <mutex>
#include <string>

namespace {

// Held while an id is handed over, so that once RegisterCallback returns no Java-side
// thread is still inside the old receiver and it may be deleted. The receiver only
// queues the id, so the lock is held for a moment.
std::mutex& ReceiverMutex()
{
    // Allocated on first use and never deleted, so a Java-side thread that calls in while the
    // process exits still finds a live mutex.
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}
NativeCallbackDelegate* receiver = nullptr;

const std::string& BridgeClass()
{
    // Built once, on the first request, and reused by the later ones.
    static const std::string name = std::string(platform::JavaBridge::kAppPackage) + "NativeBridge";
    return name;
}

void CallBridge(const char* method)
{
    platform::JavaBridge::CallStaticVoidMethod(BridgeClass(), method);
}

void Hand(int id)
{
    // The lock covers both the null check and the call: if it were released between them, the
    // receiver could be replaced and deleted before it is used. The mutex is not recursive, so a
    // receiver must not call RegisterCallback from its NativeCallback.
    std::lock_guard<std::mutex> lock(ReceiverMutex());
    if (receiver != nullptr)
        receiver->NativeCallback(id);
}

}  // namespace

void NativeUtils::Rate() { CallBridge("rate"); }
void NativeUtils::LoadImage() { CallBridge("loadImage"); }
void NativeUtils::RequestIDFA() { CallBridge("requestIDFA"); }
void NativeUtils::RequestReIDFA() { CallBridge("requestReIDFA"); }
void NativeUtils::LoadInterstitial() { CallBridge("loadInterstitial"); }
void NativeUtils::ShowInterstitial() { CallBridge("showInterstitial"); }
void NativeUtils::LoadRewardedVideo() { CallBridge("loadRewardedVideo"); }
void NativeUtils::ShowRewardedVideo() { CallBridge("showRewardedVideo"); }

void NativeUtils::RegisterCallback(NativeCallbackDelegate* newReceiver)
{
    {
        // Waits for a hand-over in progress. The inner block ends the lock here, so it is not held
        // while the natives are registered.
        std::lock_guard<std::mutex> lock(ReceiverMutex());
        receiver = newReceiver;
    }
    // The exported natives of the Java class ServiceUtils. The ids -2 and -3 have none:
    // only the entry points DidAllowIDFA and DidDenyIDFA give them.
    static bool registered = false;
    // A later call only swaps the receiver; the natives stay bound, since they reach it through
    // the shared pointer.
    if (registered)
        return;
    registered = true;
    // The receiver is already stored at this point, so an answer that arrives as soon as the
    // natives exist finds it.
    platform::JavaBridge::RegisterNatives(std::string(platform::JavaBridge::kAppPackage) + "ServiceUtils",
                                          {
                                              {"didLoadImage", &NativeUtils::DidLoadImage},
                                              {"didFailLoadImage", &NativeUtils::DidFailLoadImage},
                                              {"didAwaitImageDrop", &NativeUtils::DidAwaitImageDrop},
                                              {"didPause", &NativeUtils::DidPause},
                                              {"didResume", &NativeUtils::DidResume},
                                              {"didAdsReady", &NativeUtils::DidAdsReady},
                                              {"didPrivacySettingAvailable", &NativeUtils::DidPrivacySettingAvailable},
                                              {"didLoadInterstitialSuccess", &NativeUtils::DidLoadInterstitialSuccess},
                                              {"didLoadInterstitialFail", &NativeUtils::DidLoadInterstitialFail},
                                              {"didLoadRewardedSuccess", &NativeUtils::DidLoadRewardedSuccess},
                                              {"didLoadRewardedFail", &NativeUtils::DidLoadRewardedFail},
                                              {"didReceiveReward", &NativeUtils::DidReceiveReward},
                                          });
}

void NativeUtils::DidLoadImage() { Hand(NATIVE_DID_LOAD_IMAGE); }
void NativeUtils::DidFailLoadImage() { Hand(NATIVE_DID_FAIL_LOAD_IMAGE); }
void NativeUtils::DidAwaitImageDrop() { Hand(NATIVE_DID_AWAIT_IMAGE_DROP); }
void NativeUtils::DidAllowIDFA() { Hand(NATIVE_DID_ALLOW_IDFA); }
void NativeUtils::DidDenyIDFA() { Hand(NATIVE_DID_DENY_IDFA); }
void NativeUtils::DidAdsReady() { Hand(NATIVE_DID_ADS_READY); }
void NativeUtils::DidPrivacySettingAvailable() { Hand(NATIVE_DID_PRIVACY_SETTING_AVAILABLE); }
void NativeUtils::DidPause() { Hand(NATIVE_DID_PAUSE); }
void NativeUtils::DidResume() { Hand(NATIVE_DID_RESUME); }
void NativeUtils::DidLoadInterstitialSuccess() { Hand(NATIVE_DID_LOAD_INTERSTITIAL_SUCCESS); }
void NativeUtils::DidLoadInterstitialFail() { Hand(NATIVE_DID_LOAD_INTERSTITIAL_FAIL); }
void NativeUtils::DidLoadRewardedSuccess() { Hand(NATIVE_DID_LOAD_REWARDED_SUCCESS); }
void NativeUtils::DidLoadRewardedFail() { Hand(NATIVE_DID_LOAD_REWARDED_FAIL); }
void NativeUtils::DidReceiveReward() { Hand(NATIVE_DID_RECEIVE_REWARD); }
