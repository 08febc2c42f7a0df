#include "tools/maptool/src/MapJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

const JsonValue* JsonValue::Find(const std::string& key) const
{
    for (const auto& member : members) {
        if (member.first == key)
            return &member.second;
    }
    return nullptr;
}

namespace {

// Where the JSON reader has got to. Its events carry no position, so the characters it takes
// are counted on their way in.
struct Progress {
    int line = 1;
    char last = '\0';
};

// Hands the description's characters to the JSON reader one by one, counting line breaks.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, Progress* progress) : p(at), seen(progress) {}
    reference operator*() const { return *p; }
    CountingIterator& operator++()
    {
        seen->last = *p;
        if (*p == '\n')
            ++seen->line;
        ++p;
        return *this;
    }
    CountingIterator operator++(int)
    {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return p == other.p; }
    bool operator!=(const CountingIterator& other) const { return p != other.p; }

private:
    const char* p;
    Progress* seen;
};

// Builds the value tree from the reader's events, each value with the line it starts on.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    TreeBuilder(JsonValue& root, const Progress& progress) : top(root), seen(progress) {}

    bool null() override { return Scalar(JsonValue::Kind::Null, LineNow()); }
    bool boolean(bool value) override
    {
        JsonValue* v = Add(JsonValue::Kind::Bool, LineNow());
        return v != nullptr && (v->boolean = value, true);
    }
    // A number ends where the reader saw the character after it, which may be a line break.
    bool number_integer(number_integer_t value) override { return Number(static_cast<double>(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Number(static_cast<double>(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Number(value); }
    bool string(string_t& value) override
    {
        JsonValue* v = Add(JsonValue::Kind::String, LineNow());
        return v != nullptr && (v->text = value, true);
    }
    bool binary(binary_t&) override { return Fail("binary values have no place in a description"); }
    bool start_object(std::size_t) override { return Open(JsonValue::Kind::Object); }
    bool key(string_t& name) override
    {
        JsonValue& object = *open.back();
        if (object.Find(name) != nullptr)
            return Fail("member \"" + name + "\" given twice");
        pendingKey = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonValue::Kind::Array); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& ex) override
    {
        errorByte = byte;
        // "[json.exception.parse_error.101] parse error at line 3, column 1: syntax error while
        // parsing value - unexpected end of input; ..." keeps only what went wrong.
        std::string what = ex.what();
        const size_t dash = what.find(" - ");
        const size_t colon = what.find(": ");
        if (dash != std::string::npos)
            what = what.substr(dash + 3);
        else if (colon != std::string::npos)
            what = what.substr(colon + 2);
        fault = what;
        return false;
    }

    std::string fault;
    int faultLine = 0;
    std::size_t errorByte = 0;

private:
    static constexpr size_t kMaxDepth = 64;

    int LineNow() const { return seen.line; }

    bool Fail(const std::string& why)
    {
        fault = why;
        faultLine = LineNow();
        return false;
    }

    bool Number(double value)
    {
        const int line = seen.last == '\n' ? seen.line - 1 : seen.line;
        JsonValue* v = Add(JsonValue::Kind::Number, line);
        return v != nullptr && (v->number = value, true);
    }

    bool Scalar(JsonValue::Kind kind, int line) { return Add(kind, line) != nullptr; }

    // The new value in its place: the root, the next item of an array or the member just named.
    JsonValue* Add(JsonValue::Kind kind, int line)
    {
        JsonValue* v = nullptr;
        if (open.empty()) {
            v = &top;
        } else if (open.back()->kind == JsonValue::Kind::Array) {
            open.back()->items.emplace_back();
            v = &open.back()->items.back();
        } else {
            open.back()->members.emplace_back(pendingKey, JsonValue{});
            v = &open.back()->members.back().second;
        }
        v->kind = kind;
        v->line = line;
        return v;
    }

    bool Open(JsonValue::Kind kind)
    {
        if (open.size() >= kMaxDepth)
            return Fail("nested too deeply");
        open.push_back(Add(kind, LineNow()));
        return true;
    }

    bool Close()
    {
        open.pop_back();
        return true;
    }

    JsonValue& top;
    const Progress& seen;
    // The arrays and objects being filled; a parent's list grows only while its last child is
    // open, so these pointers stay valid.
    std::vector<JsonValue*> open;
    std::string pendingKey;
};

}  // namespace

bool MapJson::Parse(const std::string& text, JsonValue& out, std::string& error)
{
    out = JsonValue{};
    Progress progress;
    TreeBuilder builder(out, progress);
    const CountingIterator first(text.data(), &progress);
    const CountingIterator last(text.data() + text.size(), &progress);
    if (nlohmann::json::sax_parse(first, last, &builder))
        return true;
    int line = builder.faultLine;
    if (line == 0) {
        // The reader's byte is one past the character it stopped at (counted from 1).
        line = 1;
        const std::size_t upTo = std::min(text.size(), builder.errorByte > 0 ? builder.errorByte - 1 : 0);
        for (std::size_t k = 0; k < upTo; ++k)
            line += text[k] == '\n' ? 1 : 0;
    }
    error = "line " + std::to_string(line) + ": " + (builder.fault.empty() ? "not a JSON description" : builder.fault);
    return false;
}
