// The record readers on any text: the transport record (UDPData) and the replication record
// (NetData). What they accept must write back to a text that reads the same.
#include "net/replication/NetData.h"
#include "net/transport/UDPData.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(std::strlen(text.c_str()));
    std::string copy = text;

    UDPData record;
    if (record.UnpackData(&copy[0])) {
        std::string packed = record.PackData(record.text.c_str());
        UDPData back;
        if (!back.UnpackData(&packed[0]) || back.sender != record.sender || back.receiver != record.receiver ||
            back.type != record.type || back.value != record.value || back.ints != record.ints ||
            back.text != record.text)
            __builtin_trap();
    }

    copy = text;
    NetData net;
    if (net.UnpackData(&copy[0])) {
        if (net.text == nullptr) __builtin_trap();
        std::string body = net.text;
        std::string packed = net.PackData(body.c_str());
        NetData back;
        if (!back.UnpackData(&packed[0]) || back.ints != net.ints || body != back.text) __builtin_trap();
    } else if (net.text != nullptr || !net.ints.empty()) {
        __builtin_trap();
    }
    return 0;
}
