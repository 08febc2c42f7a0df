#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "scene/SceneMapEnum.h"
#include "screens/title/GamePlayMode.h"
#include "widgets/SlidingPanel.h"

class BlinkEffect;
class FireAura;
class GameActionManager;
class GameGraphic;
class GameSprite;

// One level of the title menu's map strip: the picture of its map with the chosen mode's
// record on it (stars and a lock in the story, the best wave, the kill count or the survival
// time), cross-faded when the mode changes. A level a story win has just opened plays its
// unlock: flames round the lock until its map has loaded, then the lock fades and the picture
// pulses.
class GameMapItem : public ActionItemDelegate {
public:
    // Frame units of the records' cross-fade, of the lock's fade and the wait before it.
    static constexpr float kModeFadeTime = 15.0f;
    static constexpr float kUnlockTime = 60.0f;
    static constexpr float kUnlockDelay = 30.0f;

    // The map's picture, the star, the face and the lock at their natural sizes; the story's
    // records shown at alpha 0 until a mode is set.
    GameMapItem(SceneMapEnum map, int index);
    // Deletes the manager (no callbacks follow), the pictures, the flames and the pulse.
    ~GameMapItem() override;
    GameMapItem(GameMapItem const&) = delete;
    GameMapItem& operator=(GameMapItem const&) = delete;

    // The picture (or its pulse), the lock with its flames, and the records of the current and
    // the fading mode, all at alpha x the picture's opacity x the current alpha. Also moves
    // alpha toward targetAlpha (over 10 frame units).
    void Draw(GameGraphic* graphic);
    void DrawStar(GameGraphic* graphic, GamePlayMode mode);
    void DrawWave(GameGraphic* graphic, GamePlayMode mode);
    void DrawKillCount(GameGraphic* graphic, GamePlayMode mode);
    void DrawTime(GameGraphic* graphic, GamePlayMode mode);

    // Shows `mode`'s records: cross-faded from the ones shown before when animated.
    void SetMode(GamePlayMode mode, bool animated);
    // Whether the level is closed: in the story, for every level but the first while the one
    // before it is not won.
    bool IsLocked() const;

    // The level was just opened: the lock stays with flames round it until UnlockIfNeeded.
    void WillUnlock();
    // Its map has loaded: the lock fades (after kUnlockDelay) with the unlock sounds.
    void UnlockIfNeeded();
    // Back to the plain picture at once: no lock fade, no flames, no pulse. A level still
    // waiting for its map keeps waiting (and keeps its lock).
    void StopUnlock();

    void DidFinishAction(int id) override;
    using ActionItemDelegate::ActionStateChange;

    // The meteor record as the strip shows it: minutes (two digits at least), ':', seconds.
    static void FormatTime(int seconds, char* out, int size);
    // The picture of `map`.
    static char const* PictureName(SceneMapEnum map);

    GameActionManager* actionManager;  // owned; runs while the game is paused
    SceneMapEnum map;
    GameSprite* mapPicture;  // owned
    BlinkEffect* unlockBlink = nullptr;  // owned; the pulse after an unlock
    GameSprite* lockPicture;  // owned
    GameSprite* starPicture;  // owned
    GameSprite* facePicture;  // owned
    // Whose records are drawn, and whose fade out.
    GamePlayMode currentMode = PLAY_MODE_STORY;
    GamePlayMode previousMode = PLAY_MODE_STORY;
    float currentRecordsAlpha = 0.0f;
    float previousRecordsAlpha = 0.0f;
    // The fade of the previous records (with the fade-in just before it); 0 when none.
    int modeFadeId = 0;
    SlidingPanel modeFade;  // the records' cross-fade
    // The lock's fade; 0 when none.
    int unlockTweenId = 0;
    FireAura* fireAura = nullptr;  // owned
    bool willUnlock = false;
    int index;
    // The strip fades items in and out of its window through these.
    float alpha = 1.0f;
    float targetAlpha = 1.0f;

private:
    void DrawRecords(GameGraphic* graphic, GamePlayMode mode, float alphaShare);
    // The alpha of a record that shows only near the middle of the strip.
    float NearMiddleAlpha(GameGraphic const* graphic) const;
};
