#pragma once

// The plug-in scene with what the pickup tests add: a control of a chosen kind (the touch or
// the bot AI) without any behaviour, fighters of the player's or the bots' side, removal of
// a fighter in the next tick, and a tick that also advances every tween and timer manager,
// as the frame loop does.

#include "app/ui/GameActionManager.h"
#include "fighters/body/RDControl.h"
#include "fighters/held/RDItem.h"
#include "tests/world_plugins/plugin_scene.h"

namespace plugin_test {

// A control that steers nothing; `kind` 3 counts as the bot AI.
class StillControl : public RDControl {
public:
    explicit StillControl(int kind) { controlType = kind; }
    void Update(GameContext*) override {}
    void Draw(GameGraphic*) override {}
};

class PickupScene : public PluginScene {
protected:
    // A fighter of `type` (1 player, 2 bot) at x with a control of `controlKind` (-1: none).
    Ragdoll* AddSide(float x, int type, int controlKind)
    {
        Ragdoll* fighter = AddFighter(x, type == 1 ? -1 : -2);
        fighter->type = type;
        if (controlKind >= 0)
            fighter->SetControl(std::make_unique<StillControl>(controlKind));
        return fighter;
    }

    // Ends the fighter's life; the world removes it in its next update.
    static void Kill(Ragdoll* fighter)
    {
        fighter->bone->SetHealth(0.0f);
        fighter->dyingTime = 0.0f;
    }

    // One frame: physics, world, then the managers.
    void Frame()
    {
        Tick();
        GameActionManager::Process();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // The frames, of `frames` run, in which an item of `type` was added to the world.
    std::vector<int> DropFrames(int type, int frames)
    {
        std::vector<int> drops;
        size_t lying = 0;
        for (int frame = 1; frame <= frames; ++frame) {
            Frame();
            size_t now = 0;
            for (RDItem* item : world->Items())
                now += item->itemType == type ? 1 : 0;
            if (now > lying)
                drops.push_back(frame);
            lying = now;
        }
        return drops;
    }

    int Played(const std::string& name) const
    {
        const std::vector<std::string> sounds = PlayedSounds();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }

};

}  // namespace plugin_test
