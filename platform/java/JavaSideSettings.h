#pragma once

#include <functional>
#include <string>

namespace platform {

// How the desktop stand-in of the Java side behaves. Times in milliseconds.
struct JavaSideSettings {
    enum class Ads {
        Offline,           // no advertising network: never ready, every load fails
        Simulated,         // ready after a delay, loads succeed, videos grant the reward
        SimulatedFailing,  // ready after a delay, every load fails
    };

    Ads ads = Ads::Offline;
    // From the registration of the game's natives to didAdsReady (simulated network).
    int readyDelayMs = 2000;
    // From a load request to its answer, offline or simulated.
    int loadDelayMs = 1500;
    // How long a simulated advertisement stays on screen; a video grants its reward at the end.
    int showMs = 3000;
    // A picture to hand over at every loadImage without asking; "" to ask.
    std::string imagePath;
    // Whether loadImage may start a file chooser program found on PATH.
    bool useChooser = true;
    // Where "CustomSkinRaw.png" goes; "" for the run's writable directory.
    std::string writableDir;
    // Turns the picked file into the skin picture in the folder (SkinPhotoImport::Import when
    // empty); true when it was stored.
    std::function<bool(const std::string& source, const std::string& directory)> import;

    // The defaults, changed by TAMBERK_SIMULATE_ADS ("" or "0": offline, "fail": a network
    // whose loads fail, anything else: the simulated network) and TAMBERK_SKIN_IMAGE (imagePath).
    static JavaSideSettings FromEnvironment();
};

}  // namespace platform
