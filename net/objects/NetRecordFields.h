#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The fields of one part of a record text, cut in place at a separator. Every peer may send
// anything, so a field is read only when it exists and parses whole: a short text, a stray
// letter or a number no float holds reads as a failure, never as a quiet 0 or a read past the
// end. Readers check the count they need first and drop the record on any failure.
class NetRecordFields {
public:
    // Positions beyond this many world units are no place on any map; Box2D would overflow
    // its bounding boxes on them.
    static constexpr float kMaxCoordinate = 100000.0f;

    // Cuts text (null counts as empty) at every separator. An empty text has no fields.
    NetRecordFields(char* text, char separator);

    size_t Count() const { return fields_.size(); }
    // The field's text, or null past the last field.
    char* Text(size_t index) const;
    // A whole int32; false (value untouched) when missing or malformed.
    bool Int(size_t index, int32_t& value) const;
    // A whole finite float; false (value untouched) when missing or malformed.
    bool Float(size_t index, float& value) const;
    // A float within kMaxCoordinate of 0 (a position or an angle).
    bool Coordinate(size_t index, float& value) const;
    // Fields first to first + count - 1 as coordinates into out; false when any fails, and
    // out then holds nothing useful.
    bool Coordinates(size_t first, size_t count, float* out) const;

private:
    std::vector<char*> fields_;
};

// The other way: a record text built field by field, a separator before every field but the
// first, each number in the wire's own form (NetNumber). Records are written through their
// description (NetRecordLayout), which calls these.
class NetRecordText {
public:
    explicit NetRecordText(char separator = ',') : separator_(separator) {}

    NetRecordText& Float(float value);
    NetRecordText& Int(int32_t value);

    std::string const& Text() const { return text_; }

private:
    void Next();

    std::string text_;
    char separator_;
    bool first_ = true;
};
