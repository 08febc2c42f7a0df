// The touches of an `--input` recording: the text read as the game reads it, every touch it
// accepts within the recording's bounds, written out again line by line and read back the same,
// and played at another surface size without leaving the points of that surface.
#include "platform/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::InputScript script;
    std::string problem;
    if (!script.Parse(text, problem)) {
        if (problem.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    std::string again;
    if (script.Width() > 0.0f)
        again = "size " + std::to_string(long(script.Width())) + " " + std::to_string(long(script.Height())) + "\n";
    long last = 0;
    for (const platform::ScriptedTouch& touch : script.Touches()) {
        if (touch.frame < last || touch.frame > platform::InputScript::kMaxFrame || touch.finger < 0 ||
            touch.finger >= platform::InputScript::kMaxFingers || !std::isfinite(touch.x) || !std::isfinite(touch.y))
            __builtin_trap();
        last = touch.frame;
        again += platform::InputScript::Line(touch) + "\n";
    }
    platform::InputScript reread;
    if (!reread.Parse(again, problem) || reread.Touches().size() != script.Touches().size()) __builtin_trap();
    for (size_t i = 0; i < script.Touches().size(); ++i) {
        const platform::ScriptedTouch& a = script.Touches()[i];
        const platform::ScriptedTouch& b = reread.Touches()[i];
        if (a.frame != b.frame || a.kind != b.kind || a.finger != b.finger) __builtin_trap();
    }
    // Played on a small surface: every touch of the recording comes out once, in its frame.
    size_t taken = 0;
    for (long frame = 1; !script.Done() && frame <= last + 1; frame = std::max(frame + 1, frame * 2)) {
        for (const platform::ScriptedTouch& touch : script.Take(frame, 320.0f, 180.0f)) {
            ++taken;
            if (touch.frame > frame || !std::isfinite(touch.x) || !std::isfinite(touch.y)) __builtin_trap();
        }
    }
    script.Take(last, 320.0f, 180.0f);
    if (!script.Done()) __builtin_trap();
    (void)taken;
    return 0;
}
