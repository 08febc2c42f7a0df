/*
 * One table pairs each saved key with its Setting member, and writing, checking and reading all
 * walk it, so they agree on keys, order and types. GetSaveData turns the fields into text and
 * FindDamage tells whether such a text is whole. ParseSaveData sorts a file's rows by field and
 * converts them. RepairValues works on the fields already filled, bringing them into the ranges
 * and lengths the game accepts.
 */
#include "app/data/Setting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <system_error>

namespace {

// One saved key and the field it belongs to; exactly one member pointer is set.
struct SavedField {
    char const* key;
    // The code finds a field's type by testing these for null in turn. The last one, bots, is what
    // remains when the others are null, so a further type needs its own test before that fallback
    // in every such chain.
    int Setting::*integer;
    float Setting::*real;
    bool Setting::*flag;
    std::vector<int> Setting::*list;
    std::vector<CustomBot> Setting::*bots;
};

// These makers each fill one pointer and null the rest; the positions must follow the member order
// of SavedField.
SavedField Int(char const* key, int Setting::*m) { return {key, m, nullptr, nullptr, nullptr, nullptr}; }
SavedField Real(char const* key, float Setting::*m) { return {key, nullptr, m, nullptr, nullptr, nullptr}; }
SavedField Flag(char const* key, bool Setting::*m) { return {key, nullptr, nullptr, m, nullptr, nullptr}; }
SavedField List(char const* key, std::vector<int> Setting::*m) {
    return {key, nullptr, nullptr, nullptr, m, nullptr};
}
SavedField Bots(char const* key, std::vector<CustomBot> Setting::*m) {
    return {key, nullptr, nullptr, nullptr, nullptr, m};
}

// Kept out of the table because it must be the first line and is never read into a field.
constexpr char const* kVersionKey = "_version";

// Every key after "_version", in the order of the file.
std::vector<SavedField> const& SavedFields() {
    // A new saved field needs a row here. FindDamage then demands its key in every text of the
    // current version, so unless kSaveVersion is raised too, files already written with that
    // version are reported as lacking the key.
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

// The saved fields by key, made once. Hashed: a tree's string comparisons cost more than the
// rest of the check.
std::unordered_map<std::string_view, size_t> const& FieldIndex() {
    // The views point at the string literals of the table, which last for the whole run. The
    // mapped number is the row's position in SavedFields(), also used for the seen flags and the
    // sorted rows.
    static const std::unordered_map<std::string_view, size_t> index = [] {
        std::unordered_map<std::string_view, size_t> byName;
        for (size_t k = 0; k < SavedFields().size(); ++k) byName.emplace(SavedFields()[k].key, k);
        return byName;
    }();
    return index;
}

// Strict forms of the values, as GetSaveData writes them.
bool IsInteger(std::string_view v) {
    // The sign is skipped and not counted among the ten digits, so "-2147483648" passes. Empty
    // text and a lone "-" leave no digits and fail.
    size_t i = (!v.empty() && v[0] == '-') ? 1 : 0;
    if (i == v.size() || v.size() - i > 10) return false;
    for (; i < v.size(); ++i)
        if (v[i] < '0' || v[i] > '9') return false;
    return true;
}

bool IsIntegerList(std::string_view v, size_t& count) {
    count = 0;
    // An empty value is a valid list of no items.
    if (v.empty()) return true;
    size_t start = 0;
    while (true) {
        const size_t comma = v.find(',', start);
        const std::string_view item = v.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // An empty item is no integer, so "1,,2" and "1," both fail: after the last comma an empty
        // item is still checked.
        if (!IsInteger(item)) return false;
        ++count;
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

bool IsFloat(std::string_view v) {
    if (v.empty()) return false;
    double value = 0.0;
    const std::from_chars_result r = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole text must be used up, so "1.5x" fails. from_chars also accepts "inf" and "nan",
    // which the finite test turns away.
    return r.ec == std::errc() && r.ptr == v.data() + v.size() && std::isfinite(value);
}

bool HasValueOfItsType(SavedField const& f, std::string_view v) {
    size_t count = 0;
    if (f.integer != nullptr) return IsInteger(v);
    if (f.real != nullptr) return IsFloat(v);
    if (f.flag != nullptr) return v == "0" || v == "1";
    if (f.list != nullptr) return IsIntegerList(v, count);
    // Bots are stored as three numbers each: "1,4,1" passes, "1,4" does not, and an empty list
    // counts 0 and passes.
    return IsIntegerList(v, count) && count % 3 == 0;
}

}  // namespace

// Returns an empty string for a text that is accepted, otherwise the rest of a sentence saying
// what is wrong. The version is settled first, because the strict checks after it hold only for
// the current format.
std::string Setting::FindDamage(std::string const& text) const {
    // Views into the text: a save is checked at every load and before every save.
    std::vector<std::string_view> lines;
    const std::string_view all(text);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        // Line ends of "\r\n" are accepted like "\n". Blank lines are dropped, so the line numbers
        // in the messages count only lines with content.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    const std::string versionPrefix = std::string(kVersionKey) + ":";
    if (lines.empty() || lines[0].compare(0, versionPrefix.size(), versionPrefix) != 0)
        return "does not begin with its version line";
    const std::string versionText(lines[0].substr(versionPrefix.size()));
    if (!IsInteger(versionText)) return "has an unreadable version line";
    const int fileVersion = ParseInt(versionText.c_str());
    if (fileVersion < kOldestReadableVersion)
        return "is of version " + std::to_string(fileVersion) + ", too old to be read";
    if (fileVersion > kSaveVersion)
        return "was written by a newer version of the game (" + std::to_string(fileVersion) + ")";
    // The current table does not describe an older file's keys, so its other lines are not
    // checked.
    if (fileVersion < kSaveVersion) return "";

    // The text cannot be empty here, since a version line was found, so back() has a character to
    // read.
    if (text.back() != '\n') return "is cut short or has bytes after its last line";
    // Every save is checked again before the next one.
    auto const& index = FieldIndex();
    std::vector<bool> seen(SavedFields().size(), false);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const size_t colon = line.find(':');
        // Exactly one colon is allowed and not in first place: ":5" and "_coin:5:6" are refused.
        // "_weapons:" passes here, its empty value being judged by type below.
        if (colon == std::string_view::npos || colon == 0 || line.find(':', colon + 1) != std::string_view::npos)
            return "has a line " + std::to_string(i + 1) + " that is not a key and a value";
        const std::string_view key = line.substr(0, colon);
        const auto found = index.find(key);
        if (found == index.end()) return "has an unknown key on line " + std::to_string(i + 1);
        if (seen[found->second]) return "repeats the key " + std::string(key);
        seen[found->second] = true;
        if (!HasValueOfItsType(SavedFields()[found->second], line.substr(colon + 1)))
            return "has a value of the wrong type for " + std::string(key);
    }
    // Finds a text cut off exactly between two lines, which still ends in a line break and passes
    // the test above.
    for (size_t k = 0; k < SavedFields().size(); ++k)
        if (!seen[k]) return "lacks the key " + std::string(SavedFields()[k].key);
    return "";
}

namespace {

// Nothing (0), or no number at all, stands for a value that was lost: the first-run value.
// A value a little beyond the slider's ends is clamped.
float Repaired(float value, float low, float high, float firstRun) {
    // Must come before the clamp, which would otherwise turn a lost zoom of 0 into 0.8 instead of
    // 1.1. A zoom of 0.5 does become 0.8, and 1.45 becomes 1.4.
    if (!std::isfinite(value) || value <= 0.0f) return firstRun;
    return std::fmin(std::fmax(value, low), high);
}

}  // namespace

void Setting::RepairValues() {
    zoom = Repaired(zoom, kMinZoom, kMaxZoom, kFirstRunZoom);
    speed = Repaired(speed, kMinSpeed, kMaxSpeed, kFirstRunSpeed);
    for (int* value : {&coin, &gem, &level})
        if (*value < 0) *value = 0;
    // A file may list anything any number of times; every screen walks these lists, the
    // skins with a picture file each, so what is kept is bounded here, once.
    // A player's few skins are checked against each other; a long list through a hash set.
    std::vector<int> skins;
    std::unordered_set<int> seen;
    const bool hashed = customSkins.size() > 32;
    for (int number : customSkins) {
        // The limit counts the numbers kept, not those read, so repeats do not use up places. The
        // first occurrence keeps its position: 5, 7, 5 becomes 5, 7.
        if (skins.size() == kMaxCustomSkins) break;
        // insert reports false in second when the number was already there, so a single call both
        // tests and remembers it.
        const bool repeated =
            hashed ? !seen.insert(number).second : std::find(skins.begin(), skins.end(), number) != skins.end();
        if (!repeated) skins.push_back(number);
    }
    customSkins.swap(skins);
    if (customBots.size() > kMaxCustomBots) customBots.resize(kMaxCustomBots);
    for (SavedField const& f : SavedFields()) {
        // Custom skins were cut to their own limit above. Taking the rest from the table means a
        // newly added list is bounded without a change here.
        if (f.list == nullptr || f.list == &Setting::customSkins) continue;
        std::vector<int>& list = this->*f.list;
        // Even: the weapons list is pairs of type and count.
        if (list.size() > kMaxListLength) list.resize(kMaxListLength);
    }
}

char* Setting::GetSaveData() {
    std::ostringstream out;
    // Another locale could write 0.75 with a comma or group the digits of large numbers, and the
    // checks on loading accept neither.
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
    // The caller owns this array and must release it with delete[]. The extra byte holds the
    // terminating zero, which the copy below includes.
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
    // A version line without a value counts as 0, which is below the oldest readable version and
    // makes the file invalid.
    const int fileVersion = versionRow.value != nullptr ? ParseInt(versionRow.value) : 0;
    if (std::strcmp(versionRow.key, kVersionKey) != 0 || fileVersion < kOldestReadableVersion) {
        invalid = true;
        return;
    }
    if (fileVersion < kSaveVersion) {
        oldVersion = fileVersion;
        upgraded = true;
    }

    // Each field's rows in the file's order, sorted out with one look-up a line: a file of many
    // lines costs no pass over all of them for each field.
    std::vector<std::vector<DataRow>> byField(SavedFields().size());
    for (size_t i = 1; i < lines.size(); ++i) {
        const DataRow row = SplitRow(lines[i]);
        if (row.key == nullptr) continue;
        const auto found = FieldIndex().find(std::string_view(row.key));
        // Unknown keys are passed over without complaint, since older versions wrote keys that
        // have no field now.
        if (found != FieldIndex().end()) byField[found->second].push_back(row);
    }

    // Goes through the fields, not the rows, so that a scalar whose key is missing is set as well
    // instead of keeping its previous value.
    for (size_t k = 0; k < SavedFields().size(); ++k) {
        SavedField const& f = SavedFields()[k];
        std::vector<DataRow> const& rows = byField[k];
        if (f.integer != nullptr) this->*f.integer = GetIntValue(f.key, rows);
        else if (f.real != nullptr) this->*f.real = GetFloatValue(f.key, rows);
        else if (f.flag != nullptr) this->*f.flag = GetBoolValue(f.key, rows);
        else if (f.list != nullptr) GetValueIs(f.key, rows, this->*f.list);
        else GetValueCustomBots(f.key, rows, this->*f.bots);
    }
}

void Setting::AppendDataCustomBots(std::ostream& out, char const* key, std::vector<CustomBot> const& bots) {
    // Flattening lets the bots share the text form of the integer lists: bots (1, 4, true) and (2,
    // 7, false) become 1,4,1,2,7,0.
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
        // A vector of one row makes GetValueIs read that row alone. Were all rows read into one
        // list, an incomplete triple in one would shift the numbers of the next.
        std::vector<DataRow> one(1, rows[i]);
        GetValueIs(key, one, values);
        // Seven values give triples at 0 and 3; at 6 the test 8 < 7 fails and the seventh is
        // dropped. Adding to v, not subtracting from the unsigned size, keeps lists of fewer than
        // two values from wrapping round.
        for (size_t v = 0; v + 2 < values.size(); v += 3) {
            CustomBot bot;
            bot.skinType = values[v];
            bot.skinNumber = values[v + 1];
            bot.flag = values[v + 2] == 1;
            bots.push_back(bot);
        }
    }
}
