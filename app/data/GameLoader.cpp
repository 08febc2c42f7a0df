/*
 * Reads a file into one heap text and cuts it into lines by overwriting the line breaks, so no
 * line is copied.
 */
#include "app/data/GameLoader.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/FileSystem.h"

char* GameLoader::ReadFullContentOfFile(char const* path) {
    if (path == nullptr) return nullptr;
    std::vector<uint8_t> bytes;
    if (!platform::FileSystem::ReadAll(platform::FileSystem::FullPath(path), bytes)) return nullptr;
    size_t length = 0;
    while (length < bytes.size() && bytes[length] != 0) ++length;
    if (length == 0) return nullptr;
    char* text = new char[length + 1];
    std::memcpy(text, bytes.data(), length);
    text[length] = '\0';
    return text;
}

void GameLoader::ParseLines(char* text, std::vector<char*>& lines) {
    if (text == nullptr) return;
    char* cursor = text;
    while (*cursor != '\0') {
        char* start = cursor;
        while (*cursor != '\0' && *cursor != '\n') ++cursor;
        char* end = cursor;
        if (*cursor == '\n') *cursor++ = '\0';
        // Without the first test, an empty first line would read the byte before text. "a\r\n"
        // becomes "a"; a lone "\r" shrinks to nothing and is skipped below.
        if (end > start && end[-1] == '\r') *--end = '\0';
        if (end > start) lines.push_back(start);
    }
}
