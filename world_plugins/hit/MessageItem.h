#pragma once

#include "app/ui/ActionItemDelegate.h"

#include <memory>
#include <string>

class GameActionManager;
class GameGraphic;
class GameSprite;
class Ragdoll;

// One speech bubble: a short grey line over a fighter's head with a stroke under it, shown
// for a while in plain frames (slow motion does not stretch it), then faded over 10.
class MessageItem : public ActionItemDelegate {
public:
    static constexpr size_t kMaxText = 255;  // longer lines are cut
    static constexpr float kFadeTime = 10.0f;

    // A visible bubble of `text` over `speaker` (not owned) for `showFrames` frame units.
    MessageItem(Ragdoll* speaker, char const* text, float showFrames);
    // Deletes its tween manager and sprite.
    ~MessageItem() override;
    MessageItem(const MessageItem&) = delete;
    MessageItem& operator=(const MessageItem&) = delete;

    // Replaces the text and shows it anew at full alpha for `showFrames`.
    void UpdateMessage(char const* text, float showFrames);
    // Over the speaker's head; nothing once faded.
    void Draw(GameGraphic* graphic);
    // The fade's end hides the bubble.
    void DidFinishAction(int actionId) override;

    std::unique_ptr<GameActionManager> actionManager;  // plain frames
    Ragdoll* fighter = nullptr;                  // not owned
    int fadeActionId = 0;                        // 0 while no fade tween runs
    std::string text;                            // at most kMaxText characters
    float alpha = 1.0f;
    std::unique_ptr<GameSprite> underline;  // "game_images/sound_msg/msg_line"
    bool visible = true;

private:
    void Show(char const* line, float showFrames);
};
