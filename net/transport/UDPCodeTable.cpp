/*
 * Translates between wire characters and codes by scanning one table, so both directions agree.
 */
#include "net/transport/UDPCodeTable.h"

namespace UDPCodeTable {

namespace {

struct Entry {
    char character;
    uint8_t code;
};

constexpr Entry kTable[] = {
    {'0', 1},    {'1', 2},    {'2', 3},    {'3', 4},    {'4', 5},    {'5', 6},    {'6', 7},
    {'7', 8},    {'8', 9},    {'9', 10},   {'-', 11},   {'.', 12},   {',', 13},   {'*', 0xF1},
    {' ', 0xF2}, {'_', 0xF3}, {'\n', 0xF4}, {'<', 0xF5}, {'>', 0xF6},
};

}  // namespace

int CodeOf(char c)
{
    for (Entry const& entry : kTable) {
        if (entry.character == c)
            return entry.code;
    }
    return -1;
}

int CharOf(int code)
{
    for (Entry const& entry : kTable) {
        // The comparison is between ints, so 14 or 300 matches no entry; the unsigned cast keeps a
        // character from coming out negative like the -1 below.
        if (entry.code == code)
            return static_cast<unsigned char>(entry.character);
    }
    return -1;
}

}  // namespace UDPCodeTable
