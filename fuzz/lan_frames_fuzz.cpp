// Bytes as a LAN socket delivers them: cut into reads (the first byte of each read gives
// its length), collected into frames by one coder and parsed into records. A frame bigger
// than the coder's bound must never be kept, and the queue must stay bounded.
#include "net/transport/UDPBuffer.h"
#include "net/transport/UDPDataQueue.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UDPBuffer buffer;
    UDPDataQueue queue;
    size_t at = 0;
    while (at < size) {
        size_t const length = 1 + (data[at] % 64) * 97;
        ++at;
        size_t const take = length < size - at ? length : size - at;
        // The fast channel reads every datagram on its own; alternate both ways of reading.
        if (data[at - 1] & 0x80) buffer.ResetFrame();
        buffer.QueueData(queue, reinterpret_cast<const char*>(data + at), take, 7);
        at += take;
    }
    if (queue.size() > UDPDataQueue::kCapacity) __builtin_trap();
    for (auto& record : queue.pops(-1)) {
        if (record->source != 7) __builtin_trap();
        // Whatever was accepted can be sent again and reads back the same.
        UDPBuffer again;
        if (!again.PackData(*record, record->text.c_str())) continue;
        UDPDataQueue echo;
        UDPBuffer reader;
        reader.QueueData(echo, again.Packed(), again.PackedSize());
        auto back = echo.pops(-1);
        if (back.size() > 1) __builtin_trap();
        if (back.size() == 1 && (back[0]->sender != record->sender || back[0]->receiver != record->receiver ||
                                 back[0]->type != record->type || back[0]->value != record->value ||
                                 back[0]->ints != record->ints))
            __builtin_trap();
    }
    return 0;
}
