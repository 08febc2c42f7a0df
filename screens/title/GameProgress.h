#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"
#include "app/ui/GameSliderDelegate.h"
#include "widgets/SlidingPanel.h"

#include <box2d/b2_math.h>

class BlinkEffect;
class GameActionManager;
class GameGraphic;
class GameProgressDelegate;
class GameSlider;
class GameSprite;

// The story progress bar under the title menu's map strip: a grey bar with a green fill up to
// the share of levels won in a row, a marker at the start of every cycle of levels, a diamond
// at the fill's end and the player's belt (its rank: one belt per completed cycle, a last one
// when every cycle is done, the warrior's once every star is won) riding on the bar at the
// level shown in the middle of the strip. The belt can be dragged over the open part of the
// bar, which scrolls the strip. When the rank rises, the old belt grows and fades, the new one
// shrinks in and "level_up" plays; a star tally stands beside the bar once every cycle is done.
// Positions are in the menu view.
class GameProgress : public ActionItemDelegate, public GameButtonDelegate, public GameSliderDelegate {
public:
    static constexpr float kBeltWidth = 8.5f;
    static constexpr float kPanelHeight = 3.5f;
    // Frame units of the panel's fades and of each half of the rank-up.
    static constexpr float kFadeTime = 15.0f;
    static constexpr float kRankUpTime = 30.0f;
    // The old belt waits this long before it goes; shorter for the warrior's belt.
    static constexpr float kRankUpDelay = 120.0f;
    static constexpr float kWarriorDelay = 40.0f;

    // Hidden, the records taken in, the belt of the present rank; the slider's upper limit at
    // the first level not won. Not owned: the delegate.
    explicit GameProgress(GameProgressDelegate* delegate);
    // Deletes the manager (no callbacks follow), the pictures, the slider and the belt.
    ~GameProgress() override;
    GameProgress(GameProgress const&) = delete;
    GameProgress& operator=(GameProgress const&) = delete;

    // Fades the panel in (or shows it at once); nothing while shown or fading in. A fade-out
    // still running turns back, so that the panel ends as the last call asked.
    void Show(bool animated);
    // Stops the rank-up and fades the panel out (or hides it at once); nothing while hidden
    // or fading out. A fade-in still running turns back.
    void Hide(bool animated);
    // Takes in the records of another difficulty at once: bar, limit, rank and belt.
    void Refresh();
    // Takes in the records after a game, starting the rank-up when the rank rose.
    void UpdateProgress();
    // Whether the records give a higher rank than the belt shows (or just won the last star).
    bool IsRankUp() const;
    // The old belt grows and fades after its wait; SwitchRank follows.
    void StartRankUpAnimation();
    // The new belt shrinks in from five times its width.
    void SwitchRank();
    // Ends any rank-up at once and shows the present belt, bar and limit.
    void StopProgressAnimation();
    // A new belt picture of the present records, kBeltWidth wide; the caller owns it.
    GameSprite* GetCurrentRankSprite() const;
    // Whether a show, hide or rank-up tween runs (the title menu then leaves the belt alone).
    bool IsAnimating() const;
    bool IsRankingUp() const { return rankUpTweenId != 0 || switchTweenId != 0; }

    // While shown: the bar and, once every cycle is done, the star tally beside it.
    void Draw(GameGraphic* graphic);
    void DrawProgress(GameGraphic* graphic, b2Vec2 centre, float width);
    void DrawStar(GameGraphic* graphic, b2Vec2 const& point);

    // The belt dragged (event 0) or let go (event 1).
    void SliderEventHandler(void* slider, int event, float value) override;
    void DidFinishAction(int id) override;
    using ActionItemDelegate::ActionStateChange;

    // The belt picture's name for a rank and a stars sum.
    static char const* BeltName(int rank, int starsSum);

    GameProgressDelegate* delegate;  // not owned
    GameActionManager* actionManager;  // owned; runs while the game is paused
    GameSprite* barPicture;  // owned; the bar and the fill
    GameSprite* markerPicture;  // owned
    GameSprite* endMarkPicture;  // owned
    // Owned; invisible, it carries the belt. Its value counts levels, 0 to sliderSteps - 1.
    GameSlider* slider;
    // Owned, with the belt picture it pulses.
    BlinkEffect* beltBlink;
    GameSprite* starPicture;  // owned
    float barWidth = 70.0f;
    b2Vec2 barCentre{0.0f, -6.0f};
    int showTweenId = 0;
    int hideTweenId = 0;
    SlidingPanel panel;  // the panel's show and hide
    bool shown = false;
    float panelAlpha = 0.0f;
    float panelTargetHeight = kPanelHeight;
    // The title menu moves its strips and buttons by it.
    float panelHeight = 0.0f;
    float storyRatio = 0.0f;
    // The old belt's fade (started with its growth, kept in rankUpBelt); 0 when none.
    int rankUpTweenId = 0;
    SlidingPanel rankUpBelt;
    // The new belt's fade (started with its shrink, kept in switchBelt); 0 when none.
    int switchTweenId = 0;
    SlidingPanel switchBelt;
    float rankUpZoom = 5.0f;
    int rank = 0;
    int starsSum = 0;
    int sliderSteps = 40;
    // The highest level the belt may be dragged to (a slider value).
    float upperLimit = 0.0f;
    // The belt's drawn width and opacity, which the rank-up tweens; the picture itself may be
    // replaced while they run.
    float beltWidth = kBeltWidth;
    float beltOpacity = 1.0f;

private:
    // The limit at the first level not won (at most the last level); the knob moves to it.
    void SetUpperLimit();
    // Takes in the present story ratio, rank or stars sum.
    void TakeRatio();
    // A new belt picture of the present records, at rest: no pulse, full size and opacity.
    void ReplaceBelt();
    // The panel's height and alpha eased from where they are to `to` of their full values;
    // returns the alpha's id.
    int FadePanel(float to);
    // Two tweens of the belt (width to `width`, opacity to `opacity`) as a move of `belt`;
    // returns the opacity's id.
    int TweenBelt(SlidingPanel& belt, float width, float opacity, int curve, int power, float delay);
    // Stops both halves of a rank-up, clearing their ids.
    void StopRankTweens();
    // The slider value of the last level (at least 1, so that it can divide).
    float LastStep() const;
};
