#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

// A map description's JSON as a tree in which every value remembers the line it starts on, so
// that the map tool can say where a description is wrong. The JSON itself is read by
// nlohmann-json's event interface.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    int line = 0;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;                     // Array
    std::vector<std::pair<std::string, JsonValue>> members;  // Object, in file order

    // The member `key` of an object, or null.
    const JsonValue* Find(const std::string& key) const;
};

class MapJson {
public:
    // Parses `text`; false with "line N: reason" in `error` on a fault.
    static bool Parse(const std::string& text, JsonValue& out, std::string& error);
};
