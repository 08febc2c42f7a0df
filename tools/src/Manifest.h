#pragma once

#include <string>
#include <vector>

// What the asset generator makes, as read from the manifest files. Plain data: the parser fills
// it, the generator walks it in order.

// Where an entry was written, for messages of the form "file:line: ...".
struct SourcePlace {
    std::string file;
    int line = 0;
};

// A picture drawn in C++ (tools/recipes/) rather than from an SVG file.
struct PictureRecipe {
    SourcePlace place;
    std::string name;          // "" for a picture drawn from tools/art/<picture name>.svg
    std::vector<double> args;
};

// A picture under GameData/Graphic/<name>.png, drawn from tools/art/<name>.svg unless it
// names a recipe.
struct PictureEntry {
    SourcePlace place;
    std::string name;     // path below GameData/Graphic/ without ".png"
    int width = 0;        // pixels
    int height = 0;       // pixels
    bool swapped = true;  // stored with blocks of pixels exchanged (every picture the game restores)
    bool listed = true;   // written to image_data.dat (pictures loaded straight from their file are not)
    bool preload = false; // written to GameData/Graphic/preload.dat
    PictureRecipe recipe;
};

// One voice of a synthesised sound; the voices of a sound are mixed.
struct SoundVoice {
    SourcePlace place;
    enum class Kind { Tone, Noise } kind = Kind::Tone;
    enum class Wave { Sine, Square, Triangle, Saw } wave = Wave::Sine;
    double frequency = 440.0;  // Hz at the start
    double toFrequency = 0.0;  // Hz at the end (exponential sweep); 0 keeps `frequency`
    double start = 0.0;        // seconds from the start of the sound
    double duration = 0.1;     // seconds
    double volume = 1.0;       // peak amplitude, 0..1
    double attack = 0.002;     // seconds of linear rise
    double release = 0.01;     // seconds of linear fall at the end
    double decay = 0.0;        // time constant of an exponential fall after the attack; 0 for none
    double smooth = 0.0;       // noise only: one-pole low-pass amount, 0 (white) .. <1 (dull)
};

// A sound under GameData/Sound/<name>.wav, 16-bit PCM mono.
struct SoundEntry {
    SourcePlace place;
    std::string name;   // path below GameData/Sound/ without ".wav"
    int sampleRate = 44100;
    double volume = 1.0;  // gain of the whole mix
    bool preload = false;
    std::vector<SoundVoice> voices;
};

// A file copied into the tree as it is (fonts, shaders, map files).
struct CopyEntry {
    SourcePlace place;
    std::string source;       // absolute, or relative to the tools folder
    std::string destination;  // path below GameData/
    std::string package;      // Debian package that provides a system file, for the error message
};

// A fighting-map file written from its readable description by the map tool, which checks
// it strictly on the way.
struct MapEntry {
    SourcePlace place;
    std::string description;  // relative to the tools folder
    std::string destination;  // path below GameData/
};

// A bitmap font drawn from a TrueType or OpenType file: <destination>.fnt and its page picture
// <destination without .fnt>.png.
struct BitmapFontEntry {
    SourcePlace place;
    std::string source;       // the outline font, absolute or relative to the tools folder
    std::string destination;  // path below GameData/, ending in ".fnt"
    int size = 0;             // pixels from line to line
    std::string package;      // Debian package that provides a system file, for the error message
};

// A group of listed pictures drawn often together (a fighter's parts, the menus), packed into
// shared pages so that they go to the GPU in few draw calls. A picture belongs to the first atlas,
// in manifest order, one of whose prefixes starts its name.
struct AtlasEntry {
    SourcePlace place;
    std::string name;                   // pages are GameData/Graphic/atlas/<name>_<k>.png
    std::vector<std::string> prefixes;  // of picture names
};

struct Manifest {
    std::vector<PictureEntry> pictures;
    std::vector<AtlasEntry> atlases;
    std::vector<SoundEntry> sounds;
    std::vector<CopyEntry> copies;
    std::vector<MapEntry> maps;
    std::vector<BitmapFontEntry> bitmapFonts;
};
