/*
 * Builds shader programs through the current engine's backend and keeps one standard program for
 * the whole process. Create, Rebuild and the standard program all go through Build, which sets the
 * handle, the valid flag and the error log together. Standard() hands out standardBuilt_ and comes
 * to StandardMade only while that is null; ReleaseStandard makes it null and marks the program
 * stale, so the next request with an engine running builds it again in the same object.
 */
#include "platform/Program.h"

#include "platform/Engine.h"
#include "platform/backend/Backend.h"

#include <cstdio>

namespace platform {

namespace {

const char kStandardVertex[] =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_colour;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform mat4 u_mvp;\n"
    "varying vec4 v_colour;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_Position = u_mvp * a_position;\n"
    "    v_colour = a_colour;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

const char kStandardFragment[] =
    "varying vec4 v_colour;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = v_colour * texture2D(u_texture, v_texCoord);\n"
    "}\n";

// GL ES fragment shaders must name a float precision; desktop-style sources often do not.
std::string WithPrecision(const std::string& source) {
    // A #version line must come before other code, so such a source is passed on untouched. The
    // search also matches "precision " inside a comment.
    if (source.compare(0, 8, "#version") == 0 || source.find("precision ") != std::string::npos) {
        return source;
    }
    return "#ifdef GL_ES\nprecision mediump float;\n#endif\n" + source;
}

std::unique_ptr<Program>& StandardSlot() {
    static std::unique_ptr<Program> standard;
    return standard;
}

// The standard program object lives for the process, so pointers the game keeps stay good; its GL
// program is made again for each run's context.
bool& StandardStale() {
    static bool stale = true;
    return stale;
}

bool& StandardFailedSlot() {
    static bool failed = false;
    return failed;
}

}  // namespace

const char* Program::StandardVertexSource() { return kStandardVertex; }

const char* Program::StandardFragmentSource() { return kStandardFragment; }

Program* Program::standardBuilt_ = nullptr;

Program* Program::StandardMade() {
    std::unique_ptr<Program>& slot = StandardSlot();
    if (!slot) {
        slot.reset(new Program());
        slot->vertexSource_ = kStandardVertex;
        slot->fragmentSource_ = kStandardFragment;
    }
    // Without an engine the program stays stale and a later call tries again. The flag is cleared
    // before Build, so a failed compile is not repeated on every request in the same run.
    if (StandardStale() && Engine::Current()) {
        StandardStale() = false;
        if (!slot->Build() && !StandardFailedSlot()) {
            StandardFailedSlot() = true;
            std::fprintf(stderr, "tamberk_game: the built-in drawing shader does not compile: %s\n",
                         slot->ErrorLog().c_str());
        }
    }
    // A program that failed to build is published as well, with handle 0, so a caller that needs a
    // working one must ask IsValid.
    if (!StandardStale() && standardBuilt_ != slot.get()) {
        standardBuilt_ = slot.get();
        NoteDrawSetupChange();
    }
    return slot.get();
}

bool Program::StandardFailed() { return StandardFailedSlot(); }

void Program::ReleaseStandard() {
    std::unique_ptr<Program>& slot = StandardSlot();
    if (!slot) return;
    standardBuilt_ = nullptr;
    NoteDrawSetupChange();
    Engine* engine = Engine::Current();
    // The backend can delete the program only while the engine is still current; otherwise the
    // handle is just forgotten.
    if (slot->handle_ != 0 && engine) engine->GetBackend().DeleteProgram(slot->handle_);
    slot->handle_ = 0;
    slot->valid_ = false;
    StandardStale() = true;
}

std::shared_ptr<Program> Program::Create(const std::string& vertexSource,
                                         const std::string& fragmentSource) {
    std::shared_ptr<Program> program(new Program());
    program->vertexSource_ = vertexSource;
    program->fragmentSource_ = fragmentSource;
    program->Build();
    return program;
}

Program::~Program() {
    Engine* engine = Engine::Current();
    if (handle_ != 0 && engine) engine->GetBackend().DeleteProgram(handle_);
}

// The old GL program goes before the new one is compiled, so a failed rebuild leaves the program
// invalid instead of falling back to the old shader. The uniform values in state_ are not touched.
bool Program::Rebuild(const std::string& vertexSource, const std::string& fragmentSource) {
    Engine* engine = Engine::Current();
    if (handle_ != 0 && engine) engine->GetBackend().DeleteProgram(handle_);
    handle_ = 0;
    NoteDrawSetupChange();
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    return Build();
}

// Overwrites handle_ without deleting what it named, so callers must have released the old program
// first.
bool Program::Build() {
    NoteDrawSetupChange();
    valid_ = false;
    handle_ = 0;
    errorLog_.clear();
    Engine* engine = Engine::Current();
    if (!engine) {
        errorLog_ = "no renderer is running";
        return false;
    }
    handle_ = engine->GetBackend().CreateProgram(vertexSource_, WithPrecision(fragmentSource_), errorLog_);
    valid_ = handle_ != 0;
    return valid_;
}

}  // namespace platform
