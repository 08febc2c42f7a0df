#pragma once

#include "platform/java/DelayedTaskThread.h"
#include "platform/java/FileChooser.h"
#include "platform/java/JavaSideSettings.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// The desktop stand-in for the app's Java part: the static methods of the bridge class and
// the answers through the callback class's natives, sent from a thread of its own as on a
// phone. The desktop has no advertising network, store page or consent dialog; what each
// call does instead is told in JavaSideSettings and at Call.
class DesktopJavaSide {
public:
    // Class names under JavaBridge::kAppPackage.
    static constexpr const char* kBridgeClass = "NativeBridge";
    static constexpr const char* kCallbackClass = "ServiceUtils";

    // The one stand-in of the run, set up from the environment at first use.
    static DesktopJavaSide& Instance();

    DesktopJavaSide();
    // Stops answering: pending answers are dropped and a running file chooser is ended. A
    // photo import still at work is left to finish on its own and is not answered: a stuck or
    // slow picture never holds up the end of the run.
    ~DesktopJavaSide();
    DesktopJavaSide(const DesktopJavaSide&) = delete;
    DesktopJavaSide& operator=(const DesktopJavaSide&) = delete;

    // Takes new settings and forgets the calls, the pending answers and the advertising
    // state. For tests and tools; a new readiness comes with the next NativesRegistered.
    void Reset(const JavaSideSettings& settings);

    // A static method of the bridge class: "rate", "loadImage", "requestIDFA",
    // "requestReIDFA", "loadInterstitial", "showInterstitial", "loadRewardedVideo" or
    // "showRewardedVideo". Recorded; false for any other name.
    bool Call(const std::string& method);
    // The game registered the callback class's natives: the app has started, and a
    // simulated network reports ready after its delay.
    void NativesRegistered();
    // A file dropped onto the window. Taken as the photo when a loadImage waits for one.
    void DropFile(const std::string& path);
    // Sends the callback class's native method after delayMs, from the stand-in's thread.
    void Send(const std::string& method, int delayMs = 0);

    // Every call received since the last Reset, oldest first.
    std::vector<std::string> Calls() const;
    // Whether a loadImage waits for a dropped file.
    bool AwaitingDrop() const;
    // Blocks until no answer is pending or being worked on, photo imports included. False
    // when timeoutMs passed.
    bool WaitIdle(int timeoutMs);

private:
    // What an import thread shares with the stand-in; outlives it when an import does.
    struct Imports {
        std::mutex mutex;
        std::condition_variable done;
        DesktopJavaSide* owner = nullptr;  // null once the stand-in is gone
        int running = 0;
        int answering = 0;  // imports telling the owner their result
    };

    void LoadImage();
    // Imports on a thread of its own, then answers through FinishImport.
    void StartImport(const std::string& path, const std::string& directory);
    void FinishImport(bool stored, unsigned generation);
    std::string Directory() const;
    void JoinPicker();

    mutable std::mutex mutex_;
    JavaSideSettings settings_;
    std::vector<std::string> calls_;
    bool interstitialLoaded_ = false;
    bool rewardedLoaded_ = false;
    bool awaitingDrop_ = false;
    bool picking_ = false;
    // Bumped by Reset, so that answers of an earlier setup are not acted on.
    unsigned generation_ = 0;

    std::shared_ptr<Imports> imports_ = std::make_shared<Imports>();
    FileChooser chooser_;
    std::thread picker_;
    DelayedTaskThread worker_;
};

}  // namespace platform
