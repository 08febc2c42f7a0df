#pragma once

#include <vector>

// The text-file reader shared by the asset lists, the fighting-map loader and the save data.
class GameLoader {
public:
    // The whole file as a new zero-terminated text, owned by the caller (delete[]). The
    // text ends at the file's first zero byte. Relative paths are looked up under the
    // asset root. Null when the file is missing, unreadable or holds no text.
    static char* ReadFullContentOfFile(char const* path);
    // Splits text in place at "\n" and appends a pointer to each line; a "\r" ending a line
    // is cut off and empty lines are skipped. The pointers live as long as text.
    static void ParseLines(char* text, std::vector<char*>& lines);
};
