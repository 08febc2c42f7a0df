#pragma once

#include "net/objects/NetRecordFields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

// What one field of a record holds. The kind says how the host writes it and what a joiner
// takes: every peer may send anything, so a field outside its kind or its bounds drops the
// whole record.
enum class NetFieldKind : uint8_t {
    Coordinate,  // a float within [low, high], which lie within NetRecordFields::kMaxCoordinate
    Real,        // any finite float (an opacity, a timer)
    Whole,       // an int32 within [low, high]
    Flag,        // 0 or 1
};

// One row of a record's description: its name, its kind and bounds, and the member of the
// record struct that holds it. Floats are written with three decimals, wholes and flags as
// integers (NetRecordText).
template <class Record>
struct NetField {
    char const* name = "";
    NetFieldKind kind = NetFieldKind::Real;
    float Record::*real = nullptr;     // Coordinate and Real
    int32_t Record::*whole = nullptr;  // Whole and Flag
    // Inclusive; doubles hold every float and every int32 exactly.
    double low = 0.0;
    double high = 0.0;

    // A place, size or angle; `low` of 0 for a size that cannot be negative.
    static constexpr NetField Coordinate(char const* name, float Record::*member,
                                         double low = -NetRecordFields::kMaxCoordinate,
                                         double high = NetRecordFields::kMaxCoordinate)
    {
        return {name, NetFieldKind::Coordinate, member, nullptr, low, high};
    }
    // A coordinate that must lie above 0 (it divides).
    static constexpr NetField Positive(char const* name, float Record::*member)
    {
        return Coordinate(name, member, std::numeric_limits<float>::denorm_min());
    }
    static constexpr NetField Real(char const* name, float Record::*member)
    {
        return {name, NetFieldKind::Real, member, nullptr, -std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max()};
    }
    static constexpr NetField Whole(char const* name, int32_t Record::*member,
                                    double low = std::numeric_limits<int32_t>::min(),
                                    double high = std::numeric_limits<int32_t>::max())
    {
        return {name, NetFieldKind::Whole, nullptr, member, low, high};
    }
    static constexpr NetField Flag(char const* name, int32_t Record::*member)
    {
        return {name, NetFieldKind::Flag, nullptr, member, 0.0, 1.0};
    }
};

// The description of one record kind: its fields in wire order. The host writes a record
// through it and a joiner reads and checks one through it, so a field is added, bounded and
// checked in this one place and the two sides cannot drift apart.
template <class Record>
class NetRecordLayout {
public:
    using Field = NetField<Record>;

    template <size_t N>
    constexpr NetRecordLayout(Field const (&rows)[N]) : rows_(rows), count_(N)
    {
    }
    template <size_t N>
    constexpr NetRecordLayout(std::array<Field, N> const& rows) : rows_(rows.data()), count_(N)
    {
    }

    constexpr size_t Count() const { return count_; }
    constexpr Field const* begin() const { return rows_; }
    constexpr Field const* end() const { return rows_ + count_; }

// GCC's optimiser cannot tell that a record of floats alone never takes the whole branch, and
// warns of an uninitialised read there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
    // Appends every field of record in order.
    void Write(Record const& record, NetRecordText& text) const
    {
        for (Field const& field : *this) {
            if (field.real != nullptr)
                text.Float(record.*field.real);
            else
                text.Int(record.*field.whole);
        }
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    // Reads the fields from `first` on into record; false when one is missing, malformed or
    // out of its bounds (record then holds nothing useful). Fields past them are not looked at.
    bool Read(NetRecordFields const& fields, size_t first, Record& record) const
    {
        for (size_t i = 0; i < count_; ++i) {
            if (!ReadField(rows_[i], fields, first + i, record))
                return false;
        }
        return true;
    }
    // A record of exactly these fields.
    bool ReadAll(NetRecordFields const& fields, Record& record) const
    {
        return fields.Count() == count_ && Read(fields, 0, record);
    }

    // One field of a record's text into record, checked against its row.
    static bool ReadField(Field const& field, NetRecordFields const& fields, size_t index, Record& record)
    {
        if (field.real != nullptr) {
            float value = 0.0f;
            if (!fields.Float(index, value) || value < field.low || value > field.high)
                return false;
            record.*field.real = value;
            return true;
        }
        int32_t value = 0;
        if (field.whole == nullptr || !fields.Int(index, value) || value < field.low || value > field.high)
            return false;
        record.*field.whole = value;
        return true;
    }

private:
    Field const* rows_;
    size_t count_;
};

// The rows of `head` then those of `tail`, for a family whose records share a head.
template <class Record, size_t N, size_t M>
constexpr std::array<NetField<Record>, N + M> JoinRows(std::array<NetField<Record>, N> const& head,
                                                       NetField<Record> const (&tail)[M])
{
    std::array<NetField<Record>, N + M> rows{};
    for (size_t i = 0; i < N; ++i)
        rows[i] = head[i];
    for (size_t i = 0; i < M; ++i)
        rows[N + i] = tail[i];
    return rows;
}
template <class Record, size_t N, size_t M>
constexpr std::array<NetField<Record>, N + M> JoinRows(NetField<Record> const (&head)[N],
                                                       NetField<Record> const (&tail)[M])
{
    std::array<NetField<Record>, N> copy{};
    for (size_t i = 0; i < N; ++i)
        copy[i] = head[i];
    return JoinRows(copy, tail);
}
