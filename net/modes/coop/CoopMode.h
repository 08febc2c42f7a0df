#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "modes/GameProcess.h"
#include "modes/shared/LostView.h"
#include "net/modes/coop/CoopHud.h"
#include "net/objects/bag/NetWBag.h"
#include "net/objects/power/NetPowerPotionDelegate.h"
#include "world_plugins/pickups/RDWPMagicBolt.h"

#include <initializer_list>
#include <vector>

class GameActionManager;
class GameSoundManager;
class RDWPBoneBrokenEffect;
class RDWPRagdollMessage;
class RDWorldPlugin;
class SimpleInfoDisplayer;
struct LanPowers;

// What a co-op host and a co-op joiner show alike: the waves' figures and the progress HUD,
// the messages and sounds of the start, "Boss Time", the boss's fall and the win, the boss
// music, the speech bubbles, the life bolts, the revive offer and the weapon bag. The host
// decides what happens, the joiner shows what it is told; both show it the same way.
class CoopMode : public GameProcess,
                 public ActionItemDelegate,
                 public LostViewDelegate,
                 public NetPowerPotionDelegate,
                 public NetWBagDelegate,
                 public RDWPMagicBoltDelegate {
public:
    static constexpr int kReviveCost = 5;

    // Frees nothing: each mode frees its parts in its own teardown order.
    ~CoopMode() override = default;

    // --- GameProcess ---
    int GetTimeTick() override { return started ? 1 : 0; }
    std::vector<GemInfo> GetGems() override;
    void Refresh() override;
    void SetGameZoom(float) override {}
    // The life bolts under the fighters.
    void PreDrawLayer(GameGraphic* graphic) override;
    // The revive offer at the action bar's opacity.
    void Draw(GameGraphic* graphic) override;

    // --- ActionItemDelegate: the begin sound, the slow motion and the boss music ---
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    // --- LostViewDelegate ---
    void LostViewDidShow() override;
    void LostViewDidHide() override;

    GameActionManager* actionManager = nullptr;  // owned
    GameSoundManager* soundManager = nullptr;    // the context's
    float gameSpeed = 1.0f;
    SimpleInfoDisplayer* infoDisplayer = nullptr;  // owned
    coop::ProgressHud hud;
    int bossLoopSound = -1;
    int bossVolumeTween = 0;
    int beginTimer = 0;
    int wave = 1;
    int kills = 0;
    int enemyTotal = 0;
    int finalGroup = 0;
    int slowMotionTween = 0;
    bool started = false;
    LostView* lostView = nullptr;  // owned
    LanPowers* powers = nullptr;   // owned
    NetWBag* weaponBag = nullptr;  // owned
    RDWPRagdollMessage* ragdollMessage = nullptr;     // owned, in the world while the mode runs
    RDWPMagicBolt* magicBolt = nullptr;               // owned, in the world while the mode runs
    RDWPBoneBrokenEffect* boneBrokenEffect = nullptr;  // owned, in the world while the mode runs

protected:
    // The speed from the saved settings, the context's sounds, a new action manager, wave 1.
    void OpenShow();
    // Appends the speech bubbles, then middle (the host's pickups, in order), then the life
    // bolts (from where the scene spawns, at this moment) and the severed limbs, to the world.
    void InstallPlugins(std::vector<std::unique_ptr<RDWorldPlugin>> middle = {});
    // Takes the speech bubbles, middle, the life bolts and the severed limbs out of the world
    // in that order (the world deletes them as they leave), and stops the boss music.
    void RemovePlugins(std::initializer_list<RDWorldPlugin*> middle);

    void Message(char const* text, float size, GameColor colour, float y, float delay, float shown);
    void Play(char const* sound);
    void Say(Ragdoll* fighter, char const* text);
    float HorizonX() const;

    // "Be Ready" and the wave; "Are You Ready !!!" and "FIGHT" for one fight.
    void ShowWavesStart();
    void ShowFightStart();
    // "Boss Time" over the field and the boss music fading in.
    void ShowBossTime();
    // The boss is down: its music stops, "boss_death", and the fight slows down and comes
    // back to the game speed.
    void ShowBossDown();
    // "CONGRATULATIONS" kept on the field, with fireworks.
    void ShowWin();
};
