#pragma once

#include "app/ui/ActionItemDelegate.h"

class GameActionManager;
class GameGraphic;
class GameSprite;

// What the door effect tells the main screen.
class DoorEffectDelegate {
public:
    virtual ~DoorEffectDelegate() = default;
    // The opening fade has ended.
    virtual void DoorEffectDidOpen() = 0;
    // Not called by the door effect.
    virtual void DoorEffectDidClose() = 0;
};

// The picture the main screen opens with: the door background tiled over the view with the
// game's logo on it, faded away over 15 frames. Both pictures are read straight from their
// files, not from the image list.
class DoorEffect : public ActionItemDelegate {
public:
    static constexpr float kOpenTime = 15.0f;
    static constexpr float kLogoWidth = 30.0f;

    explicit DoorEffect(DoorEffectDelegate* delegate);
    // Releases both pictures, their sprites and the action manager.
    ~DoorEffect() override;
    DoorEffect(DoorEffect const&) = delete;
    DoorEffect& operator=(DoorEffect const&) = delete;

    // Starts the fade from fully shown to gone.
    void Open();
    // The door and the logo over the whole view, while the fade runs.
    void Draw(GameGraphic* graphic);
    void DidFinishAction(int id) override;

    GameSprite* logo = nullptr;            // owned
    GameSprite* doorBackground = nullptr;  // owned; its opacity is the door's
    GameActionManager* actionManager = nullptr;  // owned
    DoorEffectDelegate* doorDelegate = nullptr;  // not owned
    bool isOpening = false;
    int openAction = 0;
};
