#pragma once

#include "fighters/RDWorldDelegate.h"
#include "fighters/body/HitType.h"
#include "modes/GemType.h"

#include <box2d/b2_math.h>

#include <vector>

class BattleScene;
class GameGraphic;
class GameInput;
class GameProcessDelegate;
class PhysicWorld;
class Ragdoll;
class RagdollWorld;
class ShipController;
class b2Body;

// A game mode. The main screen owns exactly one: it creates it, fills the six members below
// and calls InitProcess, drives it once per frame and deletes it at the next mode change. This
// base is also the plain mode of any unknown mode value: every operation keeps its default.
// A mode's destructor takes out of the ragdoll world every plug-in it installed and frees its
// own objects; it never deletes the six members.
class GameProcess {
public:
    GameProcessDelegate* processDelegate = nullptr;  // the main screen; not owned
    PhysicWorld* physicWorld = nullptr;              // not owned
    BattleScene* battleScene = nullptr;              // not owned; null until the screen has one
    RagdollWorld* ragdollWorld = nullptr;            // not owned
    Ragdoll* playerRagdoll = nullptr;                // lives as long as the screen; not owned
    ShipController* shipController = nullptr;        // not owned; null without ships

    GameProcess() = default;
    virtual ~GameProcess() = default;
    // Its world reports point back at it.
    GameProcess(GameProcess const&) = delete;
    GameProcess& operator=(GameProcess const&) = delete;

    // What the ragdoll world reports to while this mode runs (the screen hands it to the world):
    // every hit, and every leaving fighter with a positive maximum health, reach the mode's
    // RagdollBeAttacked and GoodbyeRagdoll.
    RDWorldDelegate* WorldDelegate() { return &worldReports; }

    // Multiplies the frame factor by which the interstitial relax timer grows (0 stops it).
    virtual int GetTimeTick();
    // The camera zoom the screen eases to: the saved zoom.
    virtual float GetViewZoom();
    // The scene's vertical view offset the screen eases to.
    virtual float GetViewOffset();
    // The game speed of the settings and the one slow motion returns to (negative: the saved
    // speed): the saved speed.
    virtual float GetGameSpeed();
    // Lock the settings' zoom and speed sliders.
    virtual bool IsFixZoom();
    virtual bool IsFixSpeed();
    // Whether opening the pause, gem and weapon menus or the character screen pauses the game.
    virtual bool IsPausable();
    // Lives left for the revenge offer.
    virtual int GetLifeCount();
    // The gem menu's entries in order; none hides the gem button.
    virtual std::vector<GemInfo> GetGems();
    // Whether the action bar shows its weapon button.
    virtual bool IsAllowWeapon();
    // The fighter the camera follows; null follows the player.
    virtual Ragdoll* GetFocusRagdoll();
    virtual void WinTheGame();
    // The player gave up.
    virtual void GameOver();
    // The loadout or the looks may have changed.
    virtual void Refresh();
    // The revenge video paid out.
    virtual void DoRevenge();
    virtual void UseGem(GemType type);
    // Once, right after the members are set.
    virtual void InitProcess();
    // The settings' sliders changed (already applied and saved by the screen).
    virtual void SetGameSpeed(float speed);
    virtual void SetGameZoom(float zoom);
    // Every hit the ragdoll world reports, after its plug-ins.
    virtual void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                                   void* source);
    // A fighter with a positive maximum health left the ragdoll world and is deleted next.
    virtual void GoodbyeRagdoll(Ragdoll* fighter);
    // Each frame before Update: the frame's touches as the main screen's menus left them (not
    // owned; null: none). The mode reads them from here and hands them to its world, whose
    // fighters' controls (the player's among them) steer by them.
    void TakeTouches(GameInput* record);
    // Each frame, also while paused.
    virtual void Update();
    // In world space: after the map's background pass, before its foreground.
    virtual void PreDrawLayer(GameGraphic* graphic);
    // In world space: after the fighters.
    virtual void SufDrawLayer(GameGraphic* graphic);
    // After the whole battle.
    virtual void Draw(GameGraphic* graphic);

protected:
    // The frame's touches the screen handed over; null before the first frame.
    GameInput* Touches() const { return touches; }

private:
    GameInput* touches = nullptr;
    class WorldReports : public RDWorldDelegate {
    public:
        explicit WorldReports(GameProcess* owner) : mode(owner) {}
        void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                               void* source) override;
        // The old mode's fighters leave with no health at all: the new mode never hears of them.
        void GoodbyeRagdoll(Ragdoll* fighter) override;

    private:
        GameProcess* mode;
    };
    WorldReports worldReports{this};
};
