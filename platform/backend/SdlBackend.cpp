#include "platform/backend/SdlBackend.h"

#include "platform/Program.h"

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

enum AttributeSlot : GLuint { kPosition = 0, kColour = 1, kTexCoord = 2 };

void FlipRows(std::vector<uint8_t>& pixels, int width, int height) {
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &pixels[size_t(y) * row];
        uint8_t* b = &pixels[size_t(height - 1 - y) * row];
        std::copy(a, a + row, swap.begin());
        std::copy(b, b + row, a);
        std::copy(swap.begin(), swap.end(), b);
    }
}

}  // namespace

SdlBackend::~SdlBackend() { Stop(); }

bool SdlBackend::Start(const EngineOptions& options) {
    options_ = options;
    if (options.offscreen) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Touch input arrives as finger events; the mouse copies SDL makes of them would double it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Video stays up for the rest of the process once started, with the GL library loaded: the GL
    // drivers are not made to be unloaded and loaded again, and leak checkers can only name their
    // allocations while they are still mapped.
    static bool videoUp = false;
    if (!videoUp) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        SDL_GL_LoadLibrary(nullptr);
        videoUp = true;
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    videoStarted_ = true;
    return true;
}

bool SdlBackend::OpenWindow(const std::string& name, int width, int height,
                            const ContextAttributes& attributes) {
    if (!videoStarted_ || window_) return false;
    for (int attempt = 0; attempt < 2 && !context_; ++attempt) {
        // The second attempt drops what the game asks for but never uses (depth, stencil,
        // multisampling), for drivers that cannot give it.
        const bool full = attempt == 0;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.red);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.green);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blue);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alpha);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, full ? attributes.depth : 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, full ? attributes.stencil : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, full && attributes.multisampling > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, full ? attributes.multisampling : 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (!window_) continue;
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
    }
    if (!context_) return false;
    SDL_GL_MakeCurrent(window_, context_);
    if (!gl_.Load()) {
        Stop();
        return false;
    }
    vsync_ = !options_.offscreen && options_.fps == 0 && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = CreateTexture(1, 1, white);
    BindTarget(0, width, height);
    return true;
}

void SdlBackend::TouchEvent(Engine& engine, int kind, int id, float x, float y) {
    InputEvent event;
    event.kind = InputEvent::Kind(kind);
    event.touches.push_back(Touch{id, Vec2{x, y}});
    engine.PostEvent(std::move(event));
}

int SdlBackend::FingerSlot(SDL_FingerID finger, bool claim) {
    for (int i = 0; i < 3; ++i) {
        if (fingerUsed_[i] && fingers_[i] == finger) return i;
    }
    if (!claim) return -1;
    for (int i = 0; i < 3; ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = finger;
            return i;
        }
    }
    return -1;  // a fourth finger is not followed
}

void SdlBackend::PollEvents(Engine& engine) {
    const float w = float(options_.width);
    const float h = float(options_.height);
    int windowW = options_.width;
    int windowH = options_.height;
    if (window_) SDL_GetWindowSize(window_, &windowW, &windowH);
    const float sx = windowW > 0 ? w / float(windowW) : 1.0f;
    const float sy = windowH > 0 ? h / float(windowH) : 1.0f;
    using Kind = InputEvent::Kind;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            engine.PostEvent(InputEvent{Kind::Quit, {}, 0});
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                engine.PostEvent(InputEvent{Kind::Background, {}, 0});
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                       e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                engine.PostEvent(InputEvent{Kind::Foreground, {}, 0});
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                engine.PostEvent(InputEvent{Kind::Quit, {}, 0});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            TouchEvent(engine, int(Kind::TouchBegan), 0, e.button.x * sx, h - e.button.y * sy);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            TouchEvent(engine, int(Kind::TouchMoved), 0, e.motion.x * sx, h - e.motion.y * sy);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            TouchEvent(engine, int(Kind::TouchEnded), 0, e.button.x * sx, h - e.button.y * sy);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            const float x = e.tfinger.x * w;
            const float y = (1.0f - e.tfinger.y) * h;
            const Kind kind = e.type == SDL_FINGERDOWN ? Kind::TouchBegan
                              : e.type == SDL_FINGERUP ? Kind::TouchEnded
                                                       : Kind::TouchMoved;
            if (e.type == SDL_FINGERUP) fingerUsed_[slot] = false;
            TouchEvent(engine, int(kind), slot, x, y);
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            engine.PostEvent(InputEvent{Kind::KeyPressed, {}, int(e.key.keysym.sym)});
            break;
        case SDL_KEYUP:
            engine.PostEvent(InputEvent{Kind::KeyReleased, {}, int(e.key.keysym.sym)});
            break;
        default:
            break;
        }
    }
}

double SdlBackend::Now() const {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void SdlBackend::Sleep(double seconds) {
    if (seconds > 0.0) SDL_Delay(Uint32(seconds * 1000.0));
}

void SdlBackend::BeginScreenFrame(int width, int height) {
    if (!context_) return;
    BindTarget(0, width, height);
    Clear(0, 0, 0, 1);
}

void SdlBackend::Present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

bool SdlBackend::ReadBound(int width, int height, Image& out) {
    if (!context_ || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (gl_.GetError() != GL_NO_ERROR) return false;
    // GL's row 0 is the bottom; pictures start at the top.
    FlipRows(pixels, width, height);
    return out.InitWithRGBA(width, height, pixels.data());
}

bool SdlBackend::ReadScreen(int width, int height, Image& out) {
    if (!context_) return false;
    const GLuint target = boundTarget_;
    const int bw = boundWidth_;
    const int bh = boundHeight_;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    const bool ok = ReadBound(width, height, out);
    BindTarget(target, bw, bh);
    if (!ok) return false;
    for (size_t i = 3; i < out.Pixels().size(); i += 4) out.Pixels()[i] = 255;
    return true;
}

void SdlBackend::Stop() {
    for (auto& entry : targetTextures_) {
        if (context_) {
            GLuint fbo = entry.first;
            gl_.DeleteFramebuffers(1, &fbo);
            gl_.DeleteTextures(1, &entry.second);
        }
    }
    targetTextures_.clear();
    programs_.clear();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    white_ = 0;
    currentProgram_ = 0;
    boundTarget_ = 0;
    videoStarted_ = false;
    mouseDown_ = false;
    for (bool& used : fingerUsed_) used = false;
}

unsigned SdlBackend::CreateTexture(int width, int height, const uint8_t* rgba) {
    if (!context_ || width <= 0 || height <= 0) return 0;
    GLuint name = 0;
    gl_.GenTextures(1, &name);
    if (name == 0) return 0;
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, name);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (gl_.GetError() != GL_NO_ERROR) {
        gl_.DeleteTextures(1, &name);
        return 0;
    }
    return name;
}

void SdlBackend::SetTextureParameters(unsigned texture, TextureFilter filter, TextureWrap wrap) {
    if (!context_ || texture == 0) return;
    const GLint f = filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    const GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

void SdlBackend::DeleteTexture(unsigned texture) {
    if (!context_ || texture == 0) return;
    GLuint name = texture;
    gl_.DeleteTextures(1, &name);
}

GLuint SdlBackend::Compile(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = gl_.CreateShader(stage);
    if (shader == 0) {
        error = "cannot create a shader";
        return 0;
    }
    const char* text = source.c_str();
    gl_.ShaderSource(shader, 1, &text, nullptr);
    gl_.CompileShader(shader);
    GLint ok = 0;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        gl_.GetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
        gl_.DeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned SdlBackend::CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                   std::string& error) {
    if (!context_) {
        error = "no GL context";
        return 0;
    }
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        gl_.DeleteShader(vs);
        return 0;
    }
    const GLuint program = gl_.CreateProgram();
    gl_.AttachShader(program, vs);
    gl_.AttachShader(program, fs);
    gl_.BindAttribLocation(program, kPosition, Program::kPositionAttribute);
    gl_.BindAttribLocation(program, kColour, Program::kColourAttribute);
    gl_.BindAttribLocation(program, kTexCoord, Program::kTexCoordAttribute);
    gl_.LinkProgram(program);
    gl_.DeleteShader(vs);
    gl_.DeleteShader(fs);
    GLint ok = 0;
    gl_.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        gl_.GetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        error = std::string("link: ") + log;
        gl_.DeleteProgram(program);
        return 0;
    }
    ProgramInfo info;
    info.mvp = gl_.GetUniformLocation(program, Program::kMvpUniform);
    info.sampler = gl_.GetUniformLocation(program, Program::kTextureSampler);
    programs_[program] = info;
    return program;
}

void SdlBackend::DeleteProgram(unsigned program) {
    programs_.erase(program);
    if (!context_ || program == 0) return;
    if (currentProgram_ == program) {
        gl_.UseProgram(0);
        currentProgram_ = 0;
    }
    gl_.DeleteProgram(program);
}

bool SdlBackend::CreateTarget(int width, int height, unsigned& target, unsigned& texture) {
    if (!context_ || width <= 0 || height <= 0) return false;
    GLuint tex = 0;
    gl_.GenTextures(1, &tex);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, tex);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLuint fbo = 0;
    gl_.GenFramebuffers(1, &fbo);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // A new target starts transparent, whatever the driver left in the memory.
        gl_.Viewport(0, 0, width, height);
        gl_.ClearColor(0, 0, 0, 0);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, boundTarget_);
    gl_.Viewport(0, 0, boundWidth_, boundHeight_);
    if (!complete) {
        gl_.DeleteFramebuffers(1, &fbo);
        gl_.DeleteTextures(1, &tex);
        return false;
    }
    targetTextures_[fbo] = tex;
    target = fbo;
    texture = tex;
    return true;
}

void SdlBackend::DeleteTarget(unsigned target) {
    auto it = targetTextures_.find(target);
    if (it == targetTextures_.end()) return;
    if (context_) {
        GLuint fbo = target;
        if (boundTarget_ == fbo) BindTarget(0, options_.width, options_.height);
        gl_.DeleteFramebuffers(1, &fbo);
        gl_.DeleteTextures(1, &it->second);
    }
    targetTextures_.erase(it);
}

void SdlBackend::BindTarget(unsigned target, int width, int height) {
    if (!context_) return;
    if (target != 0 && !targetTextures_.count(target)) target = 0;
    boundTarget_ = target;
    boundWidth_ = width;
    boundHeight_ = height;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target);
    gl_.Viewport(0, 0, width, height);
}

void SdlBackend::Clear(float r, float g, float b, float a) {
    if (!context_) return;
    gl_.ClearColor(r, g, b, a);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
}

bool SdlBackend::ReadTarget(unsigned target, int width, int height, Image& out) {
    if (!context_ || !targetTextures_.count(target)) return false;
    const GLuint previous = boundTarget_;
    const int pw = boundWidth_;
    const int ph = boundHeight_;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target);
    const bool ok = ReadBound(width, height, out);
    BindTarget(previous, pw, ph);
    return ok;
}

void SdlBackend::DrawStrip(const StripDraw& draw, const Mat4& mvp, unsigned program,
                           const ProgramState& state, unsigned texture) {
    if (!context_) return;
    auto info = programs_.find(program);
    if (info == programs_.end()) return;
    if (currentProgram_ != program) {
        gl_.UseProgram(program);
        currentProgram_ = program;
    }
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, texture != 0 ? texture : white_);
    if (info->second.mvp >= 0) gl_.UniformMatrix4fv(info->second.mvp, 1, GL_FALSE, mvp.m);
    if (info->second.sampler >= 0) gl_.Uniform1i(info->second.sampler, 0);
    for (const auto& entry : state.Values()) {
        auto found = info->second.uniforms.find(entry.first);
        if (found == info->second.uniforms.end()) {
            found = info->second.uniforms
                        .emplace(entry.first, gl_.GetUniformLocation(program, entry.first.c_str()))
                        .first;
        }
        if (found->second < 0) continue;  // the shader does not use it
        if (entry.second.components == 1) gl_.Uniform1f(found->second, entry.second.v[0]);
        else gl_.Uniform2f(found->second, entry.second.v[0], entry.second.v[1]);
    }
    gl_.EnableVertexAttribArray(kPosition);
    gl_.VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 12, draw.positions);
    if (draw.colours) {
        gl_.EnableVertexAttribArray(kColour);
        gl_.VertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, 16, draw.colours);
    } else {
        gl_.DisableVertexAttribArray(kColour);
        gl_.VertexAttrib4f(kColour, 1, 1, 1, 1);
    }
    if (draw.texCoords) {
        gl_.EnableVertexAttribArray(kTexCoord);
        gl_.VertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, 8, draw.texCoords);
    } else {
        gl_.DisableVertexAttribArray(kTexCoord);
        gl_.VertexAttrib2f(kTexCoord, 0, 0);
    }
    gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, draw.count);
}

}  // namespace platform
