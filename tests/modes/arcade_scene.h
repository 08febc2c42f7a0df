#pragma once

// The two arcade modes on the real main screen, on the grass land: a mode is asked for, built
// at the next frame and handed back typed. Kills are reported the way the ragdoll world does
// after the blow that empties a fighter's health.

#include "tests/screens/screen_scene.h"

#include "app/data/Config.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "modes/GameProcess.h"
#include "scene/BattleScene.h"
#include "scene/SceneMapEnum.h"
#include "scene/SceneMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace arcade_test {

class ArcadeScene : public screentest::ScreenScene {
protected:
    ~ArcadeScene() override
    {
        // The power-up flags live for the program's run; every test starts without them.
        screen.reset();
        if (CONFIG != nullptr)
            *CONFIG = Config();
    }

    // Starts the screen on a save changed by `edit`, then switches to `mode`.
    template <class Mode>
    Mode* StartMode(ProcessMode mode, std::function<void(Setting&)> const& edit = {})
    {
        WriteSave([&](Setting& s) {
            s.selectedMap = SCENE_MAP_GRASS;
            if (edit)
                edit(s);
        });
        Start();
        if (CONFIG != nullptr)
            *CONFIG = Config();
        screen->SwitchGame(mode);
        Frame();
        return dynamic_cast<Mode*>(screen->GetProcess());
    }

    Ragdoll* Player() { return screen->GetPlayer(); }

    // The enemies in the fight; the previous mode's, emptied at the switch, are leaving.
    std::vector<Ragdoll*> Enemies()
    {
        std::vector<Ragdoll*> out;
        for (Ragdoll* fighter : screen->GetWorld()->Ragdolls()) {
            if (fighter->type == 2 && fighter->active && fighter->bone->MaxHealth() > 0.0f)
                out.push_back(fighter);
        }
        return out;
    }

    // The fatal blow on `victim` as the world reports it to the mode.
    static void Kill(GameProcess* mode, Ragdoll* victim)
    {
        victim->bone->SetHealth(0.0f);
        mode->RagdollBeAttacked(victim, nullptr, 10.0f, victim->GetPosition(), HIT_NORMAL, nullptr);
    }

    // The texts of the scene messages showing, oldest first.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> out;
        for (std::unique_ptr<SceneMessage> const& entry : screen->GetScene()->sceneMessages->items) {
            if (auto* text = dynamic_cast<SceneMessageText*>(entry.get()))
                out.push_back(text->text);
        }
        return out;
    }
    // The menu's demo takes over: the mode's plug-ins, objects and fighters go cleanly.
    void LeaveForDemo()
    {
        const size_t plugins = screen->GetWorld()->Plugins().size();
        screen->SwitchGame(PROCESS_DEMO);
        Frames(120);
        EXPECT_LT(screen->GetWorld()->Plugins().size(), plugins);
        EXPECT_EQ(screen->GetWorld()->Ragdolls().size(), 1u);
    }
    long CountMessages(std::string const& text)
    {
        const std::vector<std::string> shown = Messages();
        return std::count(shown.begin(), shown.end(), text);
    }
};

}  // namespace arcade_test
