#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// Recorded touches, by frame, as a text file of lines (README, "Scripted player"):
//   # a comment
//   size 1280 720              the surface the touches were made on (optional, first)
//   120 down 0 640.5 360       frame, down/move/up, finger 0-2, x and y in points from the
//   121 move 0 650 360         bottom left of the surface
//   125 up 0 650 360
// Frames count the game's ticks from 1 and never go back. A recording made at one size plays
// at another with its positions scaled.
struct ScriptedTouch {
    enum class Kind { Down, Move, Up };
    long frame = 0;
    Kind kind = Kind::Down;
    int finger = 0;
    float x = 0.0f;
    float y = 0.0f;
};

class InputScript {
public:
    static constexpr long kMaxFrame = 1000000000L;
    static constexpr int kMaxFingers = 3;
    static constexpr float kMaxSide = 16384.0f;

    // Reads a recording. False with "line N: reason" (or why the file cannot be read).
    bool Load(const std::string& path, std::string& problem);
    bool Parse(const std::string& text, std::string& problem);

    // The touches of `frame` (those of earlier frames not yet taken come too), scaled from the
    // recorded size to `width` x `height` points.
    std::vector<ScriptedTouch> Take(long frame, float width, float height);
    bool Done() const { return next_ >= touches_.size(); }

    const std::vector<ScriptedTouch>& Touches() const { return touches_; }
    float Width() const { return width_; }
    float Height() const { return height_; }

    // One line of the format, without its line break.
    static std::string Line(const ScriptedTouch& touch);

private:
    std::vector<ScriptedTouch> touches_;
    size_t next_ = 0;
    float width_ = 0.0f;  // 0: no size line, positions are taken as they are
    float height_ = 0.0f;
};

// Writes touches as they happen, a line each, flushed at once: a run that ends badly keeps
// what it played.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or empties) the file and writes its size line. False with the system's reason.
    bool Open(const std::string& path, float width, float height, std::string& problem);
    void Write(const ScriptedTouch& touch);
    bool IsOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

}  // namespace platform
