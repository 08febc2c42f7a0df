// The save file, unscrambled: the damage check, then the parser on whatever it lets through,
// and the lenient parser of older versions on everything.
#include "app/data/GameLoader.h"
#include "app/data/Setting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

class FuzzedSetting : public Setting {
public:
    using Setting::FindDamage;
    using Setting::RepairValues;
};

void Parse(FuzzedSetting& s, std::string text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    std::vector<char*> lines;
    GameLoader::ParseLines(buffer.data(), lines);
    s.ParseSaveData(lines);
    s.RepairValues();
    delete[] s.GetSaveData();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    FuzzedSetting checked;
    if (checked.FindDamage(text).empty() && text.find('\0') == std::string::npos) Parse(checked, text);
    FuzzedSetting lenient;
    Parse(lenient, text);
    return 0;
}
