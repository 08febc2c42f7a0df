/*
 * Plays touches back from text and writes them out in the same line format, which Line produces
 * and Parse reads. Load passes the file's text to Parse, which checks it line by line and fills
 * the touch list in frame order. Take then moves a cursor forward through that list, relying on
 * the order to stop at the first touch still to come. On the recording side, Open writes the
 * header and size line before Write adds touches.
 */
#include "platform/InputScript.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace platform {

namespace {

// A whole number from `low` to `high` and nothing else.
bool ReadWhole(const std::string& word, long low, long high, long& out)
{
    // strtol reads an empty word as 0 and stops on its closing zero, so without this test it would
    // pass as a number.
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(word.c_str(), &end, 10);
    // A word such as "12a" stops at the "a" and is refused. errno tells of a value too large for a
    // long, which strtol would otherwise clamp. `out` changes on success alone.
    if (*end != '\0' || errno != 0 || value < low || value > high)
        return false;
    out = value;
    return true;
}

bool ReadPosition(const std::string& word, float& out)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // strtod also accepts "nan" and "inf"; the finite test keeps them out, as a NaN would pass
    // both range comparisons.
    if (*end != '\0' || !std::isfinite(value) || value < -InputScript::kMaxSide || value > InputScript::kMaxSide)
        return false;
    out = float(value);
    return true;
}

}  // namespace

bool InputScript::Load(const std::string& path, std::string& problem)
{
    std::vector<uint8_t> bytes;
    // ReadAll would look for a relative name under the asset root; made absolute first, it is
    // taken from the working directory, as in InputRecorder::Open.
    if (!FileSystem::ReadAll(FileSystem::AbsolutePath(path), bytes)) {
        problem = "cannot read " + path;
        return false;
    }
    return Parse(std::string(bytes.begin(), bytes.end()), problem);
}

bool InputScript::Parse(const std::string& text, std::string& problem)
{
    // Starting afresh lets one object parse again. After a false return the touches ahead of the
    // bad line are still in the list, so the result must be checked before Take.
    touches_.clear();
    next_ = 0;
    width_ = height_ = 0.0f;
    std::istringstream in(text);
    std::string line;
    long number = 0;
    long lastFrame = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty() || w[0][0] == '#')
            continue;
        if (w[0] == "size") {
            long width = 0;
            long height = 0;
            if (w.size() != 3 || !ReadWhole(w[1], 1, long(kMaxSide), width) || !ReadWhole(w[2], 1, long(kMaxSide), height)) {
                problem = where + "a size line is \"size WIDTH HEIGHT\", each from 1 to 16384";
                return false;
            }
            if (!touches_.empty()) {
                problem = where + "the size line comes before the touches";
                return false;
            }
            width_ = float(width);
            height_ = float(height);
            continue;
        }
        ScriptedTouch touch;
        long finger = 0;
        // The word count is tested first, since the lines below index up to w[4].
        if (w.size() != 5 || !ReadWhole(w[0], 1, kMaxFrame, touch.frame)) {
            problem = where + "a touch is \"FRAME down|move|up FINGER X Y\" with a frame from 1 to 1000000000";
            return false;
        }
        if (w[1] == "down")
            touch.kind = ScriptedTouch::Kind::Down;
        else if (w[1] == "move")
            touch.kind = ScriptedTouch::Kind::Move;
        else if (w[1] == "up")
            touch.kind = ScriptedTouch::Kind::Up;
        else {
            problem = where + "\"" + w[1] + "\" is not down, move or up";
            return false;
        }
        if (!ReadWhole(w[2], 0, kMaxFingers - 1, finger)) {
            problem = where + "the finger is 0, 1 or 2";
            return false;
        }
        touch.finger = int(finger);
        if (!ReadPosition(w[3], touch.x) || !ReadPosition(w[4], touch.y)) {
            problem = where + "a position is a number from -16384 to 16384";
            return false;
        }
        // Equal frames pass, so several fingers can act in one tick and keep their order in the
        // file; frame 121 after 125 is refused.
        if (touch.frame < lastFrame) {
            problem = where + "frame " + std::to_string(touch.frame) + " comes after frame " + std::to_string(lastFrame);
            return false;
        }
        lastFrame = touch.frame;
        touches_.push_back(touch);
    }
    return true;
}

std::vector<ScriptedTouch> InputScript::Take(long frame, float width, float height)
{
    // Each axis has its own factor: recorded at 1280 wide and played at 1920, sx is 1.5 and x
    // 640.5 becomes 960.75. A missing size on either side gives 1.
    const float sx = width_ > 0.0f && width > 0.0f ? width / width_ : 1.0f;
    const float sy = height_ > 0.0f && height > 0.0f ? height / height_ : 1.0f;
    std::vector<ScriptedTouch> due;
    // With touches at frames 120, 121 and 125, Take(122) returns the first two and leaves the
    // cursor on the third, so no touch is handed out twice.
    while (next_ < touches_.size() && touches_[next_].frame <= frame) {
        ScriptedTouch touch = touches_[next_++];
        touch.x *= sx;
        touch.y *= sy;
        due.push_back(touch);
    }
    return due;
}

std::string InputScript::Line(const ScriptedTouch& touch)
{
    // Indexed by the value of Kind, so the words must keep the order Down, Move, Up. Positions are
    // rounded to one decimal: 640.26 is written as 640.3.
    static const char* const kinds[] = {"down", "move", "up"};
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%ld %s %d %.1f %.1f", touch.frame, kinds[int(touch.kind)], touch.finger,
                  double(touch.x), double(touch.y));
    return buffer;
}

InputRecorder::~InputRecorder()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool InputRecorder::Open(const std::string& path, float width, float height, std::string& problem)
{
    errno = 0;
    file_ = std::fopen(FileSystem::AbsolutePath(path).c_str(), "w");
    if (file_ == nullptr) {
        problem = std::strerror(errno);
        return false;
    }
    std::fprintf(file_, "# touches by frame: FRAME down|move|up FINGER X Y, points from the bottom left\n");
    // The size is cut to whole numbers because Parse reads it with ReadWhole, which refuses
    // "1280.0".
    std::fprintf(file_, "size %d %d\n", int(width), int(height));
    std::fflush(file_);
    return true;
}

void InputRecorder::Write(const ScriptedTouch& touch)
{
    // Without an open file the touch is dropped quietly, so a caller need not ask IsOpen first.
    if (file_ == nullptr)
        return;
    std::fprintf(file_, "%s\n", InputScript::Line(touch).c_str());
    std::fflush(file_);
}

}  // namespace platform
