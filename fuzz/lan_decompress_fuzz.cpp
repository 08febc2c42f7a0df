// The packed-byte decoder on any bytes, and the packer on what it gives back: decoding makes
// at most two characters a byte, and a text of wire characters survives packing as its
// shortened form.
#include "net/transport/UDPBuffer.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string const text = UDPBuffer::Decompress(reinterpret_cast<const char*>(data), size);
    if (text.size() > size * 2) __builtin_trap();
    if (text.find('\0') != std::string::npos) __builtin_trap();
    std::string const packed = UDPBuffer::Compress(text);
    if (packed.size() > text.size()) __builtin_trap();
    if (packed.find('\0') != std::string::npos) __builtin_trap();
    // Shortening is done once: packing the shortened text again changes nothing.
    std::string const shortened = UDPBuffer::Decompress(packed.data(), packed.size());
    std::string const twice = UDPBuffer::Compress(shortened);
    if (UDPBuffer::Decompress(twice.data(), twice.size()) != shortened &&
        shortened.find_first_not_of("0123456789-.,*_ \n") == std::string::npos)
        __builtin_trap();
    return 0;
}
