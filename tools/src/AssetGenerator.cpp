/*
 * Turns manifest text files into a tree of game data. LoadManifests parses the files into one
 * Manifest, and Generate then runs the stages in a fixed order: copies, maps, bitmap fonts,
 * pictures, atlases, text lists, sounds. Each stage goes through its own manifest list, creates
 * the folders it needs, and on the first fault appends a message to the shared error list and
 * returns false, which ends the run. The stages are independent except for one link: the picture
 * stage collects the pixels from which the atlas stage builds its pages, so it has to run first.
 * Files already written stay in place after a failure.
 */
#include "tools/src/AssetGenerator.h"

#include "app/graphics/PixelBlockSwap.h"
#include "tools/maptool/src/MapTool.h"
#include "tools/src/AtlasPacker.h"
#include "tools/src/BitmapFontWriter.h"
#include "tools/src/ManifestParser.h"
#include "tools/src/PictureRenderer.h"
#include "tools/src/PngWriter.h"
#include "tools/src/SoundSynth.h"
#include "tools/src/WavWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// Gives the "file:line" prefix that leads a message back to the manifest entry.
std::string Where(const SourcePlace& place) {
    return place.file + ":" + std::to_string(place.line);
}

bool MakeParent(const fs::path& file) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // Judged by the error code, because create_directories returns false also when the folder
    // already exists.
    return !error;
}

bool WriteText(const fs::path& file, const std::string& text) {
    if (!MakeParent(file)) {
        return false;
    }
    // Binary mode keeps each "\n" a single byte on all platforms, and truncation drops the text of
    // an earlier run.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

bool CopyFiles(const Manifest& manifest, const fs::path& tools, const fs::path& out,
               std::vector<std::string>& errors) {
    for (const CopyEntry& copy : manifest.copies) {
        fs::path source(copy.source);
        // An absolute source, such as a file installed by a system package, is used as it stands;
        // others are looked up below the tools folder.
        if (source.is_relative()) {
            source = tools / source;
        }
        std::error_code error;
        // The error code overload reports an unreadable path as false instead of throwing, so it
        // ends in the same message as a missing file.
        if (!fs::is_regular_file(source, error)) {
            std::string message = Where(copy.place) + ": missing " + source.string();
            if (!copy.package.empty()) {
                message += " (install the Debian package " + copy.package + ")";
            }
            errors.push_back(message);
            return false;
        }
        const fs::path target = out / copy.destination;
        if (!MakeParent(target) ||
            !fs::copy_file(source, target, fs::copy_options::overwrite_existing, error)) {
            errors.push_back(Where(copy.place) + ": cannot copy " + source.string() + " to " + target.string());
            return false;
        }
    }
    return true;
}

bool MakeMaps(const Manifest& manifest, const fs::path& tools, const fs::path& out, std::vector<std::string>& errors) {
    for (const MapEntry& map : manifest.maps) {
        std::string text;
        std::vector<std::string> faults;
        // The text is built in full before anything is written, so an invalid map leaves the file
        // of an earlier run alone.
        if (!MapTool::BuildFromDescription((tools / map.description).string(), text, faults)) {
            errors.push_back(Where(map.place) + ": map " + map.description + " is not valid");
            // The map's own faults follow the line that names the manifest entry, so one bad map
            // can add several errors.
            errors.insert(errors.end(), faults.begin(), faults.end());
            return false;
        }
        if (!WriteText(out / map.destination, text)) {
            errors.push_back(Where(map.place) + ": cannot write " + (out / map.destination).string());
            return false;
        }
    }
    return true;
}

bool MakeBitmapFonts(const Manifest& manifest, const fs::path& tools, const fs::path& out,
                     std::vector<std::string>& errors) {
    for (const BitmapFontEntry& font : manifest.bitmapFonts) {
        fs::path source(font.source);
        if (source.is_relative()) {
            source = tools / source;
        }
        std::error_code error;
        if (!fs::is_regular_file(source, error)) {
            std::string message = Where(font.place) + ": missing " + source.string();
            if (!font.package.empty()) {
                message += " (install the Debian package " + font.package + ")";
            }
            errors.push_back(message);
            return false;
        }
        const fs::path target = out / font.destination;
        std::string why;
        // The folder is made first; the writer gets the full target path and puts its reason for a
        // failure into `why`.
        if (!MakeParent(target) || !BitmapFontWriter::Write(source.string(), font.size, target.string(), why)) {
            errors.push_back(Where(font.place) + ": " + why);
            return false;
        }
    }
    return true;
}

// The pixels of the pictures that go into atlases, as drawn, by atlas and then manifest order.
using AtlasPixels = std::vector<std::vector<std::pair<const PictureEntry*, std::vector<unsigned char>>>>;

bool MakePictures(const Manifest& manifest, const fs::path& tools, const fs::path& out, AtlasPixels& atlasPixels,
                  std::vector<std::string>& errors) {
    const PictureRenderer renderer((tools / "art").string());
    // One buffer serves all pictures; whatever is needed later has to be copied out of it.
    std::vector<unsigned char> rgba;
    // Gives each atlas a list, even one that gets no picture, so that MakeAtlases can index
    // without a check.
    atlasPixels.assign(manifest.atlases.size(), {});
    for (const PictureEntry& picture : manifest.pictures) {
        std::string error;
        if (!renderer.Paint(picture, rgba, error)) {
            errors.push_back(error);
            return false;
        }
        const int atlas = AtlasPacker::AtlasOf(manifest, picture);
        if (atlas >= 0) {
            // Copies the pixels before the swap below changes them in place; moving this after the
            // swap would put scrambled pictures into the atlas. A negative index means the picture
            // belongs to no atlas.
            atlasPixels[atlas].emplace_back(&picture, rgba);
        }
        if (picture.swapped) {
            PixelBlockSwap::Apply(rgba.data(), rgba.size(), picture.width, picture.height);
        }
        // Pictures that go into an atlas are written as separate files too.
        const fs::path file = out / "Graphic" / (picture.name + ".png");
        if (!MakeParent(file) || !PngWriter::Write(file.string(), rgba, picture.width, picture.height)) {
            errors.push_back(Where(picture.place) + ": cannot write " + file.string());
            return false;
        }
    }
    return true;
}

// Every atlas's pages (stored as drawn: the game reads them without restoring any order) and
// the index "<picture> <page below Graphic/> <x> <y> <width> <height> [<x> <y> <width> <height>]..."
// of all of them, a large picture's parts that show anything (in its own pixels) at the end.
bool MakeAtlases(const Manifest& manifest, const fs::path& out, const AtlasPixels& atlasPixels,
                 std::vector<std::string>& errors) {
    std::string index;
    for (std::size_t a = 0; a < manifest.atlases.size(); ++a) {
        const AtlasEntry& atlas = manifest.atlases[a];
        std::vector<AtlasPacker::Placement> wanted;
        // `wanted` is filled in the order of atlasPixels[a], since the loop below pairs the two by
        // index.
        for (const auto& member : atlasPixels[a]) {
            AtlasPacker::Placement placement;
            placement.picture = member.first->name;
            placement.width = member.first->width;
            placement.height = member.first->height;
            wanted.push_back(placement);
        }
        const AtlasPacker::Layout layout = AtlasPacker::Pack(wanted);
        std::vector<std::vector<unsigned char>> pages;
        for (const AtlasPacker::Page& page : layout.pages) {
            // Zeroed RGBA, so space that no picture covers stays transparent. The cast makes the
            // whole product a size_t rather than an int.
            pages.emplace_back(static_cast<std::size_t>(page.width) * page.height * 4, 0);
        }
        for (std::size_t i = 0; i < layout.placements.size(); ++i) {
            const AtlasPacker::Placement& p = layout.placements[i];
            // Needs Pack to return its placements in the order they were given: placement i is
            // drawn with the pixels of member i.
            const AtlasPacker::Page& page = layout.pages[p.page];
            AtlasPacker::Blit(pages[p.page], page.width, page.height, atlasPixels[a][i].second, p.x, p.y, p.width,
                              p.height);
            // A picture "hat" of 64 x 32 at 10, 20 on page 1 of atlas "ui" starts its line as "hat
            // atlas/ui_1 10 20 64 32". The page is named without ".png".
            index += p.picture + " atlas/" + atlas.name + "_" + std::to_string(p.page) + " " + std::to_string(p.x) +
                     " " + std::to_string(p.y) + " " + std::to_string(p.width) + " " + std::to_string(p.height);
            // The parts of a large picture that show anything: only they are drawn.
            for (const AtlasPacker::Rect& r : AtlasPacker::CoverRects(atlasPixels[a][i].second, p.width, p.height)) {
                index += " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
                         std::to_string(r.height);
            }
            index += "\n";
        }
        for (std::size_t k = 0; k < pages.size(); ++k) {
            // The name must be built as in the index line above, from the atlas name and the page
            // number, or the index would point to pages that do not exist.
            const fs::path file = out / "Graphic" / "atlas" / (atlas.name + "_" + std::to_string(k) + ".png");
            if (!MakeParent(file) ||
                !PngWriter::Write(file.string(), pages[k], layout.pages[k].width, layout.pages[k].height)) {
                errors.push_back(Where(atlas.place) + ": cannot write " + file.string());
                return false;
            }
        }
    }
    // Written once after all atlases, so it never names a page whose writing failed. Without
    // atlases the file is still created, empty.
    if (!WriteText(out / "Graphic/atlas_index.dat", index)) {
        errors.push_back((out / "Graphic/atlas_index.dat").string() + ":0: cannot write");
        return false;
    }
    return true;
}

bool MakeSounds(const Manifest& manifest, const fs::path& out, std::vector<std::string>& errors) {
    for (const SoundEntry& sound : manifest.sounds) {
        // A name with a dot is taken as a complete file name, others get ".wav": "step" becomes
        // "step.wav", while "step.wav" stays. The content is written by WavWriter in both cases.
        const bool named = sound.name.find('.') != std::string::npos;
        const fs::path file = out / "Sound" / (named ? sound.name : sound.name + ".wav");
        if (!MakeParent(file) || !WavWriter::Write(file.string(), SoundSynth::Render(sound), sound.sampleRate)) {
            errors.push_back(Where(sound.place) + ": cannot write " + file.string());
            return false;
        }
    }
    return true;
}

}  // namespace

bool AssetGenerator::LoadManifests(const std::string& manifestDir, Manifest& manifest,
                                   std::vector<std::string>& errors) {
    std::error_code error;
    std::vector<fs::path> files;
    // The error code forms of the constructor and of increment keep a missing or unreadable folder
    // from throwing; the loop ends and the check below reports it.
    for (fs::directory_iterator it(manifestDir, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".txt") {
            files.push_back(it->path());
        }
    }
    if (error) {
        errors.push_back(manifestDir + ":0: cannot read the manifest folder");
        return false;
    }
    // Name order, so that the image list does not depend on the file system's order.
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const fs::path& file : files) {
        // ParseFile stands before `&& ok` so that it runs for each file even after a fault, which
        // collects the errors of all files in one go. Swapping the operands would skip the files
        // after the first bad one.
        ok = ManifestParser::ParseFile(file.string(), manifest, errors) && ok;
    }
    return ok;
}

bool AssetGenerator::Generate(const Manifest& manifest, const std::string& toolsDir, const std::string& gameDataDir,
                              std::vector<std::string>& errors) {
    const fs::path out(gameDataDir);
    const fs::path tools(toolsDir);
    AtlasPixels atlasPixels;
    // The || chain stops at the first stage that fails. MakePictures fills atlasPixels and
    // MakeAtlases reads it, so these two must keep their order.
    if (!CopyFiles(manifest, tools, out, errors) || !MakeMaps(manifest, tools, out, errors) ||
        !MakeBitmapFonts(manifest, tools, out, errors) || !MakePictures(manifest, tools, out, atlasPixels, errors) ||
        !MakeAtlases(manifest, out, atlasPixels, errors)) {
        return false;
    }
    // The three texts are built from the manifest before the first of them is written; another
    // list needs just one more row here.
    const struct {
        const char* file;
        std::string text;
    } lists[] = {
        {"Graphic/image_data.dat", ImageListText(manifest)},
        {"Graphic/preload.dat", PicturePreloadText(manifest)},
        {"Sound/preload.dat", SoundPreloadText(manifest)},
    };
    for (const auto& list : lists) {
        if (!WriteText(out / list.file, list.text)) {
            errors.push_back((out / list.file).string() + ":0: cannot write");
            return false;
        }
    }
    // Sounds come last, so a fault here leaves the pictures and the lists complete on disk.
    return MakeSounds(manifest, out, errors);
}

std::string AssetGenerator::ImageListText(const Manifest& manifest) {
    std::string text;
    for (const PictureEntry& picture : manifest.pictures) {
        // Unlisted pictures are still drawn and written by MakePictures; they are just left out
        // here. A listed "hat" of 64 x 32 gives the line "hat 64 32".
        if (picture.listed) {
            text += picture.name + " " + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n";
        }
    }
    return text;
}

std::string AssetGenerator::PicturePreloadText(const Manifest& manifest) {
    std::string text;
    for (const PictureEntry& picture : manifest.pictures) {
        if (picture.preload) {
            // The name stands as in the manifest, without the folder and the ".png" that
            // MakePictures adds.
            text += picture.name + "\n";
        }
    }
    return text;
}

std::string AssetGenerator::SoundPreloadText(const Manifest& manifest) {
    std::string text;
    for (const SoundEntry& sound : manifest.sounds) {
        if (sound.preload) {
            // Also the manifest's name: a sound "step" is listed as "step", although MakeSounds
            // stores it as "step.wav".
            text += sound.name + "\n";
        }
    }
    return text;
}
