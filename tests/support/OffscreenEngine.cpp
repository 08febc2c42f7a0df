/*
 * Starts a real engine that draws offscreen for tests, and copies a saved picture to a folder the
 * developer names. The caller owns the engine; on failure it is freed here and null returned.
 */
#include "tests/support/OffscreenEngine.h"

#include "platform/Director.h"
#include "platform/GLView.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

std::unique_ptr<platform::Engine> StartOffscreenEngine(int width, int height, const std::string& dataDir)
{
    platform::EngineOptions options;
    options.backend = platform::BackendKind::Sdl;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    options.fps = 60;
    options.dataDir = dataDir;
    auto engine = std::make_unique<platform::Engine>(options);
    if (!engine->Start()) return nullptr;
    platform::GLView* view = platform::GLView::Create("TamberkGame");
    if (view == nullptr) return nullptr;
    platform::Director::Get().SetView(view);
    platform::Director::Get().SetProjection2D();
    return engine;
}

void KeepShot(const std::string& dataDir, const std::string& name)
{
    // With the variable unset nothing is copied. The folder must exist, as copy_file throws on
    // failure, and dataDir must end in a separator.
    if (const char* keep = std::getenv("TAMBERK_TEST_SHOTS"))
        std::filesystem::copy_file(dataDir + name, std::string(keep) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace testsupport
