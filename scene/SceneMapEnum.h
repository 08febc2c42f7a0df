#pragma once

// The twelve battle maps. 0 to 3 are fights on board a space ship flying upward, 4 to 11
// the scenery maps in campaign order. A value outside 0..11 is built as the flat ship.
enum SceneMapEnum : int {
    SCENE_MAP_FLAT_SHIP = 0,
    SCENE_MAP_GROUND_SHIP = 1,
    SCENE_MAP_ROOM_SHIP = 2,
    SCENE_MAP_INFINITE_SHIP = 3,
    SCENE_MAP_GRASS = 4,
    SCENE_MAP_GATE = 5,
    SCENE_MAP_CAVE = 6,
    SCENE_MAP_DESERT = 7,
    SCENE_MAP_GHOST = 8,
    SCENE_MAP_PIRATE = 9,
    SCENE_MAP_FOREST = 10,
    SCENE_MAP_CITY = 11,
};

// The highest map number; the maps are 0 to this. A new scenery map moves it along with its row
// in app/data/SceneryMapTable.h (the scenery maps' build checks that the two agree).
inline constexpr int kLastSceneMap = SCENE_MAP_CITY;

// Whether `map` names a map this build can show (what the LAN accepts from a room).
inline bool IsSceneMap(int map) { return map >= SCENE_MAP_FLAT_SHIP && map <= kLastSceneMap; }

// Whether `map` names one of the four space-ship maps.
inline bool IsSpaceShipMap(int map) { return map >= SCENE_MAP_FLAT_SHIP && map <= SCENE_MAP_INFINITE_SHIP; }
