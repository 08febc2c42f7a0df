#pragma once

#include <string>
#include <vector>

// A fighting map as the map tool handles it: what a description says or a map file holds,
// each part with the line it came from (of the description or of the file).
namespace mapmodel {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

struct Shape {
    int line = 0;
    int type = 0;  // 0 box, 1 circle, 2 polygon, 3 droppable chain, 4 ground line, 5 one-way chain
    double width = 0.0;
    double height = 0.0;
    Point centre;
    double angle = 0.0;
    std::vector<Point> vertices;
};

struct Link {
    int line = 0;
    int fromPath = 0;
    Point takeoff;
    double range = 0.0;
    int kind = 0;  // 0 jump, 1 drop, 2 walk off
    Point jump;
};

struct Path {
    int line = 0;
    std::vector<Point> points;
    std::vector<Link> links;
};

struct Mask {
    int line = 0;
    int type = 1;
    std::string image;
    double width = 0.0;
    double height = 0.0;
    Point position;
    Point offset;
    double angle = 0.0;
    int tag = 0;
    double speed = 0.0;
    int animated = 0;
    int solid = 0;
    std::vector<Shape> shapes;
    std::vector<Point> points;
};

struct Layer {
    int line = 0;
    double width = 0.0;
    double height = 0.0;
    bool physics = false;
    std::vector<Shape> grounds;
    std::vector<Path> paths;
    std::vector<Mask> masks;
};

// A fault of the game's rules: the line, the reason and, when one place shows it, that place
// in the layer's coordinates.
struct Fault {
    int line = 0;
    std::string reason;
    bool placed = false;
    Point at;
};

struct Map {
    std::vector<Layer> layers;
    // Known to the game's map class, not to the file: checked when given.
    bool hasFixedPoint = false;
    Point fixedPoint;
    double playableMargin = 0.0;
};

// The physics layer (the last one flagged), or null.
inline const Layer* PhysicsLayer(const Map& map)
{
    const Layer* found = nullptr;
    for (const Layer& layer : map.layers) {
        if (layer.physics)
            found = &layer;
    }
    return found;
}

}  // namespace mapmodel
