#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The character of UTF-8 `text` that starts at `i`, moving `i` past it; a malformed or cut-off
// sequence reads as U+FFFD and moves past the bytes that belonged to it.
inline uint32_t NextCodepoint(const std::string& text, std::size_t& i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
    uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
    std::size_t k = 1;
    for (; k < std::size_t(length) && i + k < text.size(); ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) break;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (k != std::size_t(length) || (length == 1 && lead >= 0x80)) cp = 0xFFFD;
    i += k;
    return cp;
}

}  // namespace platform
