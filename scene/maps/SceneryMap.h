#pragma once

#include <box2d/b2_math.h>

#include <string>
#include <vector>

class EntityLayer;
class GameGraphic;
class MaskLayer;
class PhysicWorld;

// The layers of a scenery map, back to front. One is the physics layer, built in the
// battle's world; every other layer is decoration with a world of its own, drawn with
// parallax: its camera centre is the game camera's scaled by layer size / physics size.
class SceneryMap {
public:
    std::vector<EntityLayer*> layers;    // owned, in file order
    EntityLayer* physicsLayer = nullptr; // the last physics layer; not owned

    SceneryMap() = default;
    // Deletes the layers from the last to the first.
    ~SceneryMap();
    SceneryMap(const SceneryMap&) = delete;
    SceneryMap& operator=(const SceneryMap&) = delete;

    // Builds the map of the asset file `fileName` into `world`. False, and no layer, when the
    // file is missing or not a map (see Build).
    bool Load(const char* fileName, PhysicWorld* world);
    // Builds the loader's layers (deleted here, built or not). A map needs a physics layer
    // with a width and height above 0: without one nothing is built, a message is appended
    // and false returned. What the layers build is bounded (MapBudget): shapes and masks past
    // the limits are left out, each with a message.
    bool Build(std::vector<MaskLayer*> maskLayers, PhysicWorld* world, std::vector<std::string>* messages);

    // Every layer up to and including the first physics layer.
    void DrawBackground(GameGraphic* graphic);
    // Every decoration layer after the first physics layer.
    void DrawForceground(GameGraphic* graphic);
    // Layer size / physics layer size per axis; 1 for a component of size 0.
    b2Vec2 ParallaxRatio(const EntityLayer* layer) const;

private:
    void DrawLayer(GameGraphic* graphic, EntityLayer* layer, b2Vec2 startCentre);
};
