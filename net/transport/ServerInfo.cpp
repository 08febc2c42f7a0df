/*
 * Builds a lobby entry from one announcement, filling in mode and map only for a payload of this
 * build's version.
 */
#include "net/transport/ServerInfo.h"

#include "net/transport/NetNumber.h"

#include <utility>

ServerInfo::ServerInfo(std::string from, int32_t announced, char const* text)
    : address(std::move(from)), version(announced)
{
    if (version != NET_API_VERSION || text == nullptr)
        return;
    std::string const payload(text);
    size_t const comma = payload.find(',');
    if (comma == std::string::npos)
        return;
    int32_t mode = 0, map = 0;
    // Both numbers go to locals first, so "3,x" sets neither; "1,2,3" fails as well, because "2,3"
    // is no int.
    if (NetNumber::ParseInt(payload.substr(0, comma).c_str(), mode) &&
        NetNumber::ParseInt(payload.substr(comma + 1).c_str(), map)) {
        gameMode = mode;
        mapId = map;
    }
}
