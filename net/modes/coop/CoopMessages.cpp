/*
 * Builds and reads the short action texts that pass between a co-op host and its joiners. The
 * writers all go through Pack, which joins the mark, the kind and any further ints with a text
 * payload. The two readers run the other way: they unpack, test the mark, then parse by kind into
 * a local message that is copied to the caller as the last step. Field order is the contract
 * between the two halves, so a writer and its reader branch have to change together.
 */
#include "net/modes/coop/CoopMessages.h"

#include "net/replication/NetData.h"
#include "net/transport/NetNumber.h"
#include "net/objects/NetRecordFields.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

namespace coop {

namespace {

// Takes the ints by value so that a caller's brace list is moved on instead of copied again. The
// payload is handed over as a C string and therefore ends at its first null character.
std::string Pack(std::vector<int32_t> ints, std::string const& text)
{
    NetData data;
    data.ints = std::move(ints);
    return data.PackData(text.c_str());
}

std::string Ints(std::initializer_list<int32_t> values)
{
    std::string out;
    for (int32_t value : values) {
        // The comma goes before every value but the first, so {3, 20, 5} becomes "3,20,5" with no
        // comma at either end.
        if (!out.empty())
            out += ',';
        NetNumber::AppendInt(out, value);
    }
    return out;
}

bool Counter(NetRecordFields const& fields, size_t index, int32_t& value)
{
    // Parsed into a local first, so a refused field leaves the target at its default. The range
    // includes both ends: 0 and 1000000 pass, -1 and 1000001 do not.
    int32_t read = 0;
    if (!fields.Int(index, read) || read < 0 || read > kMaxCounter)
        return false;
    value = read;
    return true;
}

// A received speed: a float in the form the texts carry, held to the playable range.
bool Speed(NetRecordFields const& fields, size_t index, float& speed)
{
    float read = 0.0f;
    if (!fields.Float(index, read))
        return false;
    // Unlike a counter, a speed out of range does not drop the message but is moved to the nearer
    // bound: 0 becomes 0.025 and 9 becomes 2.
    speed = std::clamp(read, kMinGameSpeed, kMaxGameSpeed);
    return true;
}

}  // namespace

// --- writers ---

std::string PlayerAction(PlayerActionKind kind) { return Pack({kActionMark, kind}, ""); }

std::string ControlInputAction(std::string const& record) { return Pack({kActionMark, ControlInput}, record); }

std::string BagWeaponAction(int32_t type, int32_t count) { return Pack({kActionMark, BagWeapon, type, count}, ""); }

std::string TeleportToAction(b2Vec2 const& target)
{
    std::string text;
    NetNumber::AppendFloat(text, target.x);
    text += ',';
    NetNumber::AppendFloat(text, target.y);
    return Pack({kActionMark, TeleportTo}, text);
}

std::string SpeedText(float speed)
{
    // The host's own speed is always a number; anything else goes out as the normal speed.
    if (!std::isfinite(speed))
        speed = 1.0f;
    std::ostringstream out;
    // A new stream starts with the global locale, which may write a decimal comma. "0,5" would
    // then read as two fields and shift everything after it.
    out.imbue(std::locale::classic());
    out << speed;
    return out.str();
}

// The payload is speed, wave, total, final group: speed 1, wave 3, 20 bots and a final group of 5
// give "1,3,20,5".
std::string WavesWelcomeAction(float speed, int32_t wave, int32_t enemyTotal, int32_t finalGroup)
{
    return Pack({kActionMark, Welcome}, SpeedText(speed) + "," + Ints({wave, enemyTotal, finalGroup}));
}

// Four fields as in the waves form, but the total comes second and the kills third. The count
// cannot tell the two forms apart, so the reader needs the right CoopVariant.
std::string ExtremeWelcomeAction(float speed, int32_t enemyTotal, int32_t kills, int32_t finalGroup)
{
    return Pack({kActionMark, Welcome}, SpeedText(speed) + "," + Ints({enemyTotal, kills, finalGroup}));
}

std::string GameSpeedAction(float speed) { return Pack({kActionMark, GameSpeed}, SpeedText(speed)); }

std::string ServerAction(ServerActionKind kind) { return Pack({kActionMark, kind}, ""); }

std::string NewWaveAction(int32_t wave) { return Pack({kActionMark, NewWave}, Ints({wave})); }

std::string KillStatusAction(int32_t kills, bool bossDead)
{
    return Pack({kActionMark, KillStatus}, Ints({kills, bossDead ? 1 : 0}));
}

std::string LifeBoltAction(int32_t ownerConnectionId) { return Pack({kActionMark, LifeBolt, ownerConnectionId}, ""); }

std::string BoneBrokenAction(std::string const& batch) { return Pack({kActionMark, BoneBroken}, batch); }

// --- readers ---

bool ReadPlayerAction(char* text, PlayerMessage& out)
{
    NetData data;
    if (text == nullptr || !data.UnpackData(text) || data.ints.size() < 2 || data.ints[0] != kActionMark)
        return false;
    int32_t const kind = data.ints[1];
    // Tested before the cast, so the enum never holds a number without a name.
    if (kind < 0 || kind > kLastPlayerActionKind)
        return false;
    PlayerMessage read;
    read.kind = static_cast<PlayerActionKind>(kind);
    if (kind == BagWeapon) {
        // Mark and kind take the first two ints, hence four in all. Only the presence of type and
        // count is checked here, not their values.
        if (data.ints.size() < 4)
            return false;
        read.weaponType = data.ints[2];
        read.weaponCount = data.ints[3];
    } else if (kind == TeleportTo) {
        NetRecordFields const fields(data.text, ',');
        float xy[2] = {};
        if (fields.Count() < 2 || !fields.Coordinates(0, 2, xy))
            return false;
        read.target.Set(xy[0], xy[1]);
    } else if (kind == ControlInput) {
        read.text = data.text;
    }
    out = read;
    return true;
}

bool ReadServerAction(char* text, CoopVariant variant, ServerMessage& out)
{
    NetData data;
    if (text == nullptr || !data.UnpackData(text) || data.ints.size() < 2 || data.ints[0] != kActionMark)
        return false;
    ServerMessage read;
    read.kind = data.ints[1];
    // Splitting cuts the buffer at its commas. The BoneBroken batch has to reach its own reader
    // whole, so that kind is not split.
    NetRecordFields const fields(read.kind == BoneBroken ? nullptr : data.text, ',');
    switch (read.kind) {
    case Welcome:
        if (fields.Count() < 4 || !Speed(fields, 0, read.speed))
            return false;
        if (variant == CoopVariant::Waves) {
            if (!Counter(fields, 1, read.wave) || !Counter(fields, 2, read.enemyTotal) ||
                !Counter(fields, 3, read.finalGroup))
                return false;
        } else if (!Counter(fields, 1, read.enemyTotal) || !Counter(fields, 2, read.kills) ||
                   !Counter(fields, 3, read.finalGroup)) {
            return false;
        }
        break;
    case GameSpeed:
        if (!Speed(fields, 0, read.speed))
            return false;
        break;
    case NewWave:  // WinGame in co-op extreme carries nothing
        if (variant == CoopVariant::Waves && !Counter(fields, 0, read.wave))
            return false;
        break;
    case KillStatus: {
        int32_t dead = 0;
        if (!Counter(fields, 0, read.kills) || !fields.Int(1, dead))
            return false;
        // Both fields must be there, but just the value 1 means dead; 0 or 2 reads as alive.
        read.bossDead = dead == 1;
        break;
    }
    case LifeBolt:
        if (data.ints.size() < 3)
            return false;
        read.ownerId = data.ints[2];
        break;
    case BoneBroken:
        read.text = data.text;
        break;
    case BossTime:
    case StartGame:
        break;
    default:
        return false;
    }
    // Reached once every check has passed, so a caller never sees a half-filled message.
    out = read;
    return true;
}

}  // namespace coop
