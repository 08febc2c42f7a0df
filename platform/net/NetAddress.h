#pragma once

#include <cstdint>
#include <string>

// An IPv4 address and port, both in host byte order. Only numeric addresses exist here:
// a name would need a lookup that may leave the local network or stall for seconds.
struct NetAddress {
    uint32_t ip = 0;
    uint16_t port = 0;

    // Reads a dotted quad ("192.168.1.7") into ip; false (and ip untouched) for anything
    // else, names included. The port is left as it is.
    static bool ParseIp(char const* text, uint32_t& ip);
    // The dotted text of ip.
    static std::string IpText(uint32_t ip);

    bool operator==(NetAddress const& other) const { return ip == other.ip && port == other.port; }
};
