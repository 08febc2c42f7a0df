#include "app/data/Setting.h"

#include <cstring>
#include <sstream>
#include <string>

namespace {

// One saved key and the field it belongs to; exactly one member pointer is set.
struct SavedField {
    char const* key;
    int Setting::*integer;
    float Setting::*real;
    bool Setting::*flag;
    std::vector<int> Setting::*list;
    std::vector<CustomBot> Setting::*bots;
};

SavedField Int(char const* key, int Setting::*m) { return {key, m, nullptr, nullptr, nullptr, nullptr}; }
SavedField Real(char const* key, float Setting::*m) { return {key, nullptr, m, nullptr, nullptr, nullptr}; }
SavedField Flag(char const* key, bool Setting::*m) { return {key, nullptr, nullptr, m, nullptr, nullptr}; }
SavedField List(char const* key, std::vector<int> Setting::*m) {
    return {key, nullptr, nullptr, nullptr, m, nullptr};
}
SavedField Bots(char const* key, std::vector<CustomBot> Setting::*m) {
    return {key, nullptr, nullptr, nullptr, nullptr, m};
}

constexpr char const* kVersionKey = "_version";

// Every key after "_version", in the order of the file.
std::vector<SavedField> const& SavedFields() {
    static const std::vector<SavedField> fields = {
        Int("_idfaCode", &Setting::idfaCode),
        Int("_rateCode", &Setting::rateCode),
        Flag("_soundOn", &Setting::soundOn),
        Flag("_musicOn", &Setting::musicOn),
        Real("_speed", &Setting::speed),
        Real("_zoom", &Setting::zoom),
        Flag("_shakingEffect", &Setting::shakingEffect),
        List("_backgrounds", &Setting::backgrounds),
        Int("_level", &Setting::level),
        Int("_score", &Setting::score),
        Int("_targetScore", &Setting::targetScore),
        Int("_coin", &Setting::coin),
        Int("_gem", &Setting::gem),
        List("_weapons", &Setting::weapons),
        List("_equipWeapons", &Setting::equipWeapons),
        Int("_selectedSpeedMode", &Setting::selectedSpeedMode),
        Int("_selectedGame", &Setting::selectedGame),
        Int("_selectedMap", &Setting::selectedMap),
        Int("_selectedSkin", &Setting::selectedSkin),
        Int("_selectedSkinExt", &Setting::selectedSkinExt),
        Int("_selectedBodyColor", &Setting::selectedBodyColor),
        Int("_selectedFaceColor", &Setting::selectedFaceColor),
        Int("_selectedEyeColor", &Setting::selectedEyeColor),
        Int("_selectedClothes", &Setting::selectedClothes),
        List("_customSkins", &Setting::customSkins),
        Bots("_customBots", &Setting::customBots),
        List("_storyModeScores", &Setting::storyModeScores),
        List("_waveModeScores", &Setting::waveModeScores),
        Int("_waveModeScore", &Setting::waveModeScore),
        Int("_gunModeScore", &Setting::gunModeScore),
        Int("_meteorModeScore", &Setting::meteorModeScore),
        List("_storyModeScores_normal", &Setting::storyModeScoresNormal),
        List("_waveModeScores_normal", &Setting::waveModeScoresNormal),
        Int("_waveModeScore_normal", &Setting::waveModeScoreNormal),
        Int("_gunModeScore_normal", &Setting::gunModeScoreNormal),
        Int("_meteorModeScore_normal", &Setting::meteorModeScoreNormal),
        List("_storyModeScores_hardcore", &Setting::storyModeScoresHardcore),
        List("_waveModeScores_hardcore", &Setting::waveModeScoresHardcore),
        Int("_waveModeScore_hardcore", &Setting::waveModeScoreHardcore),
        Int("_gunModeScore_hardcore", &Setting::gunModeScoreHardcore),
        Int("_meteorModeScore_hardcore", &Setting::meteorModeScoreHardcore),
    };
    return fields;
}

}  // namespace

char* Setting::GetSaveData() {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    AppendDataIs(out, kVersionKey, kSaveVersion);
    for (SavedField const& f : SavedFields()) {
        if (f.integer != nullptr) AppendDataIs(out, f.key, this->*f.integer);
        else if (f.real != nullptr) AppendDataIs(out, f.key, this->*f.real);
        else if (f.flag != nullptr) AppendDataIs(out, f.key, this->*f.flag);
        else if (f.list != nullptr) AppendDataIs(out, f.key, this->*f.list);
        else AppendDataCustomBots(out, f.key, this->*f.bots);
    }
    const std::string text = out.str();
    char* data = new char[text.size() + 1];
    std::memcpy(data, text.c_str(), text.size() + 1);
    return data;
}

void Setting::ParseSaveData(std::vector<char*>& lines) {
    invalid = false;
    if (lines.empty()) {
        invalid = true;
        return;
    }
    const DataRow versionRow = SplitRow(lines.front());
    const int fileVersion = versionRow.value != nullptr ? ParseInt(versionRow.value) : 0;
    if (std::strcmp(versionRow.key, kVersionKey) != 0 || fileVersion < kOldestReadableVersion) {
        invalid = true;
        return;
    }
    if (fileVersion < kSaveVersion) {
        oldVersion = fileVersion;
        upgraded = true;
    }

    std::vector<DataRow> rows;
    rows.reserve(lines.size() - 1);
    for (size_t i = 1; i < lines.size(); ++i) rows.push_back(SplitRow(lines[i]));

    for (SavedField const& f : SavedFields()) {
        if (f.integer != nullptr) this->*f.integer = GetIntValue(f.key, rows);
        else if (f.real != nullptr) this->*f.real = GetFloatValue(f.key, rows);
        else if (f.flag != nullptr) this->*f.flag = GetBoolValue(f.key, rows);
        else if (f.list != nullptr) GetValueIs(f.key, rows, this->*f.list);
        else GetValueCustomBots(f.key, rows, this->*f.bots);
    }
}

void Setting::AppendDataCustomBots(std::ostream& out, char const* key, std::vector<CustomBot> const& bots) {
    std::vector<int> flat;
    flat.reserve(bots.size() * 3);
    for (CustomBot const& bot : bots) {
        flat.push_back(bot.skinType);
        flat.push_back(bot.skinNumber);
        flat.push_back(bot.flag ? 1 : 0);
    }
    AppendDataIs(out, key, flat);
}

void Setting::GetValueCustomBots(char const* key, std::vector<DataRow> const& rows, std::vector<CustomBot>& bots) {
    // Row by row from the last, so that each row's triples stay whole.
    for (size_t i = rows.size(); i-- > 0;) {
        if (rows[i].key == nullptr || std::strcmp(rows[i].key, key) != 0) continue;
        std::vector<int> values;
        std::vector<DataRow> one(1, rows[i]);
        GetValueIs(key, one, values);
        for (size_t v = 0; v + 2 < values.size(); v += 3) {
            CustomBot bot;
            bot.skinType = values[v];
            bot.skinNumber = values[v + 1];
            bot.flag = values[v + 2] == 1;
            bots.push_back(bot);
        }
    }
}
