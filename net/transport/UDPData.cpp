#include "net/transport/UDPData.h"

#include "app/ui/GameUtility.h"
#include "net/transport/NetNumber.h"

#include <cstring>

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
    std::vector<char*> const halves = GameUtility::SplitString(input, ' ', 2);
    std::vector<char*> const head = GameUtility::SplitString(halves[0], ',', -1);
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
