#pragma once

#include "platform/ProgramState.h"

#include <memory>
#include <string>

namespace platform {

// A GL shader program built from vertex and fragment sources. A failed compile or link gives a
// program that is not valid (and draws nothing); it never aborts. Fragment sources need no
// precision line: one is added for GL ES when the source has none.
class Program {
public:
    // Names in the standard vertex source, for fragment shaders written against it.
    static constexpr const char* kPositionAttribute = "a_position";  // vec4 (x, y, z, 1)
    static constexpr const char* kColourAttribute = "a_colour";      // vec4, premultiplied
    static constexpr const char* kTexCoordAttribute = "a_texCoord";  // vec2
    static constexpr const char* kMvpUniform = "u_mvp";              // mat4 projection * model-view
    static constexpr const char* kColourVarying = "v_colour";        // vec4
    static constexpr const char* kTexCoordVarying = "v_texCoord";    // vec2
    static constexpr const char* kTextureSampler = "u_texture";      // sampler2D

    // The vertex source of the standard position-texture-colour program.
    static const char* StandardVertexSource();
    // Its fragment source: v_colour * texture2D(u_texture, v_texCoord).
    static const char* StandardFragmentSource();
    // The standard program: the same object for the whole process, built for each run on first use.
    static Program* Standard() { return standardBuilt_ ? standardBuilt_ : StandardMade(); }
    // The standard program failed to build in this process (told on stderr when it did).
    static bool StandardFailed();

    // Compiles and links; check IsValid.
    static std::shared_ptr<Program> Create(const std::string& vertexSource,
                                           const std::string& fragmentSource);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // True when compile and link succeeded.
    bool IsValid() const { return valid_; }
    // The compiler's or linker's message after a failure.
    const std::string& ErrorLog() const { return errorLog_; }
    // Throws the GL program away and builds it again from `vertexSource` and `fragmentSource`
    // (after "event_renderer_recreated"); the state's uniform values are kept.
    bool Rebuild(const std::string& vertexSource, const std::string& fragmentSource);

    const std::string& VertexSource() const { return vertexSource_; }
    const std::string& FragmentSource() const { return fragmentSource_; }
    // The uniform values of this program, shared by everyone who draws with it.
    ProgramState& State() { return state_; }
    const ProgramState& State() const { return state_; }
    // The backend's handle (0 when not valid).
    unsigned Handle() const { return handle_; }

    // Drops the standard program's GL part; the engine calls it when its GL context goes away.
    static void ReleaseStandard();

private:
    Program() = default;
    bool Build();
    // Standard() the first time in a run: makes the program object, builds it once there is an engine.
    static Program* StandardMade();

    // The standard program once it is built for this run (null until then, and after its GL part
    // went): what almost every draw asks for, handed out without a call.
    static Program* standardBuilt_;

    std::string vertexSource_;
    std::string fragmentSource_;
    std::string errorLog_;
    unsigned handle_ = 0;
    bool valid_ = false;
    ProgramState state_;
};

}  // namespace platform
