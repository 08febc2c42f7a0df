#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameActionManager;
class GameButton;
class GameGraphic;
class GameInput;

// Where a strip lies and how its pictures grow and fade, in world units of the owner's
// menu view (+y up).
struct ItemStripLayout {
    float step = 11.0f;           // between neighbouring pictures
    float y = 11.0f;              // of every picture's centre
    float fadeWidth = 60.0f;      // pictures this far from the middle are gone
    float sizeDivisor = 22.0f;    // picture size = image size x (10 - 5 x opacity) / this
    b2Vec2 showButton{0.0f, 0.0f};  // centre of the closed strip's button
    float showButtonScale = 0.5f;   // of the selected picture drawn on it
};

// An endless carousel of pictures picked by touch, folded away behind a show button that
// shows the current pick. Dragging scrolls it and picks the picture nearest the middle at
// once; a tap slides the tapped picture to the middle; a touch above or below the band
// closes it. The list is rotated as it scrolls, so its order is the carousel order.
// Item is a StripItem kind (SkinItem, ClothesItem). Times are frame units.
template <class Item>
class ItemStrip : public GameButtonDelegate, public ActionItemDelegate {
public:
    // Takes `list` (must not be empty), selects `selection` (the first item when null),
    // centres it and makes the show button. The strip starts closed. The list is taken by
    // reference so that a caller may pick `selection` from it in the same call.
    ItemStrip(ItemStripLayout const& layout, std::vector<std::unique_ptr<Item>>&& list, Item* selection);
    ~ItemStrip() override;
    ItemStrip(const ItemStrip&) = delete;
    ItemStrip& operator=(const ItemStrip&) = delete;

    // Once per frame: nothing while opening or closing; closed, only the show button; open,
    // the strip's own buttons and then finger 0 in the current camera's space. Nothing
    // without `input`, the frame's touch record.
    void Update(GameInput* input);
    // The show button with the current pick, then, while open, the carousel.
    void Draw(GameGraphic* graphic);
    void DrawShowButton(GameGraphic* graphic);
    // Puts the item of type 0 first in the list and slides the selected item to the middle.
    void UpdateTransform();
    // Lays the items out from the scroll offset.
    void UpdatePosition();
    // Closes the open strip as a touch outside its band does (the owner's Done).
    void Close();

    void Finger1TouchDown(b2Vec2 const& p);
    void Finger1TouchMove(b2Vec2 const& p);
    void Finger1TouchUp(b2Vec2 const& p);

    void ButtonClickEventHandler(void* button) override;
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    ItemStripLayout layout;
    std::unique_ptr<GameActionManager> actionManager;  // runs while paused
    std::vector<std::unique_ptr<Item>> items;    // carousel order
    Item* touchedItem = nullptr;
    Item* selectedItem = nullptr;                // never null
    int centringTweenId = 0;
    int openTweenId = 0;
    int closeTweenId = 0;
    float scrollOffset = 0.0f;
    float lastTweenValue = 0.0f;
    b2Vec2 lastTouch{0.0f, 0.0f};
    bool pressed = false;
    bool dragging = false;
    std::unique_ptr<GameButton> showButton;
    bool open = false;
    float openProgress = 0.0f;  // 0 closed .. 1 open

protected:
    // The selected item changed, or a slide to the middle ended.
    virtual void DidSelect(Item* item) = 0;
    // The open strip's own buttons, polled before the finger is read.
    virtual void PollButtons(GameInput* /*input*/) {}
    // A click on a button other than the show button.
    virtual void OtherButtonClicked(void* /*button*/) {}
    // Drawn after the items while open, in the colour the items were drawn in.
    virtual void DrawExtras(GameGraphic* /*graphic*/) {}
    // Polls `button` as every strip button is polled.
    void Poll(GameButton* button, GameInput* input);
    // The last item of type 0, searched from the end (null when none).
    Item* LastDefault() const;

private:
    Item* NearestToMiddle() const;
};
