/*
 * Reads the command line options that choose the game mode, map and story stage. ParseLaunchOption
 * handles one option at a time and writes accepted values into the choice it is given;
 * CheckLaunchChoice then judges the combination. It has to run after the last option, because
 * --stage may come before the --mode it depends on. The mode table feeds the parser, its error
 * text and the usage text, so a new row shows up in all three.
 */
#include "screens/LaunchChoice.h"

#include "app/data/SceneryMapTable.h"
#include "scene/SceneMapEnum.h"

#include <cstdlib>
#include <cstring>

LaunchChoice LAUNCH_CHOICE;

const LaunchMode kLaunchModes[] = {
    {"demo", PROCESS_DEMO},         {"practice", PROCESS_PRACTICE}, {"tutorial", PROCESS_TUTORIAL},
    {"waves", PROCESS_WAVES},       {"story", PROCESS_STORY},       {"shooting", PROCESS_SHOOTING},
    {"meteor", PROCESS_METEOR},
};
const int kLaunchModeCount = static_cast<int>(sizeof(kLaunchModes) / sizeof(kLaunchModes[0]));

namespace {

// The 5 is also written out in the error text for --stage and in the usage text, so the three must
// change together.
constexpr int kLastStage = 5;

bool ReadNumber(char const* text, long low, long high, int& out)
{
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Text left after the number is refused, so "4x" fails. A number too large for long comes back
    // as the nearest limit of long and fails the range check. On failure `out` keeps its old
    // value.
    if (*end != '\0' || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

std::string ModeNames()
{
    std::string names;
    for (int i = 0; i < kLaunchModeCount; ++i)
        names += (i == 0 ? "" : ", ") + std::string(kLaunchModes[i].name);
    return names;
}

// The scenery maps' numbers, "4-11".
std::string SceneryRange()
{
    // Takes the first and last rows as the limits, so the table must be sorted by id.
    return std::to_string(kSceneryMapRows[0].id) + "-" + std::to_string(kSceneryMapRows[kSceneryMapCount - 1].id);
}

}  // namespace

// Returns 2 when the option and its value were used, 0 when the name is not one of these options,
// and -1 when the value is missing or wrong, with `wanted` saying what would fit.
int ParseLaunchOption(std::string const& name, char const* value, std::string& wanted, LaunchChoice& choice)
{
    if (name == "--mode") {
        for (int i = 0; i < kLaunchModeCount; ++i) {
            if (value != nullptr && std::strcmp(value, kLaunchModes[i].name) == 0) {
                choice.mode = kLaunchModes[i].mode;
                return 2;
            }
        }
        wanted = "one of " + ModeNames();
        return -1;
    }
    if (name == "--map") {
        if (ReadNumber(value, SCENE_MAP_FLAT_SHIP, kLastSceneMap, choice.map))
            return 2;
        wanted = "a whole number from 0 to " + std::to_string(kLastSceneMap) + " (0-3 the space ships, " +
                 SceneryRange() + " the scenery maps)";
        return -1;
    }
    if (name == "--stage") {
        if (ReadNumber(value, 1, kLastStage, choice.stage)) {
            // Kept apart from the number so that an explicit --stage 1 can be told from the
            // default.
            choice.stageGiven = true;
            return 2;
        }
        wanted = "a whole number from 1 to 5";
        return -1;
    }
    return 0;
}

bool CheckLaunchChoice(LaunchChoice const& choice, std::string& problem)
{
    // Only the story has stages: any other mode would start as if the option had not been given.
    if (choice.stageGiven && choice.mode != PROCESS_STORY) {
        problem = "--stage chooses a stage of the story: give it with --mode story";
        return false;
    }
    return true;
}

char const* LaunchOptionsUsage()
{
    // Static so that the returned pointer stays valid after the call; the text is built once, on
    // first use.
    static const std::string usage = "  --mode NAME          start in a game mode: " + ModeNames() +
                                     "\n"
                                     "  --map N              start on map N (0-3 space ships, " + SceneryRange() +
                                     " scenery maps)\n"
                                     "  --stage N            the story stage, 1 to 5 (default 1)\n";
    return usage.c_str();
}
