#include "platform/net/NetAddress.h"

#include <arpa/inet.h>

bool NetAddress::ParseIp(char const* text, uint32_t& ip)
{
    if (text == nullptr)
        return false;
    in_addr parsed{};
    if (inet_pton(AF_INET, text, &parsed) != 1)
        return false;
    ip = ntohl(parsed.s_addr);
    return true;
}

std::string NetAddress::IpText(uint32_t ip)
{
    in_addr raw{};
    raw.s_addr = htonl(ip);
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &raw, text, sizeof text) == nullptr)
        return std::string();
    return std::string(text);
}
