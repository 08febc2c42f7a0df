/*
 * Turns the versus messages into text and back: join requests and mode actions travel as integer
 * records, speeds and teleport targets as plain number text. Each reader works on local values and
 * fills its output only once the checks have passed, so a refused message leaves the caller's
 * variables as they were. The mark in ints[0] keeps a join request and a mode action from being
 * taken for each other.
 */
#include "net/modes/versus/VersusMessages.h"

#include "net/transport/NetNumber.h"
#include "net/objects/NetRecordFields.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

std::string JoinRequest::Pack() const
{
    NetData data;
    // Parse reads these by index, so a changed order or count must be changed there and in kInts
    // too; the mark counts as one of the nine.
    data.ints = {kJoinRequestMark, skin.skinType, skin.bodyColor,     skin.eyeColor,      skin.faceColor,
                 skin.clothes,     skin.pictureWidth, skin.pictureHeight, level};
    return data.PackData("");
}

bool JoinRequest::Parse(NetData const& record, JoinRequest& out)
{
    if (record.ints.size() != kInts || record.ints[0] != kJoinRequestMark)
        return false;
    auto const& v = record.ints;
    JoinRequest request;
    request.skin.skinType = v[1] >= 0 && v[1] <= kCustomSkin ? v[1] : 0;
    request.skin.bodyColor = std::clamp(v[2], 0, kColorCount - 1);
    request.skin.eyeColor = std::clamp(v[3], 0, kColorCount - 1);
    request.skin.faceColor = std::clamp(v[4], 0, kColorCount - 1);
    request.skin.clothes = v[5] >= 0 && v[5] < kClothesCount ? v[5] : 0;
    // Type 25 with a 1025 by 512 picture fails here and becomes type 0, while its colours and
    // costume are kept.
    bool const picture = request.skin.skinType == kCustomSkin && v[6] >= 1 && v[6] <= 1024 && v[7] >= 1 && v[7] <= 1024;
    if (picture) {
        request.skin.pictureWidth = v[6];
        request.skin.pictureHeight = v[7];
    } else if (request.skin.skinType == kCustomSkin) {
        // No picture can be fetched: the built-in head for everybody.
        request.skin.skinType = 0;
    }
    request.level = std::clamp(v[8], 1, kMaxLevel);
    out = request;
    return true;
}

std::string PackModeAction(int32_t kind, char const* text)
{
    NetData data;
    data.ints = {kModeActionMark, kind};
    return data.PackData(text);
}

bool ModeActionKind(NetData const& record, int32_t& kind)
{
    if (record.ints.size() < 2 || record.ints[0] != kModeActionMark)
        return false;
    kind = record.ints[1];
    return true;
}

std::string SpeedText(float speed)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // std::clamp would let a NaN through, so a speed that is not finite is replaced by 1 first.
    out << std::clamp(std::isfinite(speed) ? speed : 1.0f, kMinGameSpeed, kMaxGameSpeed);
    return out.str();
}

bool ParseSpeed(char const* text, float& speed)
{
    float value = 0.0f;
    if (text == nullptr || !NetNumber::ParseFloat(text, value))
        return false;
    speed = std::clamp(value, kMinGameSpeed, kMaxGameSpeed);
    return true;
}

std::string TeleportText(float x, float y)
{
    std::string text;
    NetNumber::AppendFloat(text, x);
    text += ',';
    NetNumber::AppendFloat(text, y);
    return text;
}

bool ParseTeleport(char* text, float& x, float& y)
{
    NetRecordFields fields(text, ',');
    float a = 0.0f, b = 0.0f;
    if (fields.Count() < 2 || !fields.Coordinate(0, a) || !fields.Coordinate(1, b))
        return false;
    x = a;
    y = b;
    return true;
}

VersusStats VersusStatsFor(int32_t healthLevel, int32_t strengthLevel)
{
    float const h = static_cast<float>(std::clamp(healthLevel, kMinRoomLevel, kMaxRoomLevel));
    float const s = static_cast<float>(std::clamp(strengthLevel, kMinRoomLevel, kMaxRoomLevel));
    // Health and mana both grow with the health level: levels 1 and 1 give 900, 1000 and 50,
    // levels 50 and 50 give 2370, 1490 and 197.
    return {30.0f * h + 870.0f, 10.0f * h + 990.0f, 3.0f * s + 47.0f};
}
