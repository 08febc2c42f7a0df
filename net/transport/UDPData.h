#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The message types of the LAN wire.
enum UDPDataType : int32_t {
    Sync = 0,                // host to joiner: snapshot chunks and markers
    ServerAction = 1,        // host to joiner(s), reliable: a mode's action
    Onboard = 2,             // host to a new joiner, reliable: ints[0] is the joiner's id
    PlayerAction = 3,        // joiner to host, either channel: a mode's action
    DiscoveryBroadcast = 4,  // room announcement
};

// One transport message. Its text form is "sender,receiver,type,value[,int...] payload":
// four signed decimals, the ints after them, one space, then the payload to the end.
struct UDPData {
    int32_t sender = -1;
    int32_t receiver = -1;
    int32_t type = 0;
    int32_t value = 0;
    std::vector<int32_t> ints;
    // The payload of a received record (owned copy); empty when there is none.
    std::string text;
    // Where a fast-channel datagram came from (host byte order); 0 on the reliable channel.
    uint32_t source = 0;

    // The record's text with payload after the space (null counts as empty).
    std::string PackData(char const* payload) const;
    // Fills the record from text, cutting it in place. False, leaving the record in an
    // unspecified state, when the space is missing, fewer than four head fields are there or a
    // field is no valid int32: such a text comes only from a broken or hostile peer and its
    // message is dropped. Empty fields after the fourth are skipped.
    bool UnpackData(char* text);
};
