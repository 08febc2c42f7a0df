/*
 * Runs the tool's three commands: build turns a description into a map file, check validates map
 * files, and draw makes a picture of either kind. Run sorts the arguments into options and file
 * names, then hands over to the other methods, which read the text, pass it to MapDescription or
 * MapValidator and collect faults. Those faults come as "line N: reason" and leave through Place
 * as "file:N: reason", in the `errors` list that the caller owns and that is appended to
 * throughout. What is known of a map beyond its file, the fixed point and playable margin, is put
 * into the Map by Known before the rules are checked.
 */
#include "tools/maptool/src/MapTool.h"

#include "tools/maptool/src/MapDescription.h"
#include "tools/maptool/src/MapPicture.h"
#include "tools/maptool/src/MapValidator.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace mapmodel;

namespace {

bool ReadFile(const std::string& file, std::string& text, std::vector<std::string>& errors)
{
    // With an error code these calls report trouble through `ec` instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        errors.push_back(file + ":0: missing: no such file");
        return false;
    }
    // Binary mode keeps the bytes as they are; the validator takes off carriage returns itself.
    std::ifstream in(file, std::ios::binary);
    // On some systems a directory opens without an error, so it is asked for separately.
    if (!in || std::filesystem::is_directory(file, ec)) {
        errors.push_back(file + ":0: cannot read");
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// "line N: reason" becomes "file:N: reason".
void Place(const std::string& file, const std::vector<std::string>& faults, std::vector<std::string>& errors)
{
    for (const std::string& f : faults) {
        if (f.rfind("line ", 0) == 0) {
            const size_t colon = f.find(':');
            errors.push_back(file + ":" + f.substr(5, colon - 5) + f.substr(colon));
        } else {
            errors.push_back(file + ":0: " + f);
        }
    }
}

// A finite number and nothing else.
bool Number(const std::string& text, double& out)
{
    // strtod would skip leading blanks, so they are refused first.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The end test refuses trailing text such as "3x"; the finite test refuses "inf", "nan" and
    // numbers too large for a double.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

bool ParseFixed(const std::string& text, Point& at)
{
    const size_t comma = text.find(',');
    return comma != std::string::npos && Number(text.substr(0, comma), at.x) && Number(text.substr(comma + 1), at.y);
}

// The fixed point and playable width of the map `file`, when the command line or the file's
// name gives them (the scenery maps' own files are known by name).
void Known(const std::string& file, const std::string& mapName, bool hasFixed, Point fixed, Map& map)
{
    const SceneryMapRow* row = MapDescription::Row(mapName.empty() ? file : mapName);
    if (row != nullptr) {
        map.hasFixedPoint = true;
        map.fixedPoint = {row->fixedX, row->fixedY};
        map.playableMargin = row->playableMargin;
    }
    // Comes after the row so that a given point replaces the row's; the row's playable margin
    // stays.
    if (hasFixed) {
        map.hasFixedPoint = true;
        map.fixedPoint = fixed;
    }
}

}  // namespace

bool MapTool::BuildFromDescription(const std::string& descriptionFile, std::string& mapText,
                                   std::vector<std::string>& errors)
{
    std::string text;
    if (!ReadFile(descriptionFile, text, errors))
        return false;
    Map map;
    std::vector<std::string> faults;
    if (!MapDescription::Read(text, map, faults)) {
        Place(descriptionFile, faults, errors);
        return false;
    }
    // The rules name the description's lines; the written file must then read back strictly.
    if (!MapValidator::CheckRules(map, faults)) {
        Place(descriptionFile, faults, errors);
        return false;
    }
    // `mapText` is filled before the re-read, so it can hold text even when this returns false.
    mapText = MapDescription::Write(map);
    Map reread;
    if (!MapValidator::Parse(mapText, reread, faults)) {
        // These line numbers count in the written text, not in the description, hence the note
        // after the file name.
        Place(descriptionFile + " (written map)", faults, errors);
        return false;
    }
    return true;
}

bool MapTool::CheckMapFile(const std::string& file, Map& map, std::vector<std::string>& errors)
{
    std::string text;
    if (!ReadFile(file, text, errors))
        return false;
    std::vector<std::string> faults;
    const bool ok = MapValidator::Check(text, map, faults);
    Place(file, faults, errors);
    return ok;
}

// Only reads: the game's rules are not checked here, so draw can show a map that breaks them. The
// ending is compared with its case, and `map` may be partly filled when this returns false.
bool MapTool::ReadAny(const std::string& file, Map& map, std::vector<std::string>& errors)
{
    if (file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0) {
        std::string text;
        std::vector<std::string> faults;
        if (!ReadFile(file, text, errors))
            return false;
        const bool ok = MapDescription::Read(text, map, faults);
        Place(file, faults, errors);
        return ok;
    }
    std::string text;
    std::vector<std::string> faults;
    if (!ReadFile(file, text, errors))
        return false;
    const bool ok = MapValidator::Parse(text, map, faults);
    Place(file, faults, errors);
    return ok;
}

bool MapTool::Run(const std::vector<std::string>& args, std::vector<std::string>& errors)
{
    const std::string usage =
        "usage: maptool build <description.json> <out.dat> [--picture out.png] | check <map.dat>... [--fixed x,y] "
        "[--map NAME] | draw <map.dat|description.json> <out.png> [--fixed x,y] [--map NAME]";
    if (args.empty()) {
        errors.push_back(usage);
        return false;
    }
    std::vector<std::string> files;
    std::string picture;
    std::string mapName;
    bool hasFixed = false;
    Point fixed;
    for (size_t k = 1; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--picture" || a == "--fixed" || a == "--map") {
            if (k + 1 >= args.size()) {
                errors.push_back(a + " needs a value");
                return false;
            }
            // The next argument is taken as it stands, so a negative value such as "-3,4" is not
            // mistaken for an option.
            const std::string& value = args[++k];
            if (a == "--picture") {
                picture = value;
            } else if (a == "--map") {
                // Refused here because Known passes over a name without a row in silence.
                if (MapDescription::Row(value) == nullptr) {
                    errors.push_back("--map \"" + value +
                                     "\": not a scenery map (Grass, Gate, Cave, Desert, Ghost, Pirate, Forest, City)");
                    return false;
                }
                mapName = value;
            } else if (!ParseFixed(value, fixed)) {
                errors.push_back("--fixed \"" + value + "\": give the fixed point as x,y (two numbers)");
                return false;
            } else {
                hasFixed = true;
            }
        } else if (a.rfind("--", 0) == 0) {
            errors.push_back("unknown option " + a);
            errors.push_back(usage);
            return false;
        } else {
            files.push_back(a);
        }
    }
    const std::string& command = args[0];
    if (command == "build" && files.size() == 2) {
        std::string text;
        const bool built = BuildFromDescription(files[0], text, errors);
        if (!picture.empty()) {
            // Drawn also when refused: the picture marks where the faults are.
            Map map;
            std::vector<std::string> ignored;
            // The description's faults were already told by BuildFromDescription, so those of this
            // second reading are dropped. A description that cannot be read gets no picture, and
            // `built` still reports the failure.
            if (ReadAny(files[0], map, ignored) && !MapPicture::Write(map, picture, MapValidator::RuleFaults(map))) {
                errors.push_back(picture + ":0: cannot draw");
                return false;
            }
        }
        if (!built)
            return false;
        // Opened only after a successful build, as opening empties the file: a refused description
        // leaves an earlier map in place.
        std::ofstream out(files[1], std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            errors.push_back(files[1] + ":0: cannot write");
            return false;
        }
        return true;
    }
    if (command == "check" && !files.empty()) {
        bool ok = true;
        for (const std::string& file : files) {
            Map map;
            Known(file, mapName, hasFixed, fixed, map);
            // The check stands left of && so that later files are still checked after one has
            // failed.
            ok = CheckMapFile(file, map, errors) && ok;
        }
        return ok;
    }
    if (command == "draw" && files.size() == 2) {
        Map map;
        Known(files[0], mapName, hasFixed, fixed, map);
        if (!ReadAny(files[0], map, errors))
            return false;
        // What the command line gives wins over what a description says.
        if (hasFixed || !mapName.empty())
            Known(files[0], mapName, hasFixed, fixed, map);
        // The faults are told and marked; the picture is what was asked for.
        const std::vector<Fault> faults = MapValidator::RuleFaults(map);
        std::vector<std::string> told;
        for (const Fault& f : faults)
            told.push_back("line " + std::to_string(f.line) + ": " + f.reason);
        Place(files[0], told, errors);
        // Asked before drawing because Write returns the same false for a missing layer and a
        // failed write.
        if (PhysicsLayer(map) == nullptr) {
            errors.push_back(files[0] + ":0: nothing to draw: the map has no physics layer");
            return false;
        }
        if (!MapPicture::Write(map, files[1], faults)) {
            errors.push_back(files[1] + ":0: cannot draw");
            return false;
        }
        return true;
    }
    errors.push_back(usage);
    return false;
}
