#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"
#include "screens/title/GameMapMenuDelegate.h"
#include "screens/title/GameModeMenuDelegate.h"
#include "screens/title/GameProgressDelegate.h"
#include "widgets/SlidingPanel.h"

#include <box2d/b2_math.h>

class BlinkEffect;
class GameActionManager;
class GameButton;
class GameCustomImage;
class GameGraphic;
class GameInput;
class GameMapMenu;
class GameModeMenu;
class GameProgress;
class GameSprite;
class MenuActionDelegate;
class RDSkin;
class Ragdoll;

// The title menu over the fight behind it while no game runs: the difficulty buttons at the
// top, the strip of play modes, the strip of maps with their records, the story progress bar
// with the player's belt, and a bottom row with the settings, the big play button, the
// player's head (which opens the character screen) and the double-score offer. The menu keeps
// its three parts in step: a chosen mode re-labels the map strip and shows or hides the bar,
// the map strip moves the belt, the belt scrolls the map strip. Everything is laid out in the
// menu view; the main screen draws it with the camera on slideOffset, which moves the whole
// menu off the screen when not (0, 0), and sets the published fields to move and fade it.
class GameMenu : public GameButtonDelegate,
                 public ActionItemDelegate,
                 public GameMapMenuDelegate,
                 public GameModeMenuDelegate,
                 public GameProgressDelegate {
public:
    // Frame units of a slide and of the main screen's fades.
    static constexpr float kSlideTime = 30.0f;
    // The double score is offered from this player level on.
    static constexpr int kX2ScoreLevel = 4;

    // Builds the parts on the saved mode, map and records and shows the menu at once.
    // Not owned: the delegate (the main screen).
    explicit GameMenu(MenuActionDelegate* delegate);
    // Deletes the manager (no callbacks follow) and everything the menu made.
    ~GameMenu() override;
    GameMenu(GameMenu const&) = delete;
    GameMenu& operator=(GameMenu const&) = delete;

    // One frame of input in the menu view: nothing while hidden or while the menu slides or
    // fades; the belt, the buttons and the strips otherwise (not the buttons and strips while
    // the belt ranks up).
    // `input` is the frame's touch record; without one nothing is read.
    void Update(GameInput* input);
    // The whole menu at menuAlpha; the caller has put the camera on slideOffset.
    void DrawContent(GameGraphic* graphic);
    void DrawSpeedMode(GameGraphic* graphic);
    void DrawAvatar(GameGraphic* graphic);
    void DrawX2Score(GameGraphic* graphic);

    // Moves the menu to `target` and shows it, fading it in for the home position (0, 0) and
    // out elsewhere; a menu that ends away from home is hidden with every animation stopped.
    void Slide(b2Vec2 const& target, bool animated);
    // Takes in the story records after a game: the bar (with a rank-up), and a newly opened
    // level selected with its unlock waiting for its map (saved at once).
    void ProcessUpdate();
    // Places the buttons and strips for the progress panel's present height.
    void UpdateActionButtonPosition();
    // Draws the fighter's head into the avatar canvas.
    void UpdateAvatar(Ragdoll* fighter);
    void UpdateAvatarCanvas(RDSkin* skin, float size);

    void ButtonClickEventHandler(void* button) override;
    // The mode strip's choice: saved (in memory), the bar shown for the story and hidden
    // otherwise, the map strip re-labelled. Always taken.
    bool DidSelectMode(GamePlayMode mode, bool animated) override;
    // The map strip's choice: saved (in memory) and passed to the main screen.
    void DidSelectMap(SceneMapEnum map) override;
    // The belt follows the map strip.
    void DidScrollMap(float fraction) override;
    // The map strip follows the belt.
    void DidChangeProcess(float fraction, bool released) override;
    void DidFinishAction(int id) override;
    using ActionItemDelegate::ActionStateChange;

    MenuActionDelegate* delegate;  // not owned
    GameActionManager* actionManager;  // owned; runs while the game is paused
    // The slide's fade (the point tween just before it); 0 when none.
    int slideTweenId = 0;
    SlidingPanel slidePanel;
    b2Vec2 slideOffset{0.0f, 0.0f};
    bool shown = true;
    GameMapMenu* mapMenu = nullptr;  // owned
    GameModeMenu* modeMenu = nullptr;  // owned
    GameProgress* progress = nullptr;  // owned
    GameButton* normalButton = nullptr;  // owned
    GameButton* hardcoreButton = nullptr;  // owned
    GameButton* avatarButton = nullptr;  // owned; transparent, over the head
    GameButton* playButton = nullptr;  // owned
    GameButton* settingButton = nullptr;  // owned
    GameButton* x2ScoreButton = nullptr;  // owned; null once the double score is on
    GameSprite* storeBadge = nullptr;  // owned
    GameSprite* videoBadge = nullptr;  // owned; null once the double score is on
    GameSprite* avatarSprite = nullptr;  // owned, with the canvas it shows
    BlinkEffect* x2ScoreBlink = nullptr;  // owned; the pulsing badge of the double score
    float avatarFlipTimer = 0.0f;  // frame units until the head may turn
    // Multiplies everything the menu draws.
    float menuAlpha = 1.0f;
    // The main screen's fade-out (play) and fade-in (back from a game); 0 when none.
    int fadeOutId = 0;
    int fadeInId = 0;

private:
    void InitMenuButton();
    // Hidden: the bar's rank-up and every unlock stop.
    void HideContent();
    GameCustomImage* AvatarCanvas() const;
};
