#include "platform/java/DesktopJavaSide.h"

#include "platform/FileSystem.h"
#include "platform/java/JavaBridge.h"
#include "platform/java/SkinPhotoImport.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace platform {

namespace {

// Where the game would be rated on a phone.
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=org.tamberk.game";

const std::string& CallbackClass()
{
    static const std::string name = std::string(JavaBridge::kAppPackage) + DesktopJavaSide::kCallbackClass;
    return name;
}

}  // namespace

DesktopJavaSide& DesktopJavaSide::Instance()
{
    static DesktopJavaSide instance;
    return instance;
}

DesktopJavaSide::DesktopJavaSide() : settings_(JavaSideSettings::FromEnvironment())
{
    imports_->owner = this;
}

DesktopJavaSide::~DesktopJavaSide()
{
    {
        // Waits at most for an answer being sent, never for an import.
        std::unique_lock<std::mutex> lock(imports_->mutex);
        imports_->owner = nullptr;
        imports_->done.wait(lock, [this] { return imports_->answering == 0; });
    }
    worker_.Clear();
    JoinPicker();
}

void DesktopJavaSide::JoinPicker()
{
    chooser_.Cancel();
    if (picker_.joinable())
        picker_.join();
}

void DesktopJavaSide::Reset(const JavaSideSettings& settings)
{
    worker_.Clear();
    JoinPicker();
    WaitIdle(60000);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        settings_ = settings;
        calls_.clear();
        interstitialLoaded_ = false;
        rewardedLoaded_ = false;
        awaitingDrop_ = false;
        picking_ = false;
        ++generation_;
    }
}

void DesktopJavaSide::NativesRegistered()
{
    int delay = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (settings_.ads == JavaSideSettings::Ads::Offline)
            return;
        delay = settings_.readyDelayMs;
    }
    Send("didAdsReady", delay);
}

void DesktopJavaSide::Send(const std::string& method, int delayMs)
{
    worker_.Post(delayMs, [method] { JavaBridge::CallNative(CallbackClass(), method); });
}

bool DesktopJavaSide::Call(const std::string& method)
{
    static const char* const kMethods[] = {"rate",           "loadImage",        "requestIDFA",
                                           "requestReIDFA",  "loadInterstitial", "showInterstitial",
                                           "loadRewardedVideo", "showRewardedVideo"};
    bool known = false;
    for (const char* name : kMethods)
        known = known || method == name;
    if (!known)
        return false;

    std::unique_lock<std::mutex> lock(mutex_);
    calls_.push_back(method);
    const JavaSideSettings::Ads ads = settings_.ads;
    const int loadDelay = settings_.loadDelayMs;
    const int showMs = settings_.showMs;
    const unsigned generation = generation_;

    if (method == "rate") {
        lock.unlock();
        std::printf("The game would be rated at %s\n", kStorePage);
        std::fflush(stdout);
    } else if (method == "loadImage") {
        lock.unlock();
        LoadImage();
    } else if (method == "requestIDFA" || method == "requestReIDFA") {
        // A device that allows no tracking: there is nothing to ask and nothing to answer.
    } else if (method == "loadInterstitial" || method == "loadRewardedVideo") {
        const bool interstitial = method == "loadInterstitial";
        const bool succeeds = ads == JavaSideSettings::Ads::Simulated;
        lock.unlock();
        worker_.Post(loadDelay, [this, interstitial, succeeds, generation] {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                if (generation != generation_)
                    return;
                if (succeeds)
                    (interstitial ? interstitialLoaded_ : rewardedLoaded_) = true;
            }
            const char* answer = interstitial ? (succeeds ? "didLoadInterstitialSuccess" : "didLoadInterstitialFail")
                                              : (succeeds ? "didLoadRewardedSuccess" : "didLoadRewardedFail");
            JavaBridge::CallNative(CallbackClass(), answer);
        });
    } else if (method == "showInterstitial") {
        // Nothing is shown without a loaded advertisement, as on a phone.
        if (interstitialLoaded_) {
            interstitialLoaded_ = false;
            lock.unlock();
            std::printf("A simulated interstitial is shown for %d ms\n", showMs);
            std::fflush(stdout);
        }
    } else if (method == "showRewardedVideo") {
        if (rewardedLoaded_) {
            rewardedLoaded_ = false;
            lock.unlock();
            std::printf("A simulated rewarded video plays for %d ms\n", showMs);
            std::fflush(stdout);
            worker_.Post(showMs, [this, generation] {
                {
                    std::lock_guard<std::mutex> guard(mutex_);
                    if (generation != generation_)
                        return;
                }
                JavaBridge::CallNative(CallbackClass(), "didReceiveReward");
            });
        }
    }
    return true;
}

void DesktopJavaSide::LoadImage()
{
    // Read here, on the rendering thread, where the run's writable directory is looked up.
    const std::string directory = Directory();
    std::string path;
    bool useChooser = false;
    bool remind = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // One photo at a time, as with the phone's picker. A tap while a drop is awaited says
        // again how to give one: nothing else would answer it.
        remind = awaitingDrop_;
        if (picking_ && !remind)
            return;
        path = settings_.imagePath;
        useChooser = settings_.useChooser;
        picking_ = !remind;
    }
    if (remind) {
        JavaBridge::CallNative(CallbackClass(), "didAwaitImageDrop");
        return;
    }
    if (!path.empty()) {
        StartImport(path, directory);
        return;
    }
    std::vector<std::string> command = useChooser ? FileChooser::FindCommand() : std::vector<std::string>();
    if (!command.empty()) {
        if (picker_.joinable())
            picker_.join();
        picker_ = std::thread([this, command, directory] {
            const std::string chosen = chooser_.Run(command);
            if (chosen.empty()) {
                std::lock_guard<std::mutex> lock(mutex_);
                picking_ = false;
                return;
            }
            StartImport(chosen, directory);
        });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        picking_ = false;
        awaitingDrop_ = true;
    }
    std::printf("Drop a photo (PNG or JPEG) onto the game window to use it as a skin\n");
    std::fflush(stdout);
    // Without a chooser nothing shows on screen: the game says how to give a picture.
    JavaBridge::CallNative(CallbackClass(), "didAwaitImageDrop");
}

void DesktopJavaSide::DropFile(const std::string& path)
{
    const std::string directory = Directory();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!awaitingDrop_)
            return;
        awaitingDrop_ = false;
        picking_ = true;
    }
    StartImport(path, directory);
}

std::string DesktopJavaSide::Directory() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.writableDir.empty() ? FileSystem::WritablePath() : settings_.writableDir;
}

void DesktopJavaSide::StartImport(const std::string& path, const std::string& directory)
{
    std::function<bool(const std::string&, const std::string&)> import;
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        import = settings_.import ? settings_.import : SkinPhotoImport::Import;
        generation = generation_;
    }
    std::shared_ptr<Imports> imports = imports_;
    {
        std::lock_guard<std::mutex> lock(imports->mutex);
        ++imports->running;
    }
    // Detached: the thread holds only what it shares through `imports`, so the stand-in may
    // go away while a picture is still being decoded.
    std::thread([imports, import, path, directory, generation] {
        const bool stored = import(path, directory);
        // SDL did not make this thread and so never cleans up after it: free what the
        // decoder left in SDL's per-thread storage (its error text).
        SDL_TLSCleanup();
        std::unique_lock<std::mutex> lock(imports->mutex);
        DesktopJavaSide* owner = imports->owner;
        if (owner != nullptr) {
            // Answered without the lock held: the game may ask for the next photo from there.
            ++imports->answering;
            lock.unlock();
            owner->FinishImport(stored, generation);
            lock.lock();
            --imports->answering;
        }
        --imports->running;
        imports->done.notify_all();
    }).detach();
}

void DesktopJavaSide::FinishImport(bool stored, unsigned generation)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (generation != generation_)
            return;
        picking_ = false;
    }
    // A picture that cannot be used is told apart from a cancelled pick (which is not
    // answered at all): the player who chose it hears that it was refused.
    JavaBridge::CallNative(CallbackClass(), stored ? "didLoadImage" : "didFailLoadImage");
}

std::vector<std::string> DesktopJavaSide::Calls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

bool DesktopJavaSide::AwaitingDrop() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return awaitingDrop_;
}

bool DesktopJavaSide::WaitIdle(int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::unique_lock<std::mutex> lock(imports_->mutex);
    if (!imports_->done.wait_until(lock, until, [this] { return imports_->running == 0; }))
        return false;
    lock.unlock();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    // An answer may still be on its way out of the worker.
    return worker_.WaitIdle(static_cast<int>(std::max<int64_t>(left.count(), 0)));
}

}  // namespace platform
