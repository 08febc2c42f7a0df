#pragma once

// Helpers of the save file tests: the plain and scrambled text of a setting, and whole files.
#include "app/data/Setting.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace savetest {

inline std::string PlainText(Setting& s) {
    std::unique_ptr<char[]> data(s.GetSaveData());
    return std::string(data.get());
}

inline std::string Scrambled(std::string text) {
    GameSetting::Scramble(&text[0], text.size());
    return text;
}

inline std::string ReadFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(std::string const& path, std::string const& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace savetest
