#include "net/transport/UDPData.h"

#include "net/transport/NetNumber.h"

#include <cstring>

namespace {

// Cuts text in place at every separator (overwritten by a 0 byte) and returns the start of
// each part; with n >= 2 at most n parts are made and the rest stays in the last one. The
// same cut as the game's text helpers, kept here so that the transport needs no UI code.
std::vector<char*> SplitFields(char* text, char separator, int n)
{
    std::vector<char*> parts;
    if (text == nullptr)
        return parts;
    parts.push_back(text);
    for (char* c = text; *c != '\0'; ++c) {
        if (n >= 2 && static_cast<int>(parts.size()) >= n)
            break;
        if (*c == separator) {
            *c = '\0';
            parts.push_back(c + 1);
        }
    }
    return parts;
}

}  // namespace

std::string UDPData::PackData(char const* payload) const
{
    std::string out;
    out.reserve(32 + ints.size() * 8 + (payload != nullptr ? std::strlen(payload) : 0));
    for (int32_t field : {sender, receiver, type, value}) {
        if (!out.empty())
            out += ',';
        NetNumber::AppendInt(out, field);
    }
    for (int32_t field : ints) {
        out += ',';
        NetNumber::AppendInt(out, field);
    }
    out += ' ';
    if (payload != nullptr)
        out += payload;
    return out;
}

bool UDPData::UnpackData(char* input)
{
    if (input == nullptr || std::strchr(input, ' ') == nullptr)
        return false;
    std::vector<char*> const halves = SplitFields(input, ' ', 2);
    std::vector<char*> const head = SplitFields(halves[0], ',', -1);
    if (head.size() < 4)
        return false;
    int32_t* const fields[4] = {&sender, &receiver, &type, &value};
    for (int i = 0; i < 4; ++i) {
        if (!NetNumber::ParseInt(head[static_cast<size_t>(i)], *fields[i]))
            return false;
    }
    ints.clear();
    for (size_t i = 4; i < head.size(); ++i) {
        if (head[i][0] == '\0')
            continue;
        int32_t field = 0;
        if (!NetNumber::ParseInt(head[i], field))
            return false;
        ints.push_back(field);
    }
    text = halves.size() > 1 ? halves[1] : "";
    return true;
}
