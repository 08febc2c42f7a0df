#pragma once

#include "scene/ArenaMap.h"
#include "scene/BattleScene.h"
#include "screens/ScreenMain.h"

namespace screentest {

// The main screen fighting on the practice arena whatever map is saved, in the practice fight
// from the start with the title menu out of the way: the arena's ledges, shelves and walls are
// what the practice fight's tests measure against.
class ArenaOnlyScreen : public ScreenMain {
protected:
    class ArenaScene : public BattleScene {
    public:
        using BattleScene::BattleScene;
        SceneMap* CreateMap(SceneMapEnum map) override { return new ArenaMap(physicWorld, map); }
    };
    BattleScene* CreateBattleScene() override { return new ArenaScene(this, GetPhysics(), GetWorld()); }
    ProcessMode FirstProcessMode() const override { return PROCESS_PRACTICE; }
};

}  // namespace screentest
