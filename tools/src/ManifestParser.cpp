/*
 * Reads manifest text line by line and appends the entries it describes to a Manifest, collecting
 * messages instead of stopping at the first fault. An unindented line starts an entry; an indented
 * one adds to the picture or sound opened last. ParseFile loads a file and hands it to ParseText,
 * which runs a new FileParser over it, so no open entry carries over from one text to the next.
 * Inside, ParseLine splits a line into words and passes them to the method for its kind, which
 * builds a local entry and appends it only after its checks pass.
 */
#include "tools/src/ManifestParser.h"

#include "tools/src/RecipeBook.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string Where(const SourcePlace& place) {
    return place.file + ":" + std::to_string(place.line);
}

// Names become file paths below GameData/: keep them to plain relative paths.
bool IsSafeName(const std::string& name) {
    // The trailing slash has to be caught here, because getline below yields no empty part after a
    // last '/'.
    if (name.empty() || name.front() == '/' || name.back() == '/') {
        return false;
    }
    for (char c : name) {
        // ASCII only, so spaces, colons and backslashes are refused.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || c == '/';
        if (!ok) {
            return false;
        }
    }
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        // Refuses "a//b" and "a/../b", while dots within a part, as in "a..b", pass.
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
    }
    return true;
}

// Reads "64x32" into 64 and 32. Both numbers must use up all characters on their side, so "64x",
// "64x32x" and "64 x32" fail. The outputs may already be changed when it returns false.
bool ParseSize(const std::string& word, int& width, int& height) {
    const auto x = word.find('x');
    if (x == std::string::npos) {
        return false;
    }
    const char* begin = word.data();
    const char* end = begin + word.size();
    auto first = std::from_chars(begin, begin + x, width);
    auto second = std::from_chars(begin + x + 1, end, height);
    return first.ec == std::errc() && first.ptr == begin + x && second.ec == std::errc() &&
           second.ptr == end && width >= 1 && height >= 1 && width <= 4096 && height <= 4096;
}

// Splits at the first '=', so "a=b=c" gives "a" and "b=c". An empty key fails but an empty value
// passes, so callers that need a value check for it themselves.
bool SplitKeyValue(const std::string& word, std::string& key, std::string& value) {
    const auto eq = word.find('=');
    if (eq == std::string::npos || eq == 0) {
        return false;
    }
    key = word.substr(0, eq);
    value = word.substr(eq + 1);
    return true;
}

// Parser for one manifest text. While open_ is Picture or Sound, the entry being filled is the
// last element of the matching vector in manifest_, and that is how the methods for indented lines
// find it. Nothing else may be appended to that vector in the meantime.
class FileParser {
public:
    FileParser(const std::string& fileName, Manifest& manifest, std::vector<std::string>& errors)
        : fileName_(fileName), manifest_(manifest), errors_(errors) {
        // Names that earlier files put into the same manifest count as taken, and a clash can name
        // the place where they were defined.
        for (const auto& p : manifest.pictures) pictureNames_[p.name] = p.place;
        for (const auto& s : manifest.sounds) soundNames_[s.name] = s.place;
        for (const auto& c : manifest.copies) copyNames_[c.destination] = c.place;
    }

    // Goes on after a fault so that one run reports as much as it can, and returns true only if
    // this text had none.
    bool Parse(const std::string& text) {
        std::stringstream lines(text);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            // getline leaves the '\r' of a CRLF line end, which would otherwise become part of the
            // last word.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            ParseLine(line, SourcePlace{fileName_, number});
        }
        // No further line closes the last entry, so a sound without voices at the end of the text
        // is found here.
        CloseEntry();
        return faults_ == 0;
    }

private:
    // Skipped: the entry's own line was faulty, so its indented lines are passed over unread.
    enum class Open { None, Picture, Sound, Skipped };

    // The single way to report: besides storing the message it makes Parse return false and marks
    // the open entry, which keeps CloseEntry from adding a second complaint.
    void Fault(const SourcePlace& place, const std::string& message) {
        errors_.push_back(Where(place) + ": " + message);
        ++faults_;
        entryFaulty_ = true;
    }

    void ParseLine(const std::string& line, const SourcePlace& place) {
        const auto first = line.find_first_not_of(" \t");
        // Blank and comment lines leave the open entry open. A '#' after other words is ordinary
        // text.
        if (first == std::string::npos || line[first] == '#') {
            return;
        }
        std::vector<std::string> words;
        std::string error;
        if (!ManifestParser::SplitWords(line, words, error)) {
            Fault(place, error);
            return;
        }
        // Any leading space or tab makes a line part of the open entry; the depth does not matter.
        if (first > 0) {
            ParseInner(words, place);
            return;
        }
        // Must come before the new entry's method runs: it checks the previous sound while that is
        // still the last one, and clears entryFaulty_.
        CloseEntry();
        // Set in advance, so that a method returning early on a fault leaves this state behind and
        // the indented lines below it raise no further messages.
        open_ = Open::Skipped;
        // The line has a character other than blanks, so there is at least one word.
        const std::string& kind = words[0];
        if (kind == "picture") {
            ParsePicture(words, place);
        } else if (kind == "sound") {
            ParseSound(words, place);
        } else if (kind == "copy") {
            ParseCopy(words, place);
        } else if (kind == "map") {
            ParseMap(words, place);
        } else if (kind == "bitmapfont") {
            ParseBitmapFont(words, place);
        } else if (kind == "atlas") {
            ParseAtlas(words, place);
        } else {
            Fault(place, "unknown entry \"" + kind + "\" (expected picture, sound, copy, map, bitmapfont or atlas)");
        }
    }

    // A finished picture or sound must have something to make.
    void CloseEntry() {
        // open_ is tested first, since only an open sound guarantees that sounds is not empty and
        // that its last element is the one meant.
        if (open_ == Open::Sound && !entryFaulty_ && manifest_.sounds.back().voices.empty()) {
            Fault(manifest_.sounds.back().place, "sound \"" + manifest_.sounds.back().name + "\" has no voice");
        }
        open_ = Open::None;
        entryFaulty_ = false;
    }

    // Form: picture NAME WxH, then flags in any order. Repeating a flag changes nothing.
    void ParsePicture(const std::vector<std::string>& words, const SourcePlace& place) {
        if (words.size() < 3) {
            Fault(place, "picture needs a name and a size WxH");
            return;
        }
        PictureEntry picture;
        picture.place = place;
        picture.name = words[1];
        if (!IsSafeName(picture.name)) {
            Fault(place, "picture name \"" + picture.name + "\" is not a plain relative path");
            return;
        }
        if (!ParseSize(words[2], picture.width, picture.height)) {
            Fault(place, "picture size \"" + words[2] + "\" is not WxH with 1..4096 pixels");
            return;
        }
        for (std::size_t i = 3; i < words.size(); ++i) {
            if (words[i] == "plain") {
                picture.swapped = false;
            } else if (words[i] == "unlisted") {
                picture.listed = false;
            } else if (words[i] == "preload") {
                picture.preload = true;
            } else {
                Fault(place, "unknown picture flag \"" + words[i] + "\" (expected plain, unlisted or preload)");
                return;
            }
        }
        if (picture.preload && !picture.listed) {
            // The loading screen finds preloaded pictures in the image list.
            Fault(place, "picture \"" + picture.name + "\" is preloaded but unlisted");
            return;
        }
        // Claimed after the other checks, so a faulty line does not reserve its name and a
        // corrected copy further down is not called a duplicate.
        if (!Claim(pictureNames_, picture.name, "picture", place)) {
            return;
        }
        // The entry goes in now, without a recipe; ParseRecipe fills that in later through back().
        manifest_.pictures.push_back(picture);
        open_ = Open::Picture;
    }

    // Form: sound NAME, then preload, rate= and volume= in any order. The voices follow on
    // indented lines.
    void ParseSound(const std::vector<std::string>& words, const SourcePlace& place) {
        if (words.size() < 2) {
            Fault(place, "sound needs a name");
            return;
        }
        SoundEntry sound;
        sound.place = place;
        sound.name = words[1];
        // The game adds ".wav" only to names without a dot; a name given with another extension
        // is written as named, still holding WAV data (the game's sound layer goes by the
        // content). A dot anywhere but before the last part's extension would hide a typing fault.
        const std::size_t dot = sound.name.find('.');
        // Start of the last path part: 3 for "ui/click.ogg", 0 for a name without '/'.
        const std::size_t part = sound.name.rfind('/') == std::string::npos ? 0 : sound.name.rfind('/') + 1;
        // "ui/click.ogg" passes with its dot at 8, after the part's start at 3. "a.b/c" fails
        // because the dot lies in a folder name, ".ogg" because nothing precedes the dot, and
        // "click.wav" because of the last test.
        const bool extension = dot != std::string::npos && dot > part && dot + 1 < sound.name.size() &&
                               sound.name.find('.', dot + 1) == std::string::npos &&
                               sound.name.compare(dot, std::string::npos, ".wav") != 0;
        if (!IsSafeName(sound.name) || (dot != std::string::npos && !extension)) {
            Fault(place, "sound name \"" + sound.name + "\" must be a relative path without .wav, a dot only before "
                         "another extension");
            return;
        }
        for (std::size_t i = 2; i < words.size(); ++i) {
            std::string key, value;
            double number = 0;
            if (words[i] == "preload") {
                sound.preload = true;
            } else if (SplitKeyValue(words[i], key, value) && ManifestParser::ParseNumber(value, number)) {
                // Comparing doubles with == is exact here, as both rates are whole numbers a
                // double holds precisely.
                if (key == "rate" && (number == 22050 || number == 44100)) {
                    sound.sampleRate = static_cast<int>(number);
                } else if (key == "volume" && number > 0 && number <= 4) {
                    sound.volume = number;
                } else {
                    Fault(place, "bad sound setting \"" + words[i] + "\" (rate=22050|44100, volume=0..4)");
                    return;
                }
            } else {
                Fault(place, "unknown sound word \"" + words[i] + "\"");
                return;
            }
        }
        if (!Claim(soundNames_, sound.name, "sound", place)) {
            return;
        }
        manifest_.sounds.push_back(sound);
        open_ = Open::Sound;
    }

    // Form: copy SOURCE DESTINATION [package=NAME]. Only the destination goes through IsSafeName,
    // since the source may be an absolute path.
    void ParseCopy(const std::vector<std::string>& words, const SourcePlace& place) {
        if (words.size() < 3 || words.size() > 4) {
            Fault(place, "copy needs a source and a destination below GameData/, then optionally package=NAME");
            return;
        }
        CopyEntry copy;
        copy.place = place;
        copy.source = words[1];
        copy.destination = words[2];
        if (!IsSafeName(copy.destination)) {
            Fault(place, "copy destination \"" + copy.destination + "\" is not a plain relative path");
            return;
        }
        if (words.size() == 4) {
            std::string key;
            // The value is written straight into copy.package. If the key then proves wrong, the
            // local entry is dropped along with it.
            if (!SplitKeyValue(words[3], key, copy.package) || key != "package" || copy.package.empty()) {
                Fault(place, "unknown copy word \"" + words[3] + "\" (expected package=NAME)");
                return;
            }
        }
        if (!Claim(copyNames_, copy.destination, "copy destination", place)) {
            return;
        }
        manifest_.copies.push_back(copy);
        open_ = Open::None;
    }

    void ParseAtlas(const std::vector<std::string>& words, const SourcePlace& place) {
        if (words.size() < 3) {
            Fault(place, "atlas needs a name and at least one picture name prefix");
            return;
        }
        AtlasEntry atlas;
        atlas.place = place;
        atlas.name = words[1];
        // The name becomes a file name of its own folder.
        if (!IsSafeName(atlas.name) || atlas.name.find('/') != std::string::npos) {
            Fault(place, "atlas name \"" + atlas.name + "\" is not a plain file name");
            return;
        }
        // Searches the manifest itself rather than a map of names, so atlases from files parsed
        // earlier are compared as well.
        for (const AtlasEntry& other : manifest_.atlases) {
            if (other.name == atlas.name) {
                Fault(place, "atlas \"" + atlas.name + "\" is already defined at " + Where(other.place));
                return;
            }
        }
        // The order of atlases matters: AtlasPacker::AtlasOf takes the first one with a matching
        // prefix, so a narrow prefix such as "menu/icons" has to stand in an earlier atlas than
        // "menu/".
        atlas.prefixes.assign(words.begin() + 2, words.end());
        manifest_.atlases.push_back(atlas);
    }

    void ParseMap(const std::vector<std::string>& words, const SourcePlace& place) {
        if (words.size() != 3) {
            Fault(place, "map needs a description below the tools folder and a destination below GameData/");
            return;
        }
        // Filled by position: place, description, destination.
        MapEntry map{place, words[1], words[2]};
        if (!IsSafeName(map.description) || !IsSafeName(map.destination)) {
            Fault(place, "map paths must be plain relative paths");
            return;
        }
        // Maps, copies and bitmap fonts claim from the same names, so within one text a map cannot
        // take the destination of a copy.
        if (!Claim(copyNames_, map.destination, "map destination", place)) {
            return;
        }
        manifest_.maps.push_back(map);
        open_ = Open::None;
    }

    // Form: bitmapfont DESTINATION SOURCE SIZE [package=NAME]. The destination comes first here,
    // unlike in a copy line.
    void ParseBitmapFont(const std::vector<std::string>& words, const SourcePlace& place) {
        BitmapFontEntry font;
        font.place = place;
        double size = 0.0;
        const bool shaped = words.size() >= 4 && words.size() <= 5;
        if (shaped) {
            font.destination = words[1];
            font.source = words[2];
        }
        // The order of these tests matters. shaped guards words[3]; the range check comes before
        // the cast to int that tests for a whole number; and the length check keeps size() - 4
        // from wrapping. A length of at least 5 also refuses a bare ".fnt".
        if (!shaped || !ManifestParser::ParseNumber(words[3], size) || size < 4 || size > 256 ||
            size != static_cast<int>(size) || !IsSafeName(font.destination) || font.destination.size() < 5 ||
            font.destination.compare(font.destination.size() - 4, 4, ".fnt") != 0) {
            Fault(place, "bitmapfont needs a destination below GameData/ ending in .fnt, a font file and a "
                         "whole size 4..256, then optionally package=NAME");
            return;
        }
        font.size = static_cast<int>(size);
        if (words.size() == 5) {
            std::string key;
            if (!SplitKeyValue(words[4], key, font.package) || key != "package" || font.package.empty()) {
                Fault(place, "unknown bitmapfont word \"" + words[4] + "\" (expected package=NAME)");
                return;
            }
        }
        if (!Claim(copyNames_, font.destination, "bitmap font", place)) {
            return;
        }
        manifest_.bitmapFonts.push_back(font);
        open_ = Open::None;
    }

    // Sends an indented line to the open entry. In the Skipped state it does nothing, as the
    // entry's own line has already been reported.
    void ParseInner(const std::vector<std::string>& words, const SourcePlace& place) {
        if (open_ == Open::Picture) {
            ParseRecipe(words, place);
        } else if (open_ == Open::Sound) {
            ParseVoice(words, place);
        } else if (open_ == Open::None) {
            Fault(place, "indented line outside a picture or sound");
        }
    }

    // A picture is drawn from its SVG file; the only line it may hold names the C++ recipe
    // that draws it instead.
    void ParseRecipe(const std::vector<std::string>& words, const SourcePlace& place) {
        // Valid because ParseInner calls this only while a picture is open.
        PictureEntry& picture = manifest_.pictures.back();
        if (words[0] != "recipe") {
            Fault(place, "picture \"" + picture.name + "\" is drawn from tools/art/" + picture.name +
                             ".svg; its only indented line may be \"recipe NAME [numbers]\"");
            return;
        }
        // A non-empty recipe name is the mark that a recipe has been set. A faulty recipe line
        // stores nothing, so a second one can still be accepted.
        if (!picture.recipe.name.empty()) {
            Fault(place, "picture \"" + picture.name + "\" already has a recipe");
            return;
        }
        std::vector<double> args;
        for (std::size_t i = 2; i < words.size(); ++i) {
            double number = 0;
            if (!ManifestParser::ParseNumber(words[i], number)) {
                Fault(place, "recipe value \"" + words[i] + "\" is not a number");
                return;
            }
            args.push_back(number);
        }
        // The size test comes first to protect words[1]. RecipeBook::Check judges the name and its
        // numbers together, and an empty string from it counts as approval.
        const std::string error = words.size() < 2 ? "recipe needs a name" : RecipeBook::Check(words[1], args);
        if (!error.empty()) {
            Fault(place, error);
            return;
        }
        picture.recipe = PictureRecipe{place, words[1], args};
    }

    // Form: tone or noise, then key=value words. Settings not given keep the defaults of
    // SoundVoice, and if a key is repeated the last value stands.
    void ParseVoice(const std::vector<std::string>& words, const SourcePlace& place) {
        SoundEntry& sound = manifest_.sounds.back();
        SoundVoice voice;
        voice.place = place;
        if (words[0] == "tone") {
            voice.kind = SoundVoice::Kind::Tone;
        } else if (words[0] == "noise") {
            voice.kind = SoundVoice::Kind::Noise;
        } else {
            Fault(place, "unknown voice \"" + words[0] + "\" (expected tone or noise)");
            return;
        }
        // Half the sample rate is the highest frequency the sound can hold: 22050 Hz at a rate of
        // 44100, 11025 Hz at 22050. The rate is settled by now, because it stands on the sound's
        // own line.
        const double nyquist = sound.sampleRate / 2.0;
        for (std::size_t i = 1; i < words.size(); ++i) {
            std::string key, value;
            if (!SplitKeyValue(words[i], key, value)) {
                Fault(place, "voice word \"" + words[i] + "\" is not key=value");
                return;
            }
            // Handled before the number parsing below, since its value is a word. On a noise voice
            // the key falls through, and "wave=sine" is reported as not a number.
            if (key == "wave" && voice.kind == SoundVoice::Kind::Tone) {
                if (value == "sine") voice.wave = SoundVoice::Wave::Sine;
                else if (value == "square") voice.wave = SoundVoice::Wave::Square;
                else if (value == "triangle") voice.wave = SoundVoice::Wave::Triangle;
                else if (value == "saw") voice.wave = SoundVoice::Wave::Saw;
                else {
                    Fault(place, "unknown wave \"" + value + "\" (sine, square, triangle, saw)");
                    return;
                }
                continue;
            }
            double number = 0;
            if (!ManifestParser::ParseNumber(value, number)) {
                Fault(place, "voice value \"" + words[i] + "\" is not a number");
                return;
            }
            bool ok = true;
            const bool tone = voice.kind == SoundVoice::Kind::Tone;
            // Each branch stores the value first and notes whether it was in range. That does no
            // harm, as a voice with a bad value is never added. "to=0" is refused: 0 is the
            // default that stands for no sweep.
            if (key == "freq" && tone) { voice.frequency = number; ok = number > 0 && number < nyquist; }
            else if (key == "to" && tone) { voice.toFrequency = number; ok = number > 0 && number < nyquist; }
            else if (key == "start") { voice.start = number; ok = number >= 0 && number <= 10; }
            else if (key == "dur") { voice.duration = number; ok = number > 0 && number <= 10; }
            else if (key == "vol") { voice.volume = number; ok = number >= 0 && number <= 1; }
            else if (key == "attack") { voice.attack = number; ok = number >= 0 && number <= 10; }
            else if (key == "release") { voice.release = number; ok = number >= 0 && number <= 10; }
            else if (key == "decay") { voice.decay = number; ok = number >= 0 && number <= 10; }
            else if (key == "smooth" && !tone) { voice.smooth = number; ok = number >= 0 && number < 1; }
            else {
                Fault(place, "unknown voice setting \"" + key + "\" for " + words[0]);
                return;
            }
            if (!ok) {
                Fault(place, "voice setting \"" + words[i] + "\" is out of range");
                return;
            }
        }
        // Reached only when every word was accepted. A rejected voice has marked the entry faulty,
        // so the sound is not also reported as having no voice.
        sound.voices.push_back(voice);
    }

    // Takes a name for the entry at place, or reports the clash with the place of the first
    // holder, which keeps the name.
    bool Claim(std::map<std::string, SourcePlace>& names, const std::string& name, const char* what,
               const SourcePlace& place) {
        auto found = names.find(name);
        if (found != names.end()) {
            Fault(place, std::string(what) + " \"" + name + "\" is already defined at " + Where(found->second));
            return false;
        }
        names[name] = place;
        return true;
    }

    std::string fileName_;
    // The caller owns the manifest and the error list; both must outlive the parser.
    Manifest& manifest_;
    std::vector<std::string>& errors_;
    std::map<std::string, SourcePlace> pictureNames_;
    std::map<std::string, SourcePlace> soundNames_;
    // Destinations below GameData/ claimed by copies, maps and bitmap fonts.
    std::map<std::string, SourcePlace> copyNames_;
    Open open_ = Open::None;
    bool entryFaulty_ = false;  // a fault was reported since the open entry began
    // Counted apart from errors_, which may already hold messages from other files.
    int faults_ = 0;
};

}  // namespace

// Adds to whatever the manifest and errors already hold, so several texts can be read into one
// manifest. After a false result, the entries that passed are still in it.
bool ManifestParser::ParseText(const std::string& text, const std::string& fileName, Manifest& manifest,
                               std::vector<std::string>& errors) {
    FileParser parser(fileName, manifest, errors);
    return parser.Parse(text);
}

bool ManifestParser::ParseFile(const std::string& path, Manifest& manifest, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ":0: cannot read the manifest file");
        return false;
    }
    std::stringstream text;
    // An empty file sets the fail bit on text, but str() still gives an empty string, which parses
    // without faults and adds nothing.
    text << in.rdbuf();
    return ParseText(text.str(), path, manifest, errors);
}

// Splits at spaces and tabs; a word that begins with a quote may contain both, so copy "my
// font.ttf" a.ttf gives three words. A quote inside an unquoted word is an ordinary character. On
// failure, words holds what came before the unclosed quote.
bool ManifestParser::SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                // The closing quote ends the word even if no blank follows, and "" gives an empty
                // word.
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                word += line[i++];
            }
        }
        words.push_back(word);
    }
    return true;
}

// Accepts a word only if the whole of it is a finite number: "1e3" and "-2.5" pass, "1.5s" does
// not. from_chars ignores the locale, so the decimal mark is always a point.
bool ManifestParser::ParseNumber(const std::string& word, double& value) {
    if (word.empty()) {
        return false;
    }
    const char* begin = word.data();
    const char* end = begin + word.size();
    // from_chars does not accept a leading plus sign, so it is skipped here.
    if (*begin == '+') {
        ++begin;
    }
    auto result = std::from_chars(begin, end, value);
    // from_chars also reads "inf" and "nan", which the last test refuses.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}
