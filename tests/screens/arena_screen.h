#pragma once

#include "modes/ArenaGame.h"
#include "scene/ArenaMap.h"
#include "scene/BattleScene.h"
#include "screens/ScreenMain.h"

namespace screentest {

// The main screen fighting on the practice arena whatever map is saved, with the arena fight
// in the practice slot, in the practice fight from the start with the title menu out of the
// way: the arena's ledges, shelves and walls are what the arena fight's tests measure against.
class ArenaOnlyScreen : public ScreenMain {
protected:
    class ArenaScene : public BattleScene {
    public:
        using BattleScene::BattleScene;
        SceneMap* CreateMap(SceneMapEnum map) override { return new ArenaMap(physicWorld, map); }
    };
    BattleScene* CreateBattleScene() override { return new ArenaScene(this, GetPhysics(), GetWorld()); }
    ProcessMode FirstProcessMode() const override { return PROCESS_PRACTICE; }
    GameProcess* BuildProcess(ProcessMode mode) override
    {
        if (mode == PROCESS_PRACTICE)
            return new ArenaGame(GetArenaPaths(), GetGroundArea());
        return ScreenMain::BuildProcess(mode);
    }
};

}  // namespace screentest
