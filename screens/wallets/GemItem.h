#pragma once

#include "app/ui/GameButtonDelegate.h"
#include "modes/GemType.h"

class GameButton;
class GameGraphic;
class GameSprite;
class GemItem;

// The owner of gem cards: told which card was tapped.
class GemItemDelegate {
public:
    virtual ~GemItemDelegate() = default;
    virtual void DidSelectGem(GemItem* card) = 0;
};

// One card of the gem menu: a power-up's icon and label in a frame, with its price on a tag
// below (a number of gems, "free" or "watch video"). The menu places its parts; the card
// draws them and reports a tap through its invisible hit button.
class GemItem : public GameButtonDelegate {
public:
    // A card of `type` with cost 0, reporting to `delegate` (not owned).
    GemItem(GemType type, GemItemDelegate* delegate);
    // Deletes the hit button and the five sprites.
    ~GemItem() override;
    GemItem(GemItem const&) = delete;
    GemItem& operator=(GemItem const&) = delete;

    // Any click of the hit button: the delegate's DidSelectGem.
    void ButtonClickEventHandler(void* button) override;

    // The frame (the video frame for a negative cost), its decoration, the icon and the label,
    // at the current alpha.
    void DrawGem(GameGraphic* graphic);
    // The price tag and its text; for a price, the number and a gem.
    void DrawCost(GameGraphic* graphic);
    // The power-up's name as the card shows it.
    const char* Label() const;

    GemItemDelegate* delegate;  // not owned
    GemType type;
    // Above 0 gems, 0 free, below 0 after a rewarded video.
    int cost = 0;
    // All owned. The hit button is never drawn: its sprite is the card's touch area.
    GameButton* hitButton = nullptr;
    GameSprite* icon = nullptr;
    GameSprite* frame = nullptr;  // frame 0 plain, 1 for a card paid by a video
    GameSprite* decoration = nullptr;
    GameSprite* priceTag = nullptr;
    GameSprite* gemIcon = nullptr;

private:
    // The label, rebuilt by Label for the skip card (it names the saved wave).
    mutable char label[32] = {};
};
