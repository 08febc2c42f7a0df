#pragma once

// The main screen started straight into the waves or the story mode on a chosen map, as
// `--mode` and `--map` start the game, with a save of the test's own. Frames can run without
// drawing (the fights' logic does not draw), and a test can fell any fighter as a deadly hit
// of the battle would.

#include "tests/screens/screen_scene.h"

#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/factories/BotDef.h"
#include "modes/CampaignGame.h"
#include "scene/BattleScene.h"
#include "scene/SceneMessage.h"
#include "screens/LaunchChoice.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace screentest {

// A roster as what can be compared of its recipes (kind, health, strength), in sorted order.
inline std::vector<std::tuple<int, float, float>> Recipes(std::vector<BotDef> const& list)
{
    std::vector<std::tuple<int, float, float>> out;
    for (BotDef const& bot : list)
        out.emplace_back(static_cast<int>(bot.botType), bot.life, bot.strength);
    std::sort(out.begin(), out.end());
    return out;
}

class CampaignScene : public ScreenScene {
protected:
    ~CampaignScene() override { LAUNCH_CHOICE = LaunchChoice(); }

    // The screen on `map` in `mode` (story at `stage`), the save first changed by `edit`.
    template <class Edit>
    void StartIn(ProcessMode mode, int map, unsigned seed, Edit const& edit, int stage = 1)
    {
        WriteSave([&](Setting& s) { edit(s); });
        std::srand(seed);
        LAUNCH_CHOICE.mode = mode;
        LAUNCH_CHOICE.map = map;
        LAUNCH_CHOICE.stage = stage;
        Start();
    }
    void StartIn(ProcessMode mode, int map, unsigned seed = 1)
    {
        StartIn(mode, map, seed, [](Setting&) {});
    }

    template <class Mode>
    Mode* ModeAs() const
    {
        return dynamic_cast<Mode*>(screen->GetProcess());
    }
    CampaignGame* Campaign() const { return ModeAs<CampaignGame>(); }
    Ragdoll* Player() const { return screen->GetPlayer(); }

    // One tick of the game loop without drawing.
    void Tick()
    {
        screen->Update();
        GameActionManager::Process();
        context->input->ResetInput();
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            Tick();
    }
    // Ticks until `done` holds, at most `limit` of them; how many it took (limit + 1: never).
    template <class Done>
    int TickUntil(Done const& done, int limit)
    {
        for (int i = 0; i <= limit; ++i) {
            if (done())
                return i;
            Tick();
        }
        return limit + 1;
    }

    std::vector<Ragdoll*> Enemies() const
    {
        std::vector<Ragdoll*> out;
        for (Ragdoll* fighter : screen->GetWorld()->Ragdolls()) {
            if (fighter->type == 2 && fighter->active)
                out.push_back(fighter);
        }
        return out;
    }
    std::vector<Ragdoll*> LivingEnemies() const
    {
        std::vector<Ragdoll*> out;
        for (Ragdoll* fighter : Enemies()) {
            if (fighter->bone->Health() > 0.0f)
                out.push_back(fighter);
        }
        return out;
    }

    // A deadly hit: the battle reports it with the victim at no health; a fallen enemy is
    // removed after `dying` frame units.
    void Fell(Ragdoll* victim, float dying = 3.0f)
    {
        victim->bone->SetHealth(0.0f);
        screen->GetProcess()->RagdollBeAttacked(victim, nullptr, 1000.0f, victim->GetPosition(), HIT_NORMAL, nullptr);
        if (victim != Player())
            victim->dyingTime = std::min(victim->dyingTime, dying);
    }

    // The texts of the scene's messages, oldest first.
    std::vector<std::string> SceneTexts() const
    {
        std::vector<std::string> out;
        for (std::unique_ptr<SceneMessage> const& entry : screen->GetScene()->sceneMessages->items) {
            if (auto* text = dynamic_cast<SceneMessageText*>(entry.get()))
                out.push_back(text->text);
        }
        return out;
    }
};

}  // namespace screentest
