/*
 * Registers the newest application in a process-wide pointer; destroying an older one leaves a
 * newer one's registration in place.
 */
#include "platform/Application.h"

namespace platform {

namespace {
Application* gCurrent = nullptr;
}

Application::Application() { gCurrent = this; }

Application::~Application() {
    if (gCurrent == this) gCurrent = nullptr;
}

void Application::ConfigureContext(ContextAttributes& attributes) { (void)attributes; }

Application* Application::Current() { return gCurrent; }

}  // namespace platform
