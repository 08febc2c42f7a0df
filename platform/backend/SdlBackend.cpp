#include "platform/backend/SdlBackend.h"

#include "platform/Program.h"
#include "platform/backend/Letterbox.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <vector>

namespace platform {

namespace {

enum AttributeSlot : GLuint { kPosition = 0, kColour = 1, kTexCoord = 2 };

// The streams hold the largest batch, and a whole ordinary frame, before they wrap round. Larger
// ones cost resident memory: the software driver keeps every orphaned storage until the frame
// that reads it is finished.
constexpr size_t kStreamVertices = StripBatcher::kMaxVertices;
constexpr size_t kStreamIndices = StripBatcher::kMaxIndices;

// Blocks this large or larger get mappings of their own, given back when freed (see Start).
constexpr size_t kMappingThreshold = 256 * 1024;
static_assert(kStreamVertices * sizeof(BatchVertex) < kMappingThreshold,
              "an orphaned vertex stream comes from the heap, not from a new mapping");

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
#ifdef __GLIBC__
    // Pictures are decoded, uploaded and let go all through a run, and the software driver keeps
    // texture and buffer storage on the heap. With the allocator's moving threshold the large
    // blocks soon come from the heap instead of their own mappings, and the holes they leave keep
    // the resident size creeping up; a fixed threshold gives every large block back when freed.
    mallopt(M_MMAP_THRESHOLD, int(kMappingThreshold));
#endif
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
        // A window can be resized and maximised (the picture is letterboxed); the offscreen
        // surface keeps the exact size asked for.
        const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | (options_.offscreen ? 0 : SDL_WINDOW_RESIZABLE);
        window_ = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags);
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
    blending_ = true;
    // Every blended batch blends premultiplied, so the function is set once here; a batch that
    // replaces what it covers turns blending off.
    gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = CreateTexture(1, 1, white);
    // The two streams stay bound for the whole run, at the size of the largest batch.
    gl_.GenBuffers(1, &vertexBuffer_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(kStreamVertices * sizeof(BatchVertex)), nullptr, GL_STREAM_DRAW);
    gl_.GenBuffers(1, &indexBuffer_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(kStreamIndices * sizeof(uint16_t)), nullptr, GL_STREAM_DRAW);
    streamVertex_ = 0;
    streamIndex_ = 0;
    gl_.EnableVertexAttribArray(kPosition);
    gl_.EnableVertexAttribArray(kColour);
    gl_.EnableVertexAttribArray(kTexCoord);
    PointAttributes(0);
    screen_ = ScreenRect{0, 0, width, height};
    BindTarget(0, width, height);
    SetLayerCaching(true);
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
    const Size surface{float(options_.width), float(options_.height)};
    int windowW = options_.width;
    int windowH = options_.height;
    if (window_) SDL_GetWindowSize(window_, &windowW, &windowH);
    const Size windowSize{float(windowW), float(windowH)};
    const Letterbox box = Letterbox::Fit(surface, windowSize);
    auto toSurface = [&](float x, float y, Vec2& out) { return box.ToSurface(surface, Vec2{x, y}, out); };
    Vec2 at;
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
            // A press on the bars beside the picture touches nothing.
            if (!toSurface(float(e.button.x), float(e.button.y), at)) break;
            mouseDown_ = true;
            TouchEvent(engine, int(Kind::TouchBegan), 0, at.x, at.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            toSurface(float(e.motion.x), float(e.motion.y), at);
            TouchEvent(engine, int(Kind::TouchMoved), 0, at.x, at.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            toSurface(float(e.button.x), float(e.button.y), at);
            TouchEvent(engine, int(Kind::TouchEnded), 0, at.x, at.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const bool inside = toSurface(e.tfinger.x * windowSize.width, e.tfinger.y * windowSize.height, at);
            if (e.type == SDL_FINGERDOWN && !inside) break;
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            const Kind kind = e.type == SDL_FINGERDOWN ? Kind::TouchBegan
                              : e.type == SDL_FINGERUP ? Kind::TouchEnded
                                                       : Kind::TouchMoved;
            if (e.type == SDL_FINGERUP) fingerUsed_[slot] = false;
            TouchEvent(engine, int(kind), slot, at.x, at.y);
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
    Flush();
    if (!context_) return;
    screen_ = ScreenRect{0, 0, width, height};
    int drawableW = width;
    int drawableH = height;
    if (!options_.offscreen) SDL_GL_GetDrawableSize(window_, &drawableW, &drawableH);
    if (drawableW != width || drawableH != height) {
        // Letterbox: the game's surface scaled to fit the window, black bars on the other sides.
        const Letterbox box = Letterbox::Fit(Size{float(width), float(height)}, Size{float(drawableW), float(drawableH)});
        screen_.width = std::max(1, int(std::lround(box.width)));
        screen_.height = std::max(1, int(std::lround(box.height)));
        screen_.x = (drawableW - screen_.width) / 2;
        screen_.y = (drawableH - screen_.height) / 2;  // the bars are equal, so flipping y changes nothing
    }
    BindTarget(0, width, height);
    // Clears the bars too (a clear ignores the viewport); a frame held on a screen that keeps its
    // pixels is cleared only where it is drawn whole.
    if (!BeginHeldFrame(0, 0, 0, 1)) ClearBound(0, 0, 0, 1);
}

void SdlBackend::Present() {
    EndHeldFrame();
    Flush();
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    // Swapping the offscreen surface submits nothing: without a finish the software driver queues
    // every frame's drawing, memory grows with the run and a frame's cost is never paid.
    if (options_.offscreen && context_) gl_.Finish();
}

bool SdlBackend::ReadBound(int x, int y, int width, int height, Image& out) {
    if (!context_ || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (gl_.GetError() != GL_NO_ERROR) return false;
    // GL's row 0 is the bottom; pictures start at the top.
    FlipRows(pixels, width, height);
    return out.InitWithRGBA(width, height, pixels.data());
}

bool SdlBackend::ReadScreen(int width, int height, Image& out) {
    // A held frame is drawn as it would be presented, so that what is read is what is shown.
    EndHeldFrame();
    Flush();
    if (!context_) return false;
    const GLuint target = boundTarget_;
    const int bw = boundWidth_;
    const int bh = boundHeight_;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    Image shown;
    const bool ok = ReadBound(screen_.x, screen_.y, screen_.width, screen_.height, shown);
    BindTarget(target, bw, bh);
    if (!ok) return false;
    if (shown.Width() == width && shown.Height() == height) {
        out = std::move(shown);
    } else {
        // A resized window shows the surface scaled: the screenshot keeps the surface's size.
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        for (int y = 0; y < height; ++y) {
            const int sy = std::min(shown.Height() - 1, y * shown.Height() / height);
            for (int x = 0; x < width; ++x) {
                const int sx = std::min(shown.Width() - 1, x * shown.Width() / width);
                std::memcpy(&pixels[(size_t(y) * width + x) * 4],
                            &shown.Pixels()[(size_t(sy) * shown.Width() + sx) * 4], 4);
            }
        }
        if (!out.InitWithRGBA(width, height, pixels.data())) return false;
    }
    for (size_t i = 3; i < out.Pixels().size(); i += 4) out.Pixels()[i] = 255;
    return true;
}

void SdlBackend::Stop() {
    Flush();
    // The kept layers' target goes with the others below.
    ForgetKeptLayers(true);
    for (auto& entry : targetTextures_) {
        if (context_) {
            GLuint fbo = entry.first;
            gl_.DeleteFramebuffers(1, &fbo);
            gl_.DeleteTextures(1, &entry.second);
        }
    }
    targetTextures_.clear();
    programs_.clear();
    if (context_ && vertexBuffer_ != 0) gl_.DeleteBuffers(1, &vertexBuffer_);
    if (context_ && indexBuffer_ != 0) gl_.DeleteBuffers(1, &indexBuffer_);
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    white_ = 0;
    currentProgram_ = 0;
    boundTexture_ = 0;
    boundTarget_ = 0;
    videoStarted_ = false;
    mouseDown_ = false;
    for (bool& used : fingerUsed_) used = false;
}

unsigned SdlBackend::CreateTexture(int width, int height, const uint8_t* rgba) {
    // Nothing queued can sample a texture that does not exist yet: the strips waiting go on
    // batching (a draw binds its own texture). A picture met for the first time mid-frame no
    // longer splits the frame's batches.
    if (!context_ || width <= 0 || height <= 0) return 0;
    GLuint name = 0;
    gl_.GenTextures(1, &name);
    if (name == 0) return 0;
    gl_.ActiveTexture(GL_TEXTURE0);
    BindTexture(name);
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

bool SdlBackend::UpdateTexture(unsigned texture, int x, int y, int width, int height, const uint8_t* rgba,
                               bool unread) {
    // Strips queued earlier must still see the old pixels, unless none samples them.
    if (!unread && Queued(texture)) Flush();
    TextureChanged(texture);
    if (!context_ || texture == 0) return false;
    BindTexture(texture);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return gl_.GetError() == GL_NO_ERROR;
}

void SdlBackend::SetTextureParameters(unsigned texture, TextureFilter filter, TextureWrap wrap) {
    if (Queued(texture)) Flush();
    TextureChanged(texture);
    if (!context_ || texture == 0) return;
    const GLint f = filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    const GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl_.ActiveTexture(GL_TEXTURE0);
    BindTexture(texture);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

void SdlBackend::DeleteTexture(unsigned texture) {
    Flush();
    TextureChanged(texture);
    if (!context_ || texture == 0) return;
    GLuint name = texture;
    gl_.DeleteTextures(1, &name);
    if (boundTexture_ == name) boundTexture_ = 0;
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
    // Every program samples unit 0; the sampler is set once, here.
    const GLint sampler = gl_.GetUniformLocation(program, Program::kTextureSampler);
    if (sampler >= 0) {
        gl_.UseProgram(program);
        gl_.Uniform1i(sampler, 0);
        gl_.UseProgram(currentProgram_);
    }
    programs_[program] = info;
    return program;
}

void SdlBackend::DeleteProgram(unsigned program) {
    Flush();
    ForgetKeptLayers(false);
    programs_.erase(program);
    if (!context_ || program == 0) return;
    if (currentProgram_ == program) {
        gl_.UseProgram(0);
        currentProgram_ = 0;
    }
    gl_.DeleteProgram(program);
}

bool SdlBackend::CreateTarget(int width, int height, unsigned& target, unsigned& texture) {
    Flush();
    if (!context_ || width <= 0 || height <= 0) return false;
    GLuint tex = 0;
    gl_.GenTextures(1, &tex);
    gl_.ActiveTexture(GL_TEXTURE0);
    BindTexture(tex);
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
    BindTarget(boundTarget_, boundWidth_, boundHeight_);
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
    Flush();
    auto it = targetTextures_.find(target);
    if (it == targetTextures_.end()) return;
    TextureChanged(it->second);
    if (context_) {
        GLuint fbo = target;
        if (boundTarget_ == fbo) BindTarget(0, options_.width, options_.height);
        gl_.DeleteFramebuffers(1, &fbo);
        gl_.DeleteTextures(1, &it->second);
        if (boundTexture_ == it->second) boundTexture_ = 0;
    }
    targetTextures_.erase(it);
}

void SdlBackend::BindTarget(unsigned target, int width, int height) {
    Flush();
    if (!context_) return;
    if (target != 0 && !targetTextures_.count(target)) target = 0;
    if (target != 0) TargetDrawn(targetTextures_[target]);
    boundTarget_ = target;
    boundWidth_ = width;
    boundHeight_ = height;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target);
    if (target == 0) gl_.Viewport(screen_.x, screen_.y, screen_.width, screen_.height);
    else gl_.Viewport(0, 0, width, height);
}

void SdlBackend::Clear(float r, float g, float b, float a) {
    Flush();
    ClearBound(r, g, b, a);
}

void SdlBackend::ClearBound(float r, float g, float b, float a) {
    if (!context_) return;
    gl_.ClearColor(r, g, b, a);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
}

bool SdlBackend::KeepsScreen() const {
    // The offscreen surface is a single buffer that presenting leaves as it is. A window's swap may
    // hand back any buffer, with whatever it held.
    return options_.offscreen && window_ != nullptr;
}

bool SdlBackend::ReadTarget(unsigned target, int width, int height, Image& out) {
    Flush();
    if (!context_ || !targetTextures_.count(target)) return false;
    const GLuint previous = boundTarget_;
    const int pw = boundWidth_;
    const int ph = boundHeight_;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target);
    const bool ok = ReadBound(0, 0, width, height, out);
    BindTarget(previous, pw, ph);
    return ok;
}

void SdlBackend::BindTexture(GLuint texture) {
    if (boundTexture_ == texture) return;
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    boundTexture_ = texture;
}

void SdlBackend::DrawTriangles(const DrawBatch& batch) {
    if (!context_ || batch.vertices.empty()) return;
    auto found = programs_.find(batch.state.program);
    if (found == programs_.end()) return;
    const GLuint program = batch.state.program;
    ProgramInfo& info = found->second;
    if (currentProgram_ != program) {
        gl_.UseProgram(program);
        currentProgram_ = program;
    }
    BindTexture(batch.state.texture != 0 ? batch.state.texture : white_);
    const bool blend = batch.state.blend != Blend::Replace;
    if (blend != blending_) {
        if (blend) gl_.Enable(GL_BLEND);
        else gl_.Disable(GL_BLEND);
        blending_ = blend;
    }
    if (info.mvp >= 0 && (!info.mvpSet || std::memcmp(info.mvpValue.m, batch.state.projection.m,
                                                      sizeof info.mvpValue.m) != 0)) {
        gl_.UniformMatrix4fv(info.mvp, 1, GL_FALSE, batch.state.projection.m);
        info.mvpValue = batch.state.projection;
        info.mvpSet = true;
    }
    for (const auto& entry : batch.uniforms) {
        auto slot = info.uniforms.find(entry.first);
        if (slot == info.uniforms.end()) {
            UniformSlot fresh;
            fresh.location = gl_.GetUniformLocation(program, entry.first.c_str());
            slot = info.uniforms.emplace(entry.first, fresh).first;
        }
        UniformSlot& u = slot->second;
        const ProgramState::Value& v = entry.second;
        if (u.location < 0) continue;  // the shader does not use it
        if (u.set && u.value.components == v.components && u.value.v[0] == v.v[0] && u.value.v[1] == v.v[1]) {
            continue;
        }
        if (v.components == 1) gl_.Uniform1f(u.location, v.v[0]);
        else gl_.Uniform2f(u.location, v.v[0], v.v[1]);
        u.value = v;
        u.set = true;
    }
    const size_t vertices = batch.vertices.size();
    const size_t indices = batch.indices.size();
    if (streamVertex_ + vertices > kStreamVertices || streamIndex_ + indices > kStreamIndices) {
        // Orphaning: the driver keeps the old storage for the draws that still read it.
        gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(kStreamVertices * sizeof(BatchVertex)), nullptr, GL_STREAM_DRAW);
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(kStreamIndices * sizeof(uint16_t)), nullptr,
                       GL_STREAM_DRAW);
        streamVertex_ = 0;
        streamIndex_ = 0;
    }
    gl_.BufferSubData(GL_ARRAY_BUFFER, GLintptr(streamVertex_ * sizeof(BatchVertex)),
                      GLsizeiptr(vertices * sizeof(BatchVertex)), batch.vertices.data());
    gl_.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(streamIndex_ * sizeof(uint16_t)),
                      GLsizeiptr(indices * sizeof(uint16_t)), batch.indices.data());
    // The indices count from the batch's first vertex: the attributes start there (pointed again
    // only when that moved).
    if (attributesAt_ != streamVertex_) PointAttributes(streamVertex_);
    gl_.DrawElements(GL_TRIANGLES, GLsizei(indices), GL_UNSIGNED_SHORT,
                     reinterpret_cast<const void*>(streamIndex_ * sizeof(uint16_t)));
    streamVertex_ += vertices;
    streamIndex_ += indices;
}

bool SdlBackend::CopyableTarget(unsigned& target, int& width, int& height) const {
    if (!context_ || boundWidth_ <= 0 || boundHeight_ <= 0) return false;
    // A letterboxed screen scales the surface: a copy of it would be filtered again.
    if (boundTarget_ == 0 && (screen_.x != 0 || screen_.y != 0 || screen_.width != boundWidth_ ||
                              screen_.height != boundHeight_)) {
        return false;
    }
    target = boundTarget_;
    width = boundWidth_;
    height = boundHeight_;
    return true;
}

void SdlBackend::Scissor(bool on, int x0, int y0, int x1, int y1) {
    if (!context_) return;
    if (!on) {
        gl_.Disable(GL_SCISSOR_TEST);
        return;
    }
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void SdlBackend::PointAttributes(size_t first) {
    attributesAt_ = first;
    const GLsizei stride = sizeof(BatchVertex);
    const size_t base = first * sizeof(BatchVertex);
    // Two position components: GL fills in z = 0 and w = 1. Colour steps arrive as 0..1.
    gl_.VertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + offsetof(BatchVertex, position)));
    gl_.VertexAttribPointer(kColour, 4, GL_UNSIGNED_SHORT, GL_TRUE, stride,
                            reinterpret_cast<const void*>(base + offsetof(BatchVertex, colour)));
    gl_.VertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + offsetof(BatchVertex, texCoord)));
}

}  // namespace platform
