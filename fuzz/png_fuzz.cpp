// PNG decoding with the game's own decoder, at the texture limit and at a small listed size.
#include "platform/Image.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Image image;
    if (image.DecodeBytes(data, size) && image.DataLength() != size_t(image.Width()) * size_t(image.Height()) * 4)
        __builtin_trap();
    platform::Image listed;
    listed.DecodeBytes(data, size, 64, 64);
    return 0;
}
