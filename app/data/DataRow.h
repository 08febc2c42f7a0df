#pragma once

// One parsed line of the save file. Both pointers point into the loaded text.
struct DataRow {
    // Text before the first ":".
    char* key = nullptr;
    // Text after it, up to the next ":"; null when the line has no ":".
    char* value = nullptr;
};
