#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"
#include "net/dialog/NetMode.h"
#include "net/transport/ServerInfo.h"
#include "net/dialog/ServerModeDelegate.h"

#include <box2d/b2_math.h>

#include <cstddef>
#include <string>
#include <vector>

class GameInput;

class GameActionManager;
class GameButton;
class GameGraphic;
class GameSprite;
class ServerItem;
class ServerListDelegate;
class ServerModeSelection;
struct Finger;

// The lobby's room screen: a header, a carousel of the rooms heard on the local network (the
// selected one at the centre, largest), a button that opens the room creation dialog, one that
// joins the selected room, and a guide to the network API version. Fed with each batch of
// rooms the discovery listener collected; a room not heard for ServerItem::kLife frame units
// is dropped. A tap on a room selects it and glides it to the centre; a drag scrolls with the
// finger and on release selects the room nearest the centre. Drawn and touched in the screen
// view.
class ServerList : public ActionItemDelegate, public GameButtonDelegate, public ServerModeDelegate {
public:
    // Rooms on screen at most: further new addresses are ignored until some expire, so a
    // flood of forged announcements cannot grow the list (and its pictures) without bound.
    static constexpr size_t kMaxRooms = 32;
    // Frame units, not seconds.
    static constexpr float kGlideTime = 30.0f;
    static constexpr float kHideTime = 30.0f;
    // The carousel: rooms this far apart, at this height.
    static constexpr float kRoomSpacing = 22.0f;
    static constexpr float kBandY = 14.0f;

    // delegate (not owned) is the lobby. Builds the list hidden, with its creation dialog.
    explicit ServerList(ServerListDelegate* delegate);
    // Deletes every room, the dialog, the pictures and the buttons.
    ~ServerList() override;
    ServerList(ServerList const&) = delete;
    ServerList& operator=(ServerList const&) = delete;

    // Merges one batch of rooms heard (a copy taken under the listener's lock): a new address
    // is appended; a known one is kept alive, or replaced in place when it announces another
    // map, mode or version (the host restarted), keeping the selection.
    void Refresh(std::vector<ServerInfo> const& rooms);
    // One frame of expiry and input; nothing while hidden or fading out.
    void Update(GameInput* input);
    // The list, then the creation dialog over it; nothing while hidden.
    void Draw(GameGraphic* graphic);

    // Shown at once at full opacity (the lobby opening).
    void Show();
    // Fades out over kHideTime and hides at the end (the lobby closing); input stops at once.
    void Hide();

    void DidSelectServerMode(NetMode mode, std::vector<int> settings) override;
    void DidCacelServerMode() override;
    void ButtonClickEventHandler(void* button) override;
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    // The room at index i of the carousel: its picture's centre, opacity and width for the
    // carousel's offset `scroll`.
    static float RoomX(float scroll, size_t i);
    static float RoomOpacity(float x);
    static float RoomWidth(float x);

    ServerListDelegate* delegate = nullptr;      // not owned
    GameActionManager* actionManager = nullptr;  // owned; runs while the game is paused
    bool visible = false;
    float opacity = 0.0f;
    GameButton* infoAreaButton = nullptr;  // owned, as every button and sprite below
    GameSprite* emptyIcon = nullptr;
    GameSprite* infoIcon = nullptr;
    float scroll = 0.0f;
    int scrollGlide = 0;  // action id, 0 when none
    b2Vec2 lastTouch{0.0f, 0.0f};
    bool moved = false;     // the current touch has turned into a drag
    bool dragging = false;  // the current touch began on the carousel's band
    GameButton* createButton = nullptr;
    GameButton* joinButton = nullptr;
    int hideFade = 0;                 // action id, 0 when none
    std::vector<ServerItem*> rooms;   // owned
    ServerItem* selected = nullptr;   // one of rooms; never null while rooms is not empty
    ServerItem* candidate = nullptr;  // one of rooms or null: what the touch would select
    ServerModeSelection* creationDialog = nullptr;  // owned

private:
    void UpdateServerList();
    void DoRefresh();
    void SetSelectedMap(std::string const& address, bool animated);
    void GlideSelectedToCentre();
    void StopGlide();
    void LayOut();
    void ProcessFinger1(Finger* finger);
    void Finger1TouchDown(b2Vec2 const& position);
    void Finger1TouchMove(b2Vec2 const& position);
    void Finger1TouchUp();
    void DrawHeader(GameGraphic* graphic, float alpha);
    void DrawServerList(GameGraphic* graphic, float alpha);
    void DrawActionButton(GameGraphic* graphic, float alpha);
    void DrawGuideMessage(GameGraphic* graphic, float alpha);
};
