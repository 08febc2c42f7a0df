/*
 * Builds the Java side's settings from their defaults and two environment variables, read anew at
 * each call.
 */
#include "platform/java/JavaSideSettings.h"

#include <cstdlib>

namespace platform {

JavaSideSettings JavaSideSettings::FromEnvironment()
{
    JavaSideSettings settings;
    const char* ads = std::getenv("TAMBERK_SIMULATE_ADS");
    // "fail" is matched exactly, so "FAIL" or "1" gives the simulated network.
    if (ads != nullptr && ads[0] != '\0' && std::string(ads) != "0")
        settings.ads = std::string(ads) == "fail" ? Ads::SimulatedFailing : Ads::Simulated;
    const char* image = std::getenv("TAMBERK_SKIN_IMAGE");
    if (image != nullptr)
        settings.imagePath = image;
    return settings;
}

}  // namespace platform
