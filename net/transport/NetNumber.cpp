/*
 * Converts whole text fields to int32 or float and back, independent of locale. Each reader checks
 * the field's shape first, then lets std::from_chars convert it and judge the range, and writes
 * the caller's value only after every check has passed. The writers format into a stack buffer and
 * append to the caller's string.
 */
#include "net/transport/NetNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace NetNumber {

bool ParseInt(char const* text, int32_t& value)
{
    if (text == nullptr)
        return false;
    char const* const end = text + std::strlen(text);
    char const* digits = text[0] == '-' ? text + 1 : text;
    if (digits == end)
        return false;
    for (char const* c = digits; c != end; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    int32_t parsed = 0;
    // "99999999999" passes the digit scan and is refused here, because from_chars reports it as
    // out of range.
    auto const result = std::from_chars(text, end, parsed);
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    value = parsed;
    return true;
}

bool ParseFloat(char const* text, float& value)
{
    if (text == nullptr)
        return false;
    char const* const end = text + std::strlen(text);
    char const* c = text[0] == '-' ? text + 1 : text;
    char const* const whole = c;
    while (c != end && *c >= '0' && *c <= '9')
        ++c;
    if (c == whole)
        return false;
    if (c != end) {
        if (*c != '.')
            return false;
        char const* const fraction = ++c;
        while (c != end && *c >= '0' && *c <= '9')
            ++c;
        // A "." needs a digit on both sides, so "5." fails here and ".5" has already failed at the
        // empty whole part.
        if (c == fraction || c != end)
            return false;
    }
    float parsed = 0.0f;
    auto const result = std::from_chars(text, end, parsed, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

void AppendInt(std::string& out, int32_t value)
{
    // The longest int32, "-2147483648", takes 11 characters, so the conversion always fits.
    char digits[16];
    auto const result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void AppendFloat(std::string& out, float value)
{
    if (!std::isfinite(value))
        value = 0.0f;
    // The largest float has 39 digits before the point; with sign, point and three decimals that
    // makes 44 characters.
    char digits[64];
    auto const result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3);
    if (result.ec != std::errc()) {
        out += "0.000";
        return;
    }
    out.append(digits, result.ptr);
}

}  // namespace NetNumber
