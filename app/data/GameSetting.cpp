#include "app/data/GameSetting.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale>
#include <string>
#include <system_error>

#include <unistd.h>

#include "app/data/GameLoader.h"
#include "platform/FileSystem.h"

namespace {

// Shifts of the bytes at even and odd positions. The plain text is 7-bit ASCII, and any
// shift from 0x0B to 0x80 keeps every such byte away from 0 (which would end the text on
// reading) and away from line breaks.
constexpr unsigned char kEvenShift = 0x2D;
constexpr unsigned char kOddShift = 0x53;

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The key's rows from the last to the first, so that the last occurrence comes first.
template <typename Visit>
void ForEachRowFromLast(char const* key, std::vector<DataRow> const& rows, Visit visit) {
    for (size_t i = rows.size(); i-- > 0;) {
        if (rows[i].key != nullptr && std::strcmp(rows[i].key, key) == 0) {
            if (!visit(rows[i])) return;
        }
    }
}

char const* LastValue(char const* key, std::vector<DataRow> const& rows) {
    char const* found = nullptr;
    ForEachRowFromLast(key, rows, [&](DataRow const& row) {
        found = row.value;
        return false;
    });
    return found;
}

}  // namespace

void GameSetting::Load(char const* fileName) {
    const std::string path = platform::FileSystem::WritablePath() + fileName;
    char* text = GameLoader::ReadFullContentOfFile(path.c_str());
    if (text == nullptr) return;
    Unscramble(text, std::strlen(text));
    std::vector<char*> lines;
    GameLoader::ParseLines(text, lines);
    ParseSaveData(lines);
    delete[] text;
}

bool GameSetting::Save(char const* fileName) {
    char* data = GetSaveData();
    if (data == nullptr) return false;
    const size_t length = std::strlen(data);
    Scramble(data, length);

    const std::string path = platform::FileSystem::WritablePath() + fileName;
    const std::string temp = path + ".tmp";
    // Binary mode: the scrambled bytes must reach the disk unchanged.
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) {
        delete[] data;
        return false;
    }
    bool ok = std::fwrite(data, 1, length, file) == length;
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    delete[] data;
    // Only a complete temporary file replaces the old one; otherwise the player keeps
    // the progress saved last time.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

void GameSetting::AppendDataIs(std::ostream& out, char const* key, std::vector<int> const& list) {
    out << key << ':';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out << ',';
        out << list[i];
    }
    out << '\n';
}

void GameSetting::AppendDataIs(std::ostream& out, char const* key, int value) {
    out << key << ':' << value << '\n';
}

void GameSetting::AppendDataIs(std::ostream& out, char const* key, float value) {
    // The stream's own locale could write "1,5", which the reader takes for 1.
    const std::locale saved = out.imbue(std::locale::classic());
    const std::streamsize precision = out.precision(6);
    const std::ios_base::fmtflags flags = out.flags();
    out.unsetf(std::ios_base::floatfield);
    out << key << ':' << static_cast<double>(value) << '\n';
    out.flags(flags);
    out.precision(precision);
    out.imbue(saved);
}

void GameSetting::AppendDataIs(std::ostream& out, char const* key, bool value) {
    out << key << ':' << (value ? '1' : '0') << '\n';
}

void GameSetting::GetValueIs(char const* key, std::vector<DataRow> const& rows, std::vector<int>& list) {
    ForEachRowFromLast(key, rows, [&](DataRow const& row) {
        char const* cursor = row.value;
        if (cursor == nullptr) return true;
        while (*cursor != '\0') {
            char const* end = cursor;
            while (*end != '\0' && *end != ',') ++end;
            if (end > cursor) list.push_back(ParseInt(std::string(cursor, end).c_str()));
            cursor = *end == ',' ? end + 1 : end;
        }
        return true;
    });
}

int GameSetting::GetIntValue(char const* key, std::vector<DataRow> const& rows) {
    return ParseInt(LastValue(key, rows));
}

float GameSetting::GetFloatValue(char const* key, std::vector<DataRow> const& rows) {
    return ParseFloat(LastValue(key, rows));
}

bool GameSetting::GetBoolValue(char const* key, std::vector<DataRow> const& rows) {
    return GetIntValue(key, rows) == 1;
}

DataRow GameSetting::SplitRow(char* line) {
    DataRow row;
    row.key = line;
    char* colon = std::strchr(line, ':');
    if (colon == nullptr) return row;
    *colon = '\0';
    row.value = colon + 1;
    char* next = std::strchr(row.value, ':');
    if (next != nullptr) *next = '\0';
    return row;
}

int GameSetting::ParseInt(char const* text) {
    if (text == nullptr) return 0;
    while (IsBlank(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long magnitude = 0;
    while (*text >= '0' && *text <= '9') {
        // Past this the value is clamped anyway; stop growing to stay defined.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1) magnitude = magnitude * 10 + (*text - '0');
        ++text;
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float GameSetting::ParseFloat(char const* text) {
    if (text == nullptr) return 0.0f;
    while (IsBlank(*text)) ++text;
    if (*text == '+') ++text;
    const char* end = text + std::strlen(text);
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(text, end, value);
    if (result.ec == std::errc::invalid_argument) return 0.0f;
    if (result.ec == std::errc::result_out_of_range) {
        // Either far too large or too close to 0 to hold: tell them by the exponent's sign.
        const char* exponent = text;
        while (exponent < result.ptr && *exponent != 'e' && *exponent != 'E') ++exponent;
        if (exponent < result.ptr && exponent[1] == '-') return 0.0f;
        return *text == '-' ? -FLT_MAX : FLT_MAX;
    }
    if (std::isnan(value)) return 0.0f;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

void GameSetting::Scramble(char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const unsigned char shift = (i % 2 == 0) ? kEvenShift : kOddShift;
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) + shift);
    }
}

void GameSetting::Unscramble(char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const unsigned char shift = (i % 2 == 0) ? kEvenShift : kOddShift;
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) - shift);
    }
}
