#pragma once

#include <cstdint>

// The nineteen characters of the wire and their codes. Digits, "-", "." and "," take codes
// 1 to 13 and pack two to a byte; the other six take a byte of their own, with a high half of
// 15, which no pair byte can have. 14 is unassigned.
namespace UDPCodeTable {

constexpr uint8_t kFrameStart = 0xF5;  // "<"
constexpr uint8_t kFrameEnd = 0xF6;    // ">"

// The code of c, or -1 when c is not one of the nineteen.
int CodeOf(char c);
// The character of a code, or -1 when no character has it.
int CharOf(int code);

}  // namespace UDPCodeTable
