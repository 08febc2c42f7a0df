#pragma once

// The rows of the eight scenery maps that the game and the map tool both read: the game
// builds each map from its row, and the map tool checks the map's description against the
// same fixed point and playable width. Kept free of other headers so that the tool can use it.
struct SceneryMapRow {
    int id;                // the map's SceneMapEnum value
    const char* name;      // what a map description names it by
    const char* file;      // the fighting-map file among the assets
    float fixedX, fixedY;  // on the ground: the player is placed 12 above it
    float playableMargin;  // taken off the map's width for the playable width
};

inline constexpr SceneryMapRow kSceneryMapRows[] = {
    {4, "Grass", "GameData/Data/RDFightingMapGrass.dat", 0.0f, -34.0f, 0.0f},
    {5, "Gate", "GameData/Data/RDFightingMapGate.dat", -15.0f, -41.5f, 0.0f},
    {6, "Cave", "GameData/Data/RDFightingMapCave.dat", 25.0f, -37.0f, 26.0f},
    {7, "Desert", "GameData/Data/RDFightingMapDesert.dat", -25.0f, -35.0f, 0.0f},
    {8, "Ghost", "GameData/Data/RDFightingMapGhost.dat", 10.0f, -33.5f, 0.0f},
    {9, "Pirate", "GameData/Data/RDFightingMapPirate.dat", 0.0f, -35.0f, 0.0f},
    {10, "Forest", "GameData/Data/RDFightingMapForest.dat", -20.0f, -35.0f, 0.0f},
    {11, "City", "GameData/Data/RDFightingMapCity.dat", -8.0f, -32.5f, 0.0f},
};
