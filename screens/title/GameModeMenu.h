#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "screens/title/GamePlayMode.h"

#include <box2d/b2_math.h>

#include <vector>

class GameActionManager;
class GameGraphic;
class GameModeItem;
class GameModeMenuDelegate;
struct Finger;

// The strip of play-mode pictures across the upper part of the title menu, 10 world units
// apart: the middle one is 10 wide, the others 6, fading out 45 units from the middle. A tap
// on a picture or a swipe chooses the mode that comes to rest in the middle; on release the
// strip glides it there. All positions are in the menu view.
class GameModeMenu : public ActionItemDelegate {
public:
    // Distance between two pictures and the height of the row's centre.
    static constexpr float kItemGap = 10.0f;
    static constexpr float kRowY = 16.0f;
    // Sideways movement after which a touch drags the strip.
    static constexpr float kDragThreshold = 3.0f;
    // Frame units of the glide to the chosen mode.
    static constexpr float kSnapTime = 30.0f;

    // The six offered modes in strip order (practice, story, waves, LAN, shooting, meteor),
    // laid out from offset 0 on the row; the first is current. Not owned: the delegate.
    explicit GameModeMenu(GameModeMenuDelegate* delegate);
    // Whether the LAN entry leads to a LAN lobby: true once the game wires one in. A build
    // without it keeps the entry, which then only says that LAN play is coming.
    static void SetLanPlayOpen(bool open);
    static bool LanPlayOpen();
    // Deletes the manager (no callbacks follow) and every item.
    ~GameModeMenu() override;
    GameModeMenu(GameModeMenu const&) = delete;
    GameModeMenu& operator=(GameModeMenu const&) = delete;

    // One frame of finger 0 (its position in the menu view): a release ends a touch on the row
    // (the candidate asked for and glided to), a press starts one, a hold moves it.
    void ProcessFinger1(Finger* finger);
    // A touch-down at p: on the row it stops a glide and picks the picture under it (with the
    // click sound for a new one); off the pictures it grabs the strip at once.
    void Finger1TouchDown(b2Vec2 const& p);
    // The held finger at p: past the threshold the strip follows it and the picture nearest
    // the middle becomes the candidate.
    void Finger1TouchMove(b2Vec2 const& p);

    // Places, fades and sizes every picture from stripOffset (the row height is left alone).
    void LayoutItems();
    // Makes the last item of `mode` (else the first item) current and puts it in the middle
    // at once.
    void SelectMode(GamePlayMode mode);

    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    GameModeMenuDelegate* delegate;  // not owned
    // Owned; runs while the game is paused.
    GameActionManager* actionManager;
    // x of the first item; item k stands at stripOffset + 10 k.
    float stripOffset = 0.0f;
    // The running glide; 0 when none.
    int snapTweenId = 0;
    b2Vec2 lastFingerPosition{0.0f, 0.0f};
    bool dragging = false;
    // A touch that began on the row goes on.
    bool touching = false;
    std::vector<GameModeItem*> items;  // owned, in strip order
    GameModeItem* currentItem = nullptr;
    // Under the finger at the touch-down, or nearest the middle while dragging.
    GameModeItem* candidateItem = nullptr;

private:
    void Glide();
};
