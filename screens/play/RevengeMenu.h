#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"

#include <box2d/b2_math.h>

class GameActionManager;
class GameButton;
class GameGraphic;
class GameInput;
class GameSprite;
class MenuActionDelegate;

// The choice after the player's fighter was beaten while lives are left: give up, or take
// revenge (a revival for a rewarded video), with one life icon per life under the revenge
// button. The screen shows and hides it by tweening `menuAlpha` with `fadeInId`/`fadeOutId`.
class RevengeMenu : public GameButtonDelegate, public ActionItemDelegate {
public:
    explicit RevengeMenu(MenuActionDelegate* owner);
    ~RevengeMenu() override;
    RevengeMenu(RevengeMenu const&) = delete;
    RevengeMenu& operator=(RevengeMenu const&) = delete;

    void InitMenuButton();
    // Polls both buttons, except while a fade runs.
    // `input` is the frame's touch record (null: none).
    void Update(GameInput* input);
    void Draw(GameGraphic* graphic);

    // Where the icon of life `index` (0 first) of `lifeCount` stands: a row under the revenge
    // button, its tops one unit below the button.
    b2Vec2 LifeIconCentre(int index) const;

    void ButtonClickEventHandler(void* button) override;
    void DidFinishAction(int actionId) override;
    void ActionStateChange(int actionId, float value) override;
    using ActionItemDelegate::ActionStateChange;

    MenuActionDelegate* delegate;
    GameActionManager* actionManager;
    GameButton* giveUpButton = nullptr;
    GameButton* revengeButton = nullptr;
    GameSprite* lifeSprite = nullptr;
    float menuAlpha = 0.0f;
    int fadeInId = 0;
    int fadeOutId = 0;
    int lifeCount = 0;
    bool shown = false;
};
