#pragma once

// A battle on board the space ships on the null engine: the real battle scene with its ship
// maps, the ragdoll world's fighters and bots, the ship controller, and the game's frame
// order (physics, scene, fighters, ships, then every tween and timer).

#include "tests/fighters/ai_bot_scene.h"

#include "app/ui/GameActionManager.h"
#include "scene/BattleScene.h"
#include "scene/BattleSceneDelegate.h"
#include "scene/SceneMap.h"
#include "scene/space/ShipController.h"
#include "scene/space/SpaceShip.h"

#include <memory>

namespace ship_test {

class ShipScene : public ai_test::BotScene {
protected:
    ShipScene()
    {
        // The ships bring their own ground.
        physics->world->DestroyBody(ground);
        ground = nullptr;
        scene = std::make_unique<BattleScene>(&sceneDelegate, physics, world);
        ships = std::make_unique<ShipController>(scene.get());
    }
    ~ShipScene() override
    {
        ships.reset();
        scene.reset();
    }

    void Frame()
    {
        physics->Update();
        scene->Update();
        world->Update(context);
        ships->Update();
        GameActionManager::Process();
        context->input->ResetInput();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // A fighter standing on the current map's deck at x.
    Ragdoll* AddOnDeck(float x, int group)
    {
        Ragdoll* fighter = AddFighter(x, group);
        fighter->bone->SetPosition(b2Vec2(x, scene->fixedPoint.y + 4.6f));
        return fighter;
    }

    BattleSceneDelegate sceneDelegate;
    std::unique_ptr<BattleScene> scene;
    std::unique_ptr<ShipController> ships;
};

}  // namespace ship_test
