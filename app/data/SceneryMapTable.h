#pragma once

// The eight scenery maps, one row each in campaign order: the one list of them that the game
// and the map tool read. The game builds each map from its row, the campaign (the title menu's
// strip of maps, the story and wave records kept per map, the saved map's range) follows the
// rows' order, and the map tool checks a map's description against the same fixed point and
// playable width. Kept free of other headers so that the tool can use it.
struct SceneryMapRow {
    int id;                   // the map's SceneMapEnum value, also its number on the LAN
    const char* name;         // what a map description names it by
    const char* file;         // the fighting-map file among the assets
    float fixedX, fixedY;     // on the ground: the player is placed 12 above it
    float playableMargin;     // taken off the map's width for the playable width
    const char* menuPicture;  // the map's picture in the title menu and the LAN room list
};

inline constexpr SceneryMapRow kSceneryMapRows[] = {
    {4, "Grass", "GameData/Data/RDFightingMapGrass.dat", 0.0f, -34.0f, 0.0f, "game_images/map/map_grass"},
    {5, "Gate", "GameData/Data/RDFightingMapGate.dat", -15.0f, -41.5f, 0.0f, "game_images/map/map_gate"},
    {6, "Cave", "GameData/Data/RDFightingMapCave.dat", 25.0f, -37.0f, 26.0f, "game_images/map/map_cave"},
    {7, "Desert", "GameData/Data/RDFightingMapDesert.dat", -25.0f, -35.0f, 0.0f, "game_images/map/map_desert"},
    {8, "Ghost", "GameData/Data/RDFightingMapGhost.dat", 10.0f, -33.5f, 0.0f, "game_images/map/map_ghost"},
    {9, "Pirate", "GameData/Data/RDFightingMapPirate.dat", 0.0f, -35.0f, 0.0f, "game_images/map/map_pirate"},
    {10, "Forest", "GameData/Data/RDFightingMapForest.dat", -20.0f, -35.0f, 0.0f, "game_images/map/map_forest"},
    {11, "City", "GameData/Data/RDFightingMapCity.dat", -8.0f, -32.5f, 0.0f, "game_images/map/map_city"},
};

inline constexpr int kSceneryMapCount = static_cast<int>(sizeof(kSceneryMapRows) / sizeof(kSceneryMapRows[0]));

// The rows' ids run one by one, so that the campaign's maps are the range from the first row's
// id to the last one's.
inline constexpr bool SceneryMapIdsFollowOn()
{
    for (int i = 1; i < kSceneryMapCount; ++i) {
        if (kSceneryMapRows[i].id != kSceneryMapRows[i - 1].id + 1)
            return false;
    }
    return true;
}
static_assert(SceneryMapIdsFollowOn(), "the scenery maps' ids run one by one in campaign order");

// The place of map `id` in the campaign (its row), or -1 for a map without a row.
inline constexpr int SceneryMapPlace(int id)
{
    for (int i = 0; i < kSceneryMapCount; ++i) {
        if (kSceneryMapRows[i].id == id)
            return i;
    }
    return -1;
}
