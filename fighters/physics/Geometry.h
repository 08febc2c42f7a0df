#pragma once

#include <box2d/b2_math.h>

#include <vector>

// The kinds of Geometry: solid shapes and edge chains of a map layer or a prop.
enum GeometryType : int {
    GEOMETRY_BOX = 0,
    GEOMETRY_CIRCLE = 1,
    GEOMETRY_POLYGON = 2,
    GEOMETRY_DROP_CHAIN = 3,    // one-way, fighters may drop through
    GEOMETRY_GROUND_LINE = 4,   // two-sided; the last one is the ground of the ground area
    GEOMETRY_ONE_WAY_CHAIN = 5, // one-way, not droppable
};

// One ground or prop shape of a fighting-map file, or of a hull built in code.
struct Geometry {
    int type = GEOMETRY_BOX;
    float width = 0.0f;              // box width; circle diameter
    float height = 0.0f;             // box height
    b2Vec2 position{0.0f, 0.0f};     // box or circle centre
    float angle = 0.0f;              // box rotation, radians
    std::vector<b2Vec2> vertices;    // polygon corners or chain points, in file order
};
