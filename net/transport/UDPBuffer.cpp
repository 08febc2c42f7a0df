/*
 * Turns records into packed frames and received bytes back into records. Sending goes through
 * PackData, which frames the text, checks its length and calls Compress; a body packed once by
 * PackBody can be joined to a freshly packed head. Receiving goes through QueueData, which gathers
 * one frame at a time in assembly_ and passes it to Deliver to be unpacked, parsed and queued. The
 * open frame survives between calls, so a frame may arrive split over several reads.
 */
#include "net/transport/UDPBuffer.h"

#include "net/transport/UDPCodeTable.h"
#include "net/transport/UDPDataQueue.h"

#include <memory>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The byte a character packs from: its code, or its own value when it has none.
int PackCode(char c)
{
    int const code = UDPCodeTable::CodeOf(c);
    return code >= 0 ? code : static_cast<unsigned char>(c);
}

// Two codes from 1 to 14 make a byte from 0x11 to 0xEE, clear of the ranges 1 to 13 and 0xF1 to
// 0xF6 that Decompress reads as single characters.
bool Pairs(int code) { return code >= 1 && code <= 14; }

}  // namespace

UDPBuffer::UDPBuffer()
{
    packed_.reserve(1024);
    assembly_.reserve(1024);
    decoded_.reserve(2048);
}

bool UDPBuffer::PackData(UDPData const& record, char const* payload)
{
    packed_.clear();
    std::string frame = "<";
    frame += record.PackData(payload);
    frame += '>';
    // The bound applies to the text before shortening and packing, so a frame that would pack
    // small enough is still refused.
    if (frame.size() > kMaxFrame)
        return false;
    packed_ = Compress(frame);
    return true;
}

bool UDPBuffer::PackData(UDPData const& record, PackedBody const& body)
{
    packed_.clear();
    // The head without the space that ends it: that space starts the body.
    std::string head = "<";
    head += record.PackData(nullptr);
    head.pop_back();
    // textSize counts the body before packing, so this overload refuses the same frames as the one
    // that takes a payload.
    if (head.size() + body.textSize > kMaxFrame)
        return false;
    std::string const packedHead = Compress(head);
    packed_.reserve(packedHead.size() + body.bytes.size());
    packed_ += packedHead;
    packed_ += body.bytes;
    return true;
}

void UDPBuffer::PackBody(char const* payload, PackedBody& body)
{
    std::string text = " ";
    if (payload != nullptr)
        text += payload;
    text += '>';
    body.textSize = text.size();
    body.bytes = Compress(text);
}

std::string UDPBuffer::Compress(std::string const& text)
{
    std::string shortened;
    shortened.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '.') {
            shortened += text[i++];
            continue;
        }
        size_t runEnd = i + 1;
        while (runEnd < text.size() && IsDigit(text[runEnd]))
            ++runEnd;
        size_t keep = runEnd;
        // Zeros are cut only from the end of the digit run: "1.050" keeps ".05", "1.500" keeps
        // ".5", and "2.000" keeps nothing after the 2, not even the point.
        while (keep > i + 1 && text[keep - 1] == '0')
            --keep;
        if (keep > i + 1)
            shortened.append(text, i, keep - i);
        i = runEnd;
    }

    std::string packed;
    packed.reserve(shortened.size());
    for (size_t i = 0; i < shortened.size();) {
        int const first = PackCode(shortened[i]);
        if (Pairs(first) && i + 1 < shortened.size()) {
            int const second = PackCode(shortened[i + 1]);
            if (Pairs(second)) {
                // The first code takes the high half: codes 3 and 5 give 3 * 16 + 5 = 53, or 0x35.
                // A pairing code whose neighbour does not pair goes out as a byte of its own.
                packed += static_cast<char>(first * 16 + second);
                i += 2;
                continue;
            }
        }
        packed += static_cast<char>(first);
        ++i;
    }
    return packed;
}

std::string UDPBuffer::Decompress(char const* packed, size_t size)
{
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        int const byte = static_cast<unsigned char>(packed[i]);
        bool const single = (byte >= 1 && byte <= 13) || (byte >= 0xF1 && byte <= 0xF6);
        if (single) {
            text += static_cast<char>(UDPCodeTable::CharOf(byte));
            continue;
        }
        // The high half comes first, matching the order in which Compress joined the two codes.
        for (int half : {byte >> 4, byte & 0x0F}) {
            int const c = UDPCodeTable::CharOf(half);
            int const out = c >= 0 ? c : half;
            if (out == 0)
                return text;
            text += static_cast<char>(out);
        }
    }
    return text;
}

UDPBuffer::Feed UDPBuffer::QueueData(UDPDataQueue& queue, char const* bytes, size_t size, uint32_t source)
{
    Feed result = Feed::Ok;
    for (size_t i = 0; i < size; ++i) {
        uint8_t const byte = static_cast<uint8_t>(bytes[i]);
        // A start byte inside an open frame drops what was gathered and begins again, so a frame
        // that lost its end cannot swallow the next one.
        if (byte == UDPCodeTable::kFrameStart) {
            open_ = true;
            assembly_.clear();
        } else if (!open_) {
            continue;
        } else if (byte == UDPCodeTable::kFrameEnd) {
            Deliver(queue, source);
            open_ = false;
            // After an overflow the rest of the long frame is skipped until the next start byte.
            // Later frames in the same bytes are still queued, though the call reports Overflow.
            assembly_.clear();
        } else if (assembly_.size() >= kMaxFrame) {
            open_ = false;
            assembly_.clear();
            result = Feed::Overflow;
        } else {
            assembly_ += static_cast<char>(byte);
        }
    }
    return result;
}

void UDPBuffer::ResetFrame()
{
    open_ = false;
    assembly_.clear();
}

void UDPBuffer::Deliver(UDPDataQueue& queue, uint32_t source)
{
    decoded_ = Decompress(assembly_.data(), assembly_.size());
    auto record = std::make_unique<UDPData>();
    if (!record->UnpackData(&decoded_[0])) {
        ++invalidFrames;
        return;
    }
    // The source is set before the push, which gives up ownership of the record.
    record->source = source;
    queue.push(std::move(record));
}
