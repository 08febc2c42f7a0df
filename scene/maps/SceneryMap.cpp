/*
 * Builds the running layers of a map from the loader's mask layers and draws them in two passes,
 * split at the first physics layer. Build must succeed before anything can be drawn; it puts
 * physics layers in the caller's world and gives each other layer a world of its own. Both passes
 * read the camera centre once and hand it to DrawLayer, which scales it per layer, so a layer
 * never starts from the centre of the one before.
 */
#include "scene/maps/SceneryMap.h"

#include "app/GameContext.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/physics/PhysicWorld.h"
#include "scene/maps/EntityLayer.h"
#include "scene/maps/MapBudget.h"
#include "scene/maps/MaskLayer.h"
#include "scene/maps/SceneLoader.h"

#include <cmath>
#include <cstdio>

SceneryMap::~SceneryMap()
{
    // The caller's world must still exist here, since entities take what they made back out of it
    // when deleted.
    for (size_t i = layers.size(); i-- > 0;)
        delete layers[i];
}

bool SceneryMap::Load(const char* fileName, PhysicWorld* world)
{
    std::vector<std::string> messages;
    const bool built = Build(SceneLoader::LoadGameScence(fileName), world, &messages);
    for (const std::string& message : messages)
        std::fprintf(stderr, "%s: %s\n", fileName, message.c_str());
    return built;
}

bool SceneryMap::Build(std::vector<MaskLayer*> maskLayers, PhysicWorld* world, std::vector<std::string>* messages)
{
    const MaskLayer* physics = nullptr;
    for (const MaskLayer* layer : maskLayers) {
        if (layer->isPhysicsLayer)
            physics = layer;
    }
    // The parallax ratios, the map size and the camera limits all divide by the physics
    // layer's size.
    const bool valid = physics != nullptr && physics->width > 0.0f && physics->height > 0.0f;
    if (!valid && messages != nullptr)
        messages->push_back(physics == nullptr ? "no physics layer" : "the physics layer has no size");
    MapBudget budget(messages);
    for (MaskLayer* maskLayer : maskLayers) {
        // The loop runs for a refused map as well, because the mask layers are deleted in it
        // either way.
        if (valid) {
            if (maskLayer->isPhysicsLayer) {
                layers.push_back(new EntityLayer(maskLayer, world, &budget));
                physicsLayer = layers.back();
            } else {
                auto* own = new PhysicWorld();
                auto* layer = new EntityLayer(maskLayer, own, &budget);
                layer->ownWorld = own;
                layers.push_back(layer);
            }
        }
        delete maskLayer;
    }
    return valid;
}

b2Vec2 SceneryMap::ParallaxRatio(const EntityLayer* layer) const
{
    if (physicsLayer == nullptr)
        return b2Vec2(1.0f, 1.0f);
    const b2Vec2 p = physicsLayer->size;
    const b2Vec2 s = layer->size;
    return b2Vec2(s.x != 0.0f ? s.x / p.x : 1.0f, s.y != 0.0f ? s.y / p.y : 1.0f);
}

void SceneryMap::DrawLayer(GameGraphic* graphic, EntityLayer* layer, b2Vec2 startCentre)
{
    GameCamera* camera = graphic->camera;
    if (camera == nullptr) {
        layer->Draw(graphic);
        return;
    }
    const b2Vec2 ratio = ParallaxRatio(layer);
    camera->BackupCamera();
    // With the game camera at (10, 4), a layer of 30 x 20 against a physics layer of 60 x 20 has
    // ratio (0.5, 1) and is drawn around (5, 4), so it moves half as fast along x.
    camera->centre.Set(startCentre.x * ratio.x, startCentre.y * ratio.y);
    camera->UpdateCamera();
    layer->Draw(graphic);
    camera->RestoreCamera();
}

void SceneryMap::DrawBackground(GameGraphic* graphic)
{
    const b2Vec2 start = graphic->camera != nullptr ? graphic->camera->centre : b2Vec2(0.0f, 0.0f);
    for (EntityLayer* layer : layers) {
        DrawLayer(graphic, layer, start);
        if (layer->isPhysicsLayer)
            break;
    }
}

void SceneryMap::DrawForceground(GameGraphic* graphic)
{
    const b2Vec2 start = graphic->camera != nullptr ? graphic->camera->centre : b2Vec2(0.0f, 0.0f);
    bool afterPhysics = false;
    for (EntityLayer* layer : layers) {
        // Physics layers are passed over, the first one having been drawn by DrawBackground.
        if (layer->isPhysicsLayer) {
            afterPhysics = true;
            continue;
        }
        if (afterPhysics)
            DrawLayer(graphic, layer, start);
    }
}
