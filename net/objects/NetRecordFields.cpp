/*
 * Reads numbers out of a separated text and builds such a text from numbers, leaving the number
 * format both ways to NetNumber. The fields are pointers into the caller's own buffer, which must
 * therefore stay alive and unchanged for as long as they are read.
 */
#include "net/objects/NetRecordFields.h"

#include "app/ui/GameUtility.h"
#include "net/transport/NetNumber.h"

#include <cmath>

NetRecordFields::NetRecordFields(char* text, char separator)
{
    if (text != nullptr && text[0] != '\0')
        fields_ = GameUtility::SplitString(text, separator, -1);
}

char* NetRecordFields::Text(size_t index) const
{
    return index < fields_.size() ? fields_[index] : nullptr;
}

bool NetRecordFields::Int(size_t index, int32_t& value) const
{
    return index < fields_.size() && NetNumber::ParseInt(fields_[index], value);
}

bool NetRecordFields::Float(size_t index, float& value) const
{
    return index < fields_.size() && NetNumber::ParseFloat(fields_[index], value);
}

bool NetRecordFields::Coordinate(size_t index, float& value) const
{
    // Parsing into a local keeps value untouched when a number parses but lies out of range:
    // 100000 is stored, 100001 is refused.
    float parsed = 0.0f;
    if (!Float(index, parsed) || std::fabs(parsed) > kMaxCoordinate)
        return false;
    value = parsed;
    return true;
}

bool NetRecordFields::Coordinates(size_t first, size_t count, float* out) const
{
    for (size_t i = 0; i < count; ++i) {
        if (!Coordinate(first + i, out[i]))
            return false;
    }
    return true;
}

void NetRecordText::Next()
{
    if (!first_)
        text_ += separator_;
    first_ = false;
}

NetRecordText& NetRecordText::Float(float value)
{
    Next();
    NetNumber::AppendFloat(text_, value);
    return *this;
}

NetRecordText& NetRecordText::Int(int32_t value)
{
    Next();
    NetNumber::AppendInt(text_, value);
    return *this;
}
