#include "maptool/src/MapTool.h"

#include "maptool/src/MapDescription.h"
#include "maptool/src/MapPicture.h"
#include "maptool/src/MapValidator.h"

#include <fstream>
#include <sstream>

using namespace mapmodel;

namespace {

bool ReadFile(const std::string& file, std::string& text)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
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

bool ParseFixed(const std::string& text, Map& map)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    map.fixedPoint = {std::stod(text.substr(0, comma)), std::stod(text.substr(comma + 1))};
    map.hasFixedPoint = true;
    return true;
}

}  // namespace

bool MapTool::BuildFromDescription(const std::string& descriptionFile, std::string& mapText,
                                   std::vector<std::string>& errors)
{
    std::string text;
    if (!ReadFile(descriptionFile, text)) {
        errors.push_back(descriptionFile + ":0: cannot read");
        return false;
    }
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
    mapText = MapDescription::Write(map);
    Map reread;
    if (!MapValidator::Parse(mapText, reread, faults)) {
        Place(descriptionFile + " (written map)", faults, errors);
        return false;
    }
    return true;
}

bool MapTool::CheckMapFile(const std::string& file, Map& map, std::vector<std::string>& errors)
{
    std::string text;
    if (!ReadFile(file, text)) {
        errors.push_back(file + ":0: cannot read");
        return false;
    }
    std::vector<std::string> faults;
    const bool ok = MapValidator::Check(text, map, faults);
    Place(file, faults, errors);
    return ok;
}

bool MapTool::ReadAny(const std::string& file, Map& map, std::vector<std::string>& errors)
{
    if (file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0) {
        std::string text;
        std::vector<std::string> faults;
        if (!ReadFile(file, text)) {
            errors.push_back(file + ":0: cannot read");
            return false;
        }
        const bool ok = MapDescription::Read(text, map, faults);
        Place(file, faults, errors);
        return ok;
    }
    std::string text;
    std::vector<std::string> faults;
    if (!ReadFile(file, text)) {
        errors.push_back(file + ":0: cannot read");
        return false;
    }
    const bool ok = MapValidator::Parse(text, map, faults);
    Place(file, faults, errors);
    return ok;
}

bool MapTool::Run(const std::vector<std::string>& args, std::vector<std::string>& errors)
{
    const std::string usage =
        "usage: maptool build <description.json> <out.dat> [--picture out.png] | check <map.dat>... [--fixed x,y] | "
        "draw <map.dat|description.json> <out.png> [--fixed x,y]";
    if (args.empty()) {
        errors.push_back(usage);
        return false;
    }
    std::vector<std::string> files;
    std::string picture;
    std::string fixed;
    for (size_t k = 1; k < args.size(); ++k) {
        if (args[k] == "--picture" && k + 1 < args.size())
            picture = args[++k];
        else if (args[k] == "--fixed" && k + 1 < args.size())
            fixed = args[++k];
        else
            files.push_back(args[k]);
    }
    const std::string& command = args[0];
    if (command == "build" && files.size() == 2) {
        std::string text;
        if (!BuildFromDescription(files[0], text, errors))
            return false;
        std::ofstream out(files[1], std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            errors.push_back(files[1] + ":0: cannot write");
            return false;
        }
        if (!picture.empty()) {
            Map map;
            ReadAny(files[0], map, errors);
            if (!MapPicture::Write(map, picture)) {
                errors.push_back(picture + ":0: cannot draw");
                return false;
            }
        }
        return true;
    }
    if (command == "check" && !files.empty()) {
        bool ok = true;
        for (const std::string& file : files) {
            Map map;
            if (!fixed.empty() && !ParseFixed(fixed, map)) {
                errors.push_back("--fixed takes x,y");
                return false;
            }
            ok = CheckMapFile(file, map, errors) && ok;
        }
        return ok;
    }
    if (command == "draw" && files.size() == 2) {
        Map map;
        if (!ReadAny(files[0], map, errors))
            return false;
        if (!fixed.empty())
            ParseFixed(fixed, map);
        if (!MapPicture::Write(map, files[1])) {
            errors.push_back(files[1] + ":0: cannot draw (no physics layer?)");
            return false;
        }
        return true;
    }
    errors.push_back(usage);
    return false;
}
