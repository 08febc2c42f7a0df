#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "fighters/RDWorldPlugin.h"

#include <memory>
#include <string>
#include <vector>

class GameActionManager;
class MessageItem;

// A line waiting for its delay to pass.
struct PendingMessage {
    Ragdoll* fighter = nullptr;  // not owned
    std::string text;            // already cut to the bubble's limit
    float showTime = 0.0f;       // frame units
    int actionId = 0;            // the timer that releases it
};

// Speech bubbles over fighters' heads, one per fighter: a new line replaces the old one at
// once. Lines given a delay wait on a game-speed timer. The modes install it and say their
// lines through ShowRagdollMessage.
class RDWPRagdollMessage : public RDWorldPlugin, public ActionItemDelegate {
public:
    // No bubbles; an own timer manager.
    RDWPRagdollMessage();
    // Deletes the timer manager, every bubble and every waiting line.
    ~RDWPRagdollMessage() override;
    RDWPRagdollMessage(const RDWPRagdollMessage&) = delete;
    RDWPRagdollMessage& operator=(const RDWPRagdollMessage&) = delete;

    // `fighter` says `text` for `showFrames` frame units: at once when `delayFrames` is 0
    // (replacing its bubble), otherwise after `delayFrames` of game time. A null fighter is
    // ignored; a null text says nothing; a text over 255 characters is cut.
    void ShowRagdollMessage(Ragdoll* fighter, char const* text, float showFrames, float delayFrames);
    // The leaving fighter's bubble goes at once, and its waiting lines with their timers.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    // Deletes the bubbles that have faded out.
    void Update(GameContext* context) override;
    // Every bubble, in the order they were first shown.
    void Draw(GameGraphic* graphic) override;
    // A waiting line's timer ended: the line shows.
    void DidFinishAction(int actionId) override;

    std::vector<std::unique_ptr<MessageItem>> items;       // shown
    std::vector<std::unique_ptr<PendingMessage>> pending;  // waiting
    std::unique_ptr<GameActionManager> actionManager;      // follows the game speed
};
