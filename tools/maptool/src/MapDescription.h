#pragma once

#include "app/data/SceneryMapTable.h"
#include "tools/maptool/src/MapJson.h"
#include "tools/maptool/src/MapModel.h"

#include <string>
#include <vector>

// The readable description of a fighting map (JSON) and the map file written from it.
//
//   { "map": "Gate"  (a scenery map: fixed point and playable width from the game's table)
//     or "fixedPoint": [x, y], "playableMargin": m  (any other map),
//     "layers": [ { "size": [w, h], "physics": true,
//                   (a decoration layer may give "ratio": [rx, ry] instead of its size: the
//                    parallax, its size over the physics layer's)
//                   "ground": [ {"box": {"size": [w, h], "at": [x, y], "angle": a}},
//                               {"circle": {"diameter": d, "at": [x, y]}},
//                               {"polygon": [[x, y], ...]},
//                               {"drop": [[x, y], ...]}, {"line": [...]}, {"oneway": [...]} ],
//                   "paths": [ {"points": [[x, y], ...],
//                               "links": [ {"from": i, "at": [x, y], "range": r,
//                                           "kind": "jump"|"drop"|"walk", "jump": [x, y]} ]} ],
//                   "masks": [ {"type": "picture"|number|..., "image": name, "size": [w, h],
//                               "at": [x, y] (or "at": [x], "aboveGround": d: y is the layer's
//                               ground line at x plus d), "offset": [x, y], "angle": a, "speed": s,
//                               "animated": bool, "solid": bool, "tag": n,
//                               "shapes": [ground shapes], "points": [[x, y], ...]} ] } ] }
//
// Pen masks (22 to 24) without a size get their points' bounding box, so the points keep
// the coordinates written.
class MapDescription {
public:
    // Reads a description into `map`; each fault is "line N: reason".
    static bool Read(const std::string& text, mapmodel::Map& map, std::vector<std::string>& errors);
    // The map file's text: every item followed by its end line, no empty fields, plain
    // C-locale decimals.
    static std::string Write(const mapmodel::Map& map);
    // The scenery map row of a name ("Gate") or of its map file's name
    // ("RDFightingMapGate.dat", with or without folders), or null.
    static const SceneryMapRow* Row(const std::string& nameOrFile);
    // The mask type a name stands for, or 0.
    static int MaskTypeByName(const std::string& name);
};
