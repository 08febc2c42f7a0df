#pragma once

#include <memory>
#include <string>

namespace platform {
class Program;
class ProgramState;
}  // namespace platform

// A full-screen effect: the standard position-texture-colour vertex shader with a fragment
// shader read from a file. The battle scene draws its render target through GetProgram(). The
// program is built again by itself when the renderer is recreated (a new GL context), keeping
// its uniform values.
class GameEffect {
public:
    // Listens for "event_renderer_recreated" (priority -1), then initGLProgramState(file).
    explicit GameEffect(char const* file);
    // The same for a file name held in a string.
    explicit GameEffect(std::string const& file);
    // Stops listening and lets go of the program.
    ~GameEffect();
    GameEffect(const GameEffect&) = delete;
    GameEffect& operator=(const GameEffect&) = delete;

    // Reads `file` (resolved under the asset root) into fragmentSource and builds the program.
    // False when the file is missing or empty or the shader does not compile or link: the effect
    // is then off and GetProgram() gives null.
    bool initGLProgramState(char const* file);

    // What to give GameGraphic::SetProgram: the effect's program, or null (the default
    // program) while it is broken, so that a bad shader never blacks out the scene.
    const platform::Program* GetProgram() const;
    // True while the program compiled and linked.
    bool IsValid() const;

    // Rebuilds the program from the standard vertex source and fragmentSource (the GL context
    // was lost and made anew); the uniform values stay.
    void RendererRecreated();

    // Shared by everyone who draws with it; its state keeps the uniform values.
    std::shared_ptr<platform::Program> program;
    // Uniforms are set here by name ("resolution", "blurRadius"); never null once made. Values
    // set while the effect is broken are kept and used if it works again.
    platform::ProgramState* programState = nullptr;
    // The fragment shader source as read from the file.
    std::string fragmentSource;
    // The renderer-recreated listener's id; 0 when none.
    int listener = 0;
};
