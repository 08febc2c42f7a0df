#pragma once

#include "fighters/control/AIPath.h"
#include "fighters/physics/Geometry.h"

#include <vector>

class MaskEntity;

// One "layer" block of a fighting-map file as the loader read it.
class MaskLayer {
public:
    float width = 0.0f;
    float height = 0.0f;
    bool isPhysicsLayer = false;
    std::vector<MaskEntity*> masks;  // owned, in file order
    std::vector<Geometry> grounds;   // in file order
    std::vector<AIPath> aiPaths;     // in file order

    MaskLayer() = default;
    // Deletes the masks.
    virtual ~MaskLayer();
    MaskLayer(const MaskLayer&) = delete;
    MaskLayer& operator=(const MaskLayer&) = delete;
};
