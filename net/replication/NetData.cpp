/*
 * Turns a record into text and back: ints {7, 2} with body "a" pack to "7,2*a", which unpacks to
 * the same values.
 */
#include "net/replication/NetData.h"

#include "app/ui/GameUtility.h"
#include "net/transport/NetNumber.h"

#include <cstring>

std::string NetData::PackData(char const* body) const
{
    std::string out;
    for (size_t i = 0; i < ints.size(); ++i) {
        if (i > 0)
            out += ',';
        NetNumber::AppendInt(out, ints[i]);
    }
    // Written even without ints or body, because UnpackData rejects a record that lacks it.
    out += '*';
    if (body != nullptr)
        out += body;
    return out;
}

bool NetData::UnpackData(char* record)
{
    ints.clear();
    text = nullptr;
    if (record == nullptr || std::strchr(record, '*') == nullptr)
        return false;
    std::vector<char*> const halves = GameUtility::SplitString(record, '*', 2);
    for (char* field : GameUtility::SplitString(halves[0], ',', -1)) {
        if (field[0] == '\0')
            continue;
        int32_t value = 0;
        if (!NetNumber::ParseInt(field, value)) {
            // Drops the fields already read, so a failure leaves ints empty and text null.
            ints.clear();
            return false;
        }
        ints.push_back(value);
    }
    text = halves[1];
    return true;
}
