#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"

#include <string>
#include <vector>

class GameInput;

class GameActionManager;
class GameButton;
class GameGraphic;
class GameSprite;
class LobbyViewDelegate;
class NetRagdoll;
struct NetPlayerInfo;

// The host's waiting room: a strip at the top of the screen with the room's number, the heads
// of the players gathered (the host's own first, then the joiners in the order they came), a
// play button and, for the co-op rooms, a solo button. Play with two players or more, or solo,
// slides the strip up out of the screen; at the slide's end the view hides for good and tells
// the host to start. While it shows, the listed fighters' strikes land on nobody. Drawn and
// touched in the screen view.
class LobbyView : public ActionItemDelegate, public GameButtonDelegate {
public:
    // Frame units, not seconds; the slide runs while the game is paused too.
    static constexpr float kSlideTime = 30.0f;
    static constexpr float kAvatarSize = 6.0f;
    // The gap between two heads, in world units.
    static constexpr float kAvatarGap = 4.0f;

    // delegate (not owned) is the host; soloOffered shows the solo button until a second
    // player arrives (the co-op hosts ask for it, the versus host does not). Shown at once.
    LobbyView(LobbyViewDelegate* delegate, bool soloOffered);
    // Deletes the rows, never their fighters.
    ~LobbyView() override;
    LobbyView(LobbyView const&) = delete;
    LobbyView& operator=(LobbyView const&) = delete;

    // A new row at the end for the fighter (not owned). The second row takes the solo
    // button away for good and moves play under the room's number.
    void AddPlayer(NetRagdoll* ragdoll);
    // Removes the fighter's last row; a fighter without a row only lays the strip out again.
    // The host calls it before the fighter is deleted.
    void RemovePlayer(NetRagdoll* ragdoll);

    // One frame: lays the strip out, keeps the listed fighters harmless, polls the buttons
    // (not while the slide runs). Nothing once hidden.
    void Update(GameInput* input);
    // The strip, the room's number, the buttons and the heads; nothing once hidden.
    void Draw(GameGraphic* graphic);

    void ButtonClickEventHandler(void* button) override;
    void DidFinishAction(int id) override;
    using ActionItemDelegate::ActionStateChange;

    LobbyViewDelegate* delegate = nullptr;       // not owned
    GameActionManager* actionManager = nullptr;  // owned; runs while the game is paused
    GameSprite* strip = nullptr;                 // owned, as every sprite and button below
    GameSprite* plate = nullptr;                 // carries the room number
    GameButton* playButton = nullptr;
    GameButton* soloButton = nullptr;
    std::vector<NetPlayerInfo*> rows;  // owned, in the order of arrival
    float avatarSize = kAvatarSize;
    int slide = 0;  // action id of the running slide, 0 when none
    bool visible = true;
    bool soloOffered = false;
    // What the plate says while the room has no address yet (it could not open); empty: nothing.
    std::string closedText;

private:
    // The first placement, before any player.
    void LocateView();
    // The plate, the buttons and the heads placed after the strip, wherever the slide has it.
    void RefreshList();
    void DrawRoomInfo(GameGraphic* graphic);
    void StartSlide();
    void SetNoAttack(bool on);
};
