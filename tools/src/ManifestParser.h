#pragma once

#include "tools/src/Manifest.h"

#include <string>
#include <vector>

// Reads the asset manifest's line format (tools/README.md) into a Manifest. Every fault is
// reported as "file:line: message" so that a bad line stops the build where it stands.
class ManifestParser {
public:
    // Adds the entries of `text`, the contents of the manifest file `fileName`, to `manifest`,
    // which may already hold the entries of other files (names must stay unique across files).
    // Appends one message per fault to `errors`; true when this text had none.
    static bool ParseText(const std::string& text, const std::string& fileName, Manifest& manifest,
                          std::vector<std::string>& errors);

    // Reads the file at `path` and parses it as above; a file that cannot be read is one fault.
    static bool ParseFile(const std::string& path, Manifest& manifest, std::vector<std::string>& errors);

    // Splits a line into words at blanks; a word in double quotes may hold blanks and the escapes
    // \" and \\. False with `error` set for an unclosed quote.
    static bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

    // Reads a whole decimal number (C locale, no trailing characters).
    static bool ParseNumber(const std::string& word, double& value);
};
