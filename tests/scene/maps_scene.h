#pragma once

// The map tests' battle: the ragdoll tests' null engine, pictures and world, without their
// flat ground, plus helpers that read map text and build scenery maps from it.

#include "tests/fighters/ai_bot_scene.h"

#include "scene/maps/EntityLayer.h"
#include "scene/maps/MaskEntity.h"
#include "scene/maps/MaskLayer.h"
#include "scene/maps/SceneLoader.h"
#include "scene/maps/SceneryMap.h"

#include <memory>
#include <string>
#include <vector>

namespace maps_test {

// The pictures the fixtures name; their sizes come from the generated image list.
constexpr const char* kDot = "framework_images/circle_mask";  // 32 x 32 px: 3.2 x 3.2 units

// A map layer of the given size holding `body`, for fixtures of one record.
inline std::string Layer(const std::string& body, const char* head = "layer,200,100,1")
{
    return std::string(head) + "\n" + body + "layer\n";
}

class MapScene : public ai_test::BotScene {
protected:
    MapScene()
    {
        physics->world->DestroyBody(ground);
        ground = nullptr;
    }

    ~MapScene() override
    {
        delete map;
        for (MaskLayer* layer : loaded)
            delete layer;
    }

    // The layers of `text` (kept until the test ends); messages go to `messages`.
    const std::vector<MaskLayer*>& Read(const std::string& text)
    {
        for (MaskLayer* layer : loaded)
            delete layer;
        messages.clear();
        loaded = SceneLoader::LoadText(text.c_str(), context->imageManager, &messages);
        return loaded;
    }

    // A scenery map built from `text` into the battle's world (replacing an earlier one).
    SceneryMap* Build(const std::string& text)
    {
        delete map;
        messages.clear();
        map = new SceneryMap();
        built = map->Build(SceneLoader::LoadText(text.c_str(), context->imageManager, &messages), physics, &messages);
        return map;
    }

    int BodyCount() const { return physics->world->GetBodyCount(); }

    std::vector<MaskLayer*> loaded;
    std::vector<std::string> messages;
    SceneryMap* map = nullptr;
    bool built = false;
};

}  // namespace maps_test
