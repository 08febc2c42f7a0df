#include "platform/ProgramState.h"

namespace platform {

void ProgramState::SetUniformFloat(const std::string& name, float value) {
    Value& v = values_[name];
    v.components = 1;
    v.v[0] = value;
    v.v[1] = 0.0f;
}

void ProgramState::SetUniformVec2(const std::string& name, float x, float y) {
    Value& v = values_[name];
    v.components = 2;
    v.v[0] = x;
    v.v[1] = y;
}

const ProgramState::Value* ProgramState::Find(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

}  // namespace platform
