#pragma once

#include <box2d/b2_collision.h>

#include <string>
#include <vector>

class b2Body;
struct Geometry;

// What one scenery map may build. A map file comes from outside: without bounds a few hundred
// bytes of bodies and chain points laid on one spot make every step of the world take seconds,
// and even a map within loose counts can cost many shipped maps a step: the solver and the
// continuous collision pass (time of impact) work per moving fixture and per pair of touching
// ones, and most of all on small or thin moving shapes, which they must stop from tunnelling.
// The limits lie a little above what the shipped maps build (a handful of props and joints, two
// chains of a few dozen links, a few dozen ground fixtures), so that no map costs much more to
// step than the most expensive of them.
class MapBudget {
public:
    // Chain links count as bodies too.
    static constexpr int kMaxBodiesPerLayer = 64;
    static constexpr int kMaxBodiesPerMap = 96;
    static constexpr int kMaxFixturesPerLayer = 256;
    static constexpr int kMaxFixturesPerMap = 384;
    static constexpr int kMaxChainLinksPerLayer = 48;
    static constexpr int kMaxChainLinksPerMap = 64;
    // Fixtures of moving bodies (chain links included) in the whole map.
    static constexpr int kMaxMovingFixturesPerMap = 80;
    // A moving shape narrower than this (world units; a fighter's limbs are about 1 wide) is
    // refused: thin moving shapes are what the time-of-impact search stalls on.
    static constexpr float kMinMovingExtent = 0.2f;
    // A moving body may lie on the spot of this many moving bodies of its layer, no more.
    static constexpr int kMaxStacked = 3;

    // Messages of refusals are appended to `messages` when given.
    explicit MapBudget(std::vector<std::string>* messages = nullptr) : messages(messages) {}

    // A new layer: its own counts start at 0; the map's go on.
    void BeginLayer();
    // The ground shapes of the layer, in file order, cut where their fixtures would pass the
    // limits; the fixtures kept are counted.
    void TrimGrounds(std::vector<Geometry>& grounds);
    // Whether the bodies one mask made fit; when they do they are counted. `chain`: the bodies
    // are the links of a chain. `what` names the mask in the message of a refusal.
    bool Admit(const std::vector<b2Body*>& made, bool chain, const std::string& what);

    int LayerBodies() const { return layerBodies; }
    int MapBodies() const { return mapBodies; }

private:
    void Refuse(const std::string& what, const std::string& reason);

    std::vector<std::string>* messages;
    int layerBodies = 0;
    int layerFixtures = 0;
    int layerLinks = 0;
    int mapBodies = 0;
    int mapFixtures = 0;
    int mapLinks = 0;
    int mapMovingFixtures = 0;
    // The boxes of the moving bodies admitted in this layer.
    std::vector<b2AABB> moving;
};
