#pragma once

#include "platform/backend/Backend.h"

#include <map>
#include <vector>

namespace platform {

// No window, no GL: hands out handles, keeps render targets as CPU pixels that only clears change
// (strips are recorded by the renderer, not rasterised), and reads the screen as its clear colour.
class NullBackend : public Backend {
public:
    BackendKind Kind() const override { return BackendKind::Null; }
    bool Start(const EngineOptions& options) override;
    bool OpenWindow(const std::string& name, int width, int height,
                    const ContextAttributes& attributes) override;
    bool HasWindow() const override { return window_; }
    void PollEvents(Engine& engine) override { (void)engine; }
    double Now() const override;
    void Sleep(double seconds) override { (void)seconds; }
    bool PresentWaitsForDisplay() const override { return true; }
    void BeginScreenFrame(int width, int height) override;
    void Present() override { Flush(); }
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

    // Live textures (render-target textures included), for leak checks in tests.
    size_t LiveTextures() const { return textures_.size(); }
    size_t LiveTargets() const { return targets_.size(); }
    // Strips drawn since start-up.
    long StripsDrawn() const { return strips_; }

    // One draw call as the GPU would have received it.
    struct Call {
        unsigned program = 0;
        unsigned texture = 0;
        int strips = 0;
        int vertices = 0;  // vertices drawn: three a triangle
        unsigned target = 0;
    };
    // The draw calls of the frame so far (cleared when a screen frame begins).
    const std::vector<Call>& Calls() const { return calls_; }

protected:
    void DrawTriangles(const DrawBatch& batch) override;

private:
    struct Target {
        int width = 0;
        int height = 0;
        unsigned texture = 0;
        std::vector<uint8_t> pixels;  // premultiplied, upright
    };

    bool window_ = false;
    unsigned nextHandle_ = 1;
    std::map<unsigned, int> textures_;  // name -> 1
    std::map<unsigned, int> programs_;
    std::map<unsigned, Target> targets_;
    unsigned bound_ = 0;
    uint8_t screenClear_[4] = {0, 0, 0, 255};
    long strips_ = 0;
    std::vector<Call> calls_;
};

}  // namespace platform
