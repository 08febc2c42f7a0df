#include "platform/ProgramState.h"

namespace platform {

namespace {

// Versions are drawn from one counter for every state, so that a state made where a deleted one
// lived never repeats a version the deleted one had.
unsigned lastVersion = 0;

}  // namespace

void ProgramState::SetUniformFloat(const std::string& name, float value) {
    auto [slot, added] = values_.try_emplace(name);
    Value& v = slot->second;
    if (!added && v.components == 1 && v.v[0] == value && v.v[1] == 0.0f) return;
    version_ = ++lastVersion;
    NoteDrawSetupChange();
    v.components = 1;
    v.v[0] = value;
    v.v[1] = 0.0f;
}

void ProgramState::SetUniformVec2(const std::string& name, float x, float y) {
    auto [slot, added] = values_.try_emplace(name);
    Value& v = slot->second;
    if (!added && v.components == 2 && v.v[0] == x && v.v[1] == y) return;
    version_ = ++lastVersion;
    NoteDrawSetupChange();
    v.components = 2;
    v.v[0] = x;
    v.v[1] = y;
}

const ProgramState::Value* ProgramState::Find(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

}  // namespace platform
