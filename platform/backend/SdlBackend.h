#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/GlFunctions.h"

#include <SDL.h>

#include <map>
#include <string>

namespace platform {

// SDL2 window and events with a GL ES 2 context. With --offscreen SDL's offscreen video driver
// gives an EGL context without a display (Mesa renders on the CPU), so screenshots are real.
class SdlBackend : public Backend {
public:
    ~SdlBackend() override;

    BackendKind Kind() const override { return BackendKind::Sdl; }
    bool Start(const EngineOptions& options) override;
    bool OpenWindow(const std::string& name, int width, int height,
                    const ContextAttributes& attributes) override;
    bool HasWindow() const override { return context_ != nullptr; }
    void PollEvents(Engine& engine) override;
    double Now() const override;
    void Sleep(double seconds) override;
    bool PresentWaitsForDisplay() const override { return vsync_; }
    void BeginScreenFrame(int width, int height) override;
    void Present() override;
    bool ReadScreen(int width, int height, Image& out) override;
    void Stop() override;

    unsigned CreateTexture(int width, int height, const uint8_t* rgba) override;
    bool UpdateTexture(unsigned texture, int x, int y, int width, int height, const uint8_t* rgba,
                       bool unread) override;
    void SetTextureParameters(unsigned texture, TextureFilter filter, TextureWrap wrap) override;
    void DeleteTexture(unsigned texture) override;
    unsigned CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                           std::string& error) override;
    void DeleteProgram(unsigned program) override;
    bool CreateTarget(int width, int height, unsigned& target, unsigned& texture) override;
    void DeleteTarget(unsigned target) override;
    void BindTarget(unsigned target, int width, int height) override;
    void Clear(float r, float g, float b, float a) override;
    bool ReadTarget(unsigned target, int width, int height, Image& out) override;

protected:
    void DrawTriangles(const DrawBatch& batch) override;
    bool CopyableTarget(unsigned& target, int& width, int& height) const override;
    void Scissor(bool on, int x0, int y0, int x1, int y1) override;
    bool KeepsScreen() const override;
    void ClearBound(float r, float g, float b, float a) override;

private:
    struct UniformSlot {
        GLint location = -1;  // -1: not in the shader
        bool set = false;
        ProgramState::Value value;
    };
    struct ProgramInfo {
        GLint mvp = -1;
        bool mvpSet = false;
        Mat4 mvpValue;  // what u_mvp holds in GL, to set it only when it changes
        std::map<std::string, UniformSlot> uniforms;
    };

    // Binds `texture` on unit 0 unless it is bound already.
    void BindTexture(GLuint texture);
    GLuint Compile(GLenum stage, const std::string& source, std::string& error);
    bool ReadBound(int x, int y, int width, int height, Image& out);
    void TouchEvent(Engine& engine, int kind, int id, float x, float y);
    int FingerSlot(SDL_FingerID finger, bool claim);

    EngineOptions options_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlFunctions gl_;
    bool vsync_ = false;
    GLuint white_ = 0;
    GLuint currentProgram_ = 0;
    GLuint boundTexture_ = 0;
    bool blending_ = true;  // GL_BLEND as set
    // The vertex and index streams: allocated once at their full size, every batch written after
    // the one before; when one is full both are orphaned (the driver keeps what it still draws
    // from) and writing starts again at the front.
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t streamVertex_ = 0;  // next free vertex
    size_t attributesAt_ = size_t(-1);  // the stream vertex the attributes point at
    size_t streamIndex_ = 0;   // next free index
    GLuint boundTarget_ = 0;
    int boundWidth_ = 0;
    int boundHeight_ = 0;
    // The screen's viewport in drawable pixels (GL origin, bottom left): the whole surface, or the
    // letterboxed part of a resized window.
    struct ScreenRect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    ScreenRect screen_;
    std::map<unsigned, ProgramInfo> programs_;
    // Points the attributes at the vertex stream from vertex `first` on.
    void PointAttributes(size_t first);
    std::map<unsigned, GLuint> targetTextures_;  // framebuffer -> texture
    SDL_FingerID fingers_[3] = {0, 0, 0};
    bool fingerUsed_[3] = {false, false, false};
    bool mouseDown_ = false;
};

}  // namespace platform
