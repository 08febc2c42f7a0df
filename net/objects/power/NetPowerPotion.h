#pragma once

#include "app/ui/GameButtonDelegate.h"

class GameInput;

class GameButton;
class GameGraphic;
class GameSprite;
class NetPowerPotionDelegate;
class NetRagdoll;

// The local player's power HUD in every LAN mode: a mana gauge shaped as a potion and the
// power-up, defend and teleport buttons in the lower right corner of the screen. It keeps no
// power state: mana and the armed teleport are read from the fighter every frame (on a
// joiner, from its record), and presses go to the delegate, which decides nothing here: the
// host checks every rule.
class NetPowerPotion : public GameButtonDelegate {
public:
    // fighter and delegate are not owned; the delegate may be null (reports are swallowed).
    NetPowerPotion(NetRagdoll* fighter, NetPowerPotionDelegate* delegate);
    ~NetPowerPotion() override;
    NetPowerPotion(NetPowerPotion const&) = delete;
    NetPowerPotion& operator=(NetPowerPotion const&) = delete;

    // Once a frame: enables each button the mana pays for and, while the fighter lives,
    // polls them in screen space.
    void PowerPotionUpdate(GameInput* input);
    // Right after PowerPotionUpdate: while the living fighter's teleport is armed, a finger
    // that went down this frame (and no button took) is taken as the teleport target, in
    // the game camera's space. Answers whether one was.
    bool TeleportTargetUpdate(GameInput* input);
    // A press (event 1) of one of the three buttons goes to the delegate.
    void ButtonEventHandler(void* button, int event) override;

    // The gauge with its fill and the mana written above it.
    void DrawPotion(GameGraphic* graphic);
    // The buttons; the teleport button tinted green while armed.
    void DrawPowerButton(GameGraphic* graphic);

    NetPowerPotionDelegate* delegate;     // not owned
    GameButton* powerUpButton = nullptr;  // owned, as the other two
    GameButton* defendButton = nullptr;
    GameButton* teleportButton = nullptr;
    GameSprite* potionSprite = nullptr;   // owned
    GameSprite* fillSprite = nullptr;     // owned
    NetRagdoll* fighter;                  // not owned
    // Set by the mode from its power manager right after making the HUD.
    float powerUpCost = 0.0f;
    float defendCost = 0.0f;
    float teleportCost = 0.0f;

private:
    bool IsAlive() const;
};
