#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One record of the replication layer or of a mode's action: "int,int,...*text". For a
// replicated object ints[0] is its id and ints[1] its kind.
struct NetData {
    std::vector<int32_t> ints;
    // Points into the buffer the record was parsed from and lives only as long as it; null
    // until UnpackData succeeds.
    char* text = nullptr;

    // The record's text with body after the "*" (null counts as empty).
    std::string PackData(char const* body) const;
    // Fills ints and text from a record, cutting it in place. False when the "*" is missing or
    // an int field is no valid int32; empty int fields are skipped.
    bool UnpackData(char* record);
};
