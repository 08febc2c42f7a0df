#pragma once

#include "net/transport/UDPData.h"

#include <cstddef>
#include <cstdint>
#include <string>

class UDPDataQueue;

// The coder of one endpoint: builds packed frames to send, and collects frames out of the
// bytes a socket delivers. The send side belongs to the game thread, the receive side to the
// endpoint's socket thread; the two share nothing.
//
// Bounds: a frame's text ("<" + record + ">") is at most kMaxFrame characters, and an open
// frame being collected at most kMaxFrame packed bytes. A longer frame is refused when sent
// and dropped when received, since no build of the game sends one.
class UDPBuffer {
public:
    static constexpr size_t kMaxFrame = 32767;
    // The most bytes one read or datagram hands over.
    static constexpr size_t kReadSize = 32767;

    // What happened to the bytes given to QueueData.
    enum class Feed {
        Ok,        // every frame was queued or judged
        Overflow,  // an open frame grew past the bound and was dropped
    };

    // The part of a frame after its head (" payload>"), packed once for a record that goes to
    // several receivers. The space that ends the head packs to a byte of its own and nothing is
    // shortened across it, so a frame packs to its packed head followed by these bytes,
    // whatever the head holds.
    struct PackedBody {
        std::string bytes;
        size_t textSize = 0;  // characters before packing, the space and the ">" included
    };

    UDPBuffer();

    // Frames, shortens and packs record with payload into the send area. False, leaving the
    // send area empty, when the frame would pass kMaxFrame characters.
    bool PackData(UDPData const& record, char const* payload);
    // The same frame from a body packed by PackBody: only the head is packed here.
    bool PackData(UDPData const& record, PackedBody const& body);
    // Packs " payload>" into body, reusing its storage.
    static void PackBody(char const* payload, PackedBody& body);
    // The packed bytes of the last PackData (no 0 byte among them) and their count.
    char const* Packed() const { return packed_.data(); }
    size_t PackedSize() const { return packed_.size(); }

    // Shortens decimals (trailing zeros after a ".", and the "." itself when no digit is
    // left) and packs the text two codes to a byte where both codes are 1 to 14.
    static std::string Compress(std::string const& text);
    // Unpacks packed bytes into text; a half of 0 ends the text.
    static std::string Decompress(char const* packed, size_t size);

    // Collects the frames in size bytes just read (socket thread) and queues the record of each
    // whole frame, tagged with source. A frame left open continues with the next call; a frame
    // whose text is no valid record is dropped.
    Feed QueueData(UDPDataQueue& queue, char const* bytes, size_t size, uint32_t source = 0);
    // Forgets an open frame. A datagram is read on its own: the fast channel calls this
    // before each one, so no frame is ever made of two senders' bytes.
    void ResetFrame();

    // Records dropped because their text was no valid record, since construction.
    size_t invalidFrames = 0;

private:
    void Deliver(UDPDataQueue& queue, uint32_t source);

    std::string packed_;    // send area
    std::string assembly_;  // packed bytes of the open frame
    bool open_ = false;
    std::string decoded_;   // decode area, reused
};
