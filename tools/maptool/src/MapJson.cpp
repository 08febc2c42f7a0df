#include "maptool/src/MapJson.h"

#include <cctype>
#include <cstdlib>

const JsonValue* JsonValue::Find(const std::string& key) const
{
    for (const auto& member : members) {
        if (member.first == key)
            return &member.second;
    }
    return nullptr;
}

namespace {

class Reader {
public:
    explicit Reader(const std::string& source) : s(source) {}

    bool Document(JsonValue& out, std::string& error)
    {
        if (!Value(out, 0))
            return Fail(error);
        Blank();
        if (pos != s.size()) {
            fault = "text after the end of the description";
            return Fail(error);
        }
        return true;
    }

private:
    bool Fail(std::string& error) const
    {
        error = "line " + std::to_string(line) + ": " + fault;
        return false;
    }

    void Blank()
    {
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) {
            if (s[pos] == '\n')
                ++line;
            ++pos;
        }
    }

    bool Value(JsonValue& v, int depth)
    {
        if (depth > 64) {
            fault = "nested too deeply";
            return false;
        }
        Blank();
        v.line = line;
        if (pos >= s.size()) {
            fault = "unexpected end of the description";
            return false;
        }
        const char c = s[pos];
        if (c == '{')
            return Object(v, depth);
        if (c == '[')
            return Array(v, depth);
        if (c == '"') {
            v.kind = JsonValue::Kind::String;
            return String(v.text);
        }
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
            return Number(v);
        for (const char* word : {"true", "false", "null"}) {
            const std::string w(word);
            if (s.compare(pos, w.size(), w) == 0) {
                pos += w.size();
                v.kind = w == "null" ? JsonValue::Kind::Null : JsonValue::Kind::Bool;
                v.boolean = w == "true";
                return true;
            }
        }
        fault = std::string("unexpected '") + c + "'";
        return false;
    }

    bool Number(JsonValue& v)
    {
        const size_t start = pos;
        if (s[pos] == '-')
            ++pos;
        while (pos < s.size() && (std::isdigit(static_cast<unsigned char>(s[pos])) || s[pos] == '.' || s[pos] == 'e' ||
                                  s[pos] == 'E' || s[pos] == '+' || s[pos] == '-'))
            ++pos;
        const std::string text = s.substr(start, pos - start);
        char* end = nullptr;
        v.number = std::strtod(text.c_str(), &end);
        v.kind = JsonValue::Kind::Number;
        if (end == text.c_str() || *end != '\0') {
            fault = "bad number \"" + text + "\"";
            return false;
        }
        return true;
    }

    bool String(std::string& out)
    {
        ++pos;
        while (pos < s.size() && s[pos] != '"') {
            if (s[pos] == '\n') {
                fault = "line break in a string";
                return false;
            }
            if (s[pos] == '\\') {
                ++pos;
                if (pos >= s.size())
                    break;
                const char e = s[pos];
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                out += s[pos];
            }
            ++pos;
        }
        if (pos >= s.size()) {
            fault = "string not closed";
            return false;
        }
        ++pos;
        return true;
    }

    bool Array(JsonValue& v, int depth)
    {
        v.kind = JsonValue::Kind::Array;
        ++pos;
        Blank();
        if (pos < s.size() && s[pos] == ']') {
            ++pos;
            return true;
        }
        while (true) {
            JsonValue item;
            if (!Value(item, depth + 1))
                return false;
            v.items.push_back(std::move(item));
            Blank();
            if (pos < s.size() && s[pos] == ',') {
                ++pos;
                continue;
            }
            if (pos < s.size() && s[pos] == ']') {
                ++pos;
                return true;
            }
            fault = "expected ',' or ']'";
            return false;
        }
    }

    bool Object(JsonValue& v, int depth)
    {
        v.kind = JsonValue::Kind::Object;
        ++pos;
        Blank();
        if (pos < s.size() && s[pos] == '}') {
            ++pos;
            return true;
        }
        while (true) {
            Blank();
            if (pos >= s.size() || s[pos] != '"') {
                fault = "expected a member name";
                return false;
            }
            std::string key;
            if (!String(key))
                return false;
            Blank();
            if (pos >= s.size() || s[pos] != ':') {
                fault = "expected ':' after \"" + key + "\"";
                return false;
            }
            ++pos;
            JsonValue item;
            if (!Value(item, depth + 1))
                return false;
            if (v.Find(key) != nullptr) {
                fault = "member \"" + key + "\" given twice";
                return false;
            }
            v.members.emplace_back(key, std::move(item));
            Blank();
            if (pos < s.size() && s[pos] == ',') {
                ++pos;
                continue;
            }
            if (pos < s.size() && s[pos] == '}') {
                ++pos;
                return true;
            }
            fault = "expected ',' or '}'";
            return false;
        }
    }

    const std::string& s;
    size_t pos = 0;
    int line = 1;
    std::string fault;
};

}  // namespace

bool MapJson::Parse(const std::string& text, JsonValue& out, std::string& error)
{
    return Reader(text).Document(out, error);
}
