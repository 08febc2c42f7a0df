#pragma once

#include "platform/Engine.h"

#include <memory>
#include <string>

namespace testsupport {

// A real SDL engine drawing offscreen (EGL + llvmpipe) into a width x height surface, with a view
// named "TamberkGame" and the 2D projection set, writing into dataDir. Null when no GL context
// can be made on this machine; the caller decides whether that fails or skips the test.
std::unique_ptr<platform::Engine> StartOffscreenEngine(int width, int height, const std::string& dataDir);

// Copies the picture `name` saved in dataDir into the folder TAMBERK_TEST_SHOTS names, when it
// names one, so that a developer can look at it after the run.
void KeepShot(const std::string& dataDir, const std::string& name);

}  // namespace testsupport
