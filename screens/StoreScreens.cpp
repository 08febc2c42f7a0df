/*
 * Holds one set of screen makers for the whole program; installing replaces it whole.
 */
#include "screens/StoreScreens.h"

#include <utility>

namespace {

StoreScreens& Makers()
{
    static StoreScreens makers;
    return makers;
}

}  // namespace

void StoreScreens::Install(StoreScreens screens) { Makers() = std::move(screens); }

StoreScreens const& StoreScreens::Installed() { return Makers(); }
