#pragma once

#include <box2d/box2d.h>
#include <memory>

class GameSprite;

// The laser's look: a glow at the item and, once fired, the beam with its tail behind it.
class LazerBeam {
public:
    std::unique_ptr<GameSprite> glow;  // "particle"
    std::unique_ptr<GameSprite> beamSprite;  // "lazerbeam"; made by Fire
    std::unique_ptr<GameSprite> tailSprite;  // "lazerbeamtail"; made by Fire

    LazerBeam();
    ~LazerBeam();
    LazerBeam(const LazerBeam&) = delete;
    LazerBeam& operator=(const LazerBeam&) = delete;

    // Lays a beam `length` long and 2 high along `angle` about `centre`, the tail just
    // behind its start.
    void Fire(float length, b2Vec2 const& centre, float angle);
};
