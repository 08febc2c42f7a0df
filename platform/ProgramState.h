#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace platform {

// Counts the changes to what the renderer looks up when it sets up a run of quads, beyond the
// quads and the open batches: a uniform value set, a program built or dropped (the standard one
// among them), a texture made or given another name or opacity, an engine made, started or
// gone. While it stays, a run may go on without any of them being looked up again. Main thread.
inline uint64_t& DrawSetupChanges() {
    static uint64_t changes = 0;
    return changes;
}
inline void NoteDrawSetupChange() { ++DrawSetupChanges(); }

// Float and vec2 uniform values of one program, applied on every draw with it. The values live here,
// not in GL, so they survive a rebuild of the program.
class ProgramState {
public:
    struct Value {
        int components = 1;  // 1 float, 2 vec2
        float v[2] = {0, 0};
    };

    // Sets a float uniform; names the shader does not use are ignored when drawing.
    void SetUniformFloat(const std::string& name, float value);
    // Sets a vec2 uniform.
    void SetUniformVec2(const std::string& name, float x, float y);
    // The value set for `name`, or null.
    const Value* Find(const std::string& name) const;
    // Every value, by name.
    const std::map<std::string, Value>& Values() const { return values_; }
    // Changes whenever a value does (setting the value it has already changes nothing), so that a
    // draw can tell the values it took are still current without comparing them. 0 until a value
    // is set.
    unsigned Version() const { return version_; }

private:
    std::map<std::string, Value> values_;
    unsigned version_ = 0;
};

}  // namespace platform
