/*
 * Builds a shader program from a fragment file and keeps it usable when the renderer is recreated.
 * The source text stays in memory, so the rebuild after that event does not read the file again. A
 * broken shader still leaves a program object behind, which holds the uniforms, while GetProgram
 * answers null.
 */
#include "app/graphics/GameEffect.h"

#include <cstdio>

#include "platform/Director.h"
#include "platform/FileSystem.h"
#include "platform/Program.h"

namespace {

constexpr char kRendererRecreated[] = "event_renderer_recreated";
// Before other listeners of the event, so the program is whole again when they draw.
constexpr int kListenerPriority = -1;

}  // namespace

GameEffect::GameEffect(char const* file) {
    // The callback captures this, so the listener must not outlive the effect: the destructor
    // removes it, and copying is disabled.
    listener = platform::Director::Get().AddCustomEventListener(kRendererRecreated, kListenerPriority,
                                                                [this] { RendererRecreated(); });
    initGLProgramState(file);
}

GameEffect::GameEffect(std::string const& file) : GameEffect(file.c_str()) {}

GameEffect::~GameEffect() {
    if (listener != 0) {
        platform::Director::Get().RemoveCustomEventListener(listener);
        listener = 0;
    }
    // This points into the program's state, so it is cleared before the program is let go.
    programState = nullptr;
    program.reset();
}

bool GameEffect::initGLProgramState(char const* file) {
    const std::string path = platform::FileSystem::FullPath(file != nullptr ? file : "");
    fragmentSource = platform::FileSystem::ReadString(path);
    // Uniforms set earlier on this effect live on: they belong to the effect, not to one build.
    if (program) {
        // The same Program object is rebuilt rather than replaced, so others who share it keep a
        // current one.
        program->Rebuild(platform::Program::StandardVertexSource(), fragmentSource);
    } else {
        program = platform::Program::Create(platform::Program::StandardVertexSource(), fragmentSource);
    }
    // Set even when the build failed, so callers can set uniforms without checking IsValid first.
    programState = &program->State();
    if (fragmentSource.empty()) {
        std::fprintf(stderr, "tamberk_game: the shader %s is missing or empty; the scene is drawn without it\n",
                     path.c_str());
    } else if (!program->IsValid()) {
        std::fprintf(stderr, "tamberk_game: the shader %s does not compile; the scene is drawn without it: %s\n",
                     path.c_str(), program->ErrorLog().c_str());
    }
    return IsValid();
}

bool GameEffect::IsValid() const {
    // An empty source counts as broken whatever the program itself reports.
    return program != nullptr && !fragmentSource.empty() && program->IsValid();
}

const platform::Program* GameEffect::GetProgram() const {
    return IsValid() ? program.get() : nullptr;
}

void GameEffect::RendererRecreated() {
    if (program) {
        program->Rebuild(platform::Program::StandardVertexSource(), fragmentSource);
    }
}
