#pragma once

#include <cstdint>
#include <string>

// Numbers as the LAN texts carry them: plain signed decimals, always in the "C" form whatever
// the user's locale, since a decimal comma would shift every field after it.
namespace NetNumber {

// Reads a whole field as an int32: an optional "-" and at least one digit, nothing else, and
// within range. False (value untouched) for anything else, so that "12abc" or
// "99999999999" makes its message invalid instead of turning into a quiet wrong number.
bool ParseInt(char const* text, int32_t& value);

// Reads a whole field as a finite float in the form the texts carry: an optional "-", at
// least one digit, and optionally "." with at least one more digit. False (value untouched)
// for anything else: exponents, "nan", "inf", a stray letter, a number too large for a float.
bool ParseFloat(char const* text, float& value);

// Appends an int32 in decimal.
void AppendInt(std::string& out, int32_t value);

// Appends a float in fixed notation with three decimals ("1.500", "-0.250"), never in
// exponent form; NaN and infinities are written as 0 so that no letter reaches the wire.
void AppendFloat(std::string& out, float value);

}  // namespace NetNumber
