#pragma once

#include "modes/GameProcess.h"
#include "modes/shared/LostView.h"
#include "modes/shared/SimpleInfoDisplayer.h"
#include "net/modes/versus/VersusRound.h"
#include "net/objects/power/NetPowerPotionDelegate.h"

#include <memory>

class NetRagdoll;
struct LanPowers;

// What a versus host and a versus joiner show alike: the fighters' cards, the power buttons
// of the own player, its loss without a revive, the game-over sequence, and an action bar
// without the weapon button.
class VersusMode : public GameProcess, public LostViewDelegate, public NetPowerPotionDelegate {
public:
    // Each mode frees its parts in its own teardown order (CloseHud among them).
    ~VersusMode() override = default;

    // --- GameProcess ---
    int GetTimeTick() override { return started ? 1 : 0; }
    bool IsAllowWeapon() override { return false; }
    void SetGameZoom(float zoom) override { this->zoom = zoom; }
    // The loss view at the action bar's opacity.
    void Draw(GameGraphic* graphic) override;

    // --- LostViewDelegate: the own fighter fell; versus has no revive ---
    void LostViewDidShow() override;
    void LostViewDidHide() override;
    void DidRevive() override {}

    LanPowers* powers = nullptr;                   // owned: every player fighter's effects, the own HUD
    std::unique_ptr<SimpleInfoDisplayer> infoDisplayer;  // the fighters' cards
    LostView* lostView = nullptr;                  // owned: the own fighter's loss, no lives to revive
    bool started = false;
    float gameSpeed = 1.0f;
    float zoom = 1.0f;
    versus::GameOverSequence ending;

protected:
    // Speed and zoom from the saved settings.
    void OpenShow();
    // The cards with own first, the loss view of own without lives, the powers of own (who
    // reports its buttons to this mode) in the battle scene.
    void OpenHud(NetRagdoll* own);
    // Frees the loss view, the cards and the powers, in that order.
    void CloseHud();
};
