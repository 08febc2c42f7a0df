#include "support/OffscreenEngine.h"

#include "platform/Director.h"
#include "platform/GLView.h"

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

}  // namespace testsupport
