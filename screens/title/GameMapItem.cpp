/*
 * Draws one level of the map strip and runs its two timed effects, the cross-fade of the records
 * and the unlock. The size, position and opacity of mapPicture are set from outside, and the lock,
 * stars and texts are laid out from them on each Draw. Both effects are tweens in actionManager
 * that write into alphas here, and DidFinishAction tells them apart by the stored ids, where 0
 * means none. An unlock goes through WillUnlock, UnlockIfNeeded and the end of the tween, which
 * puts the pulse in place of the lock; StopUnlock cuts it short.
 */
#include "screens/title/GameMapItem.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Config.h"
#include "app/data/SceneryMapTable.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/BlinkEffect.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/skills/FireAura.h"
#include "screens/MenuSupport.h"
#include "screens/title/StoryRecords.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr char kFont[] = "comic_sans.ttf";
// alpha reaches its target in 10 frame units.
constexpr float kWindowFadeStep = 0.1f;
// Below this difference alpha is set equal to its target instead of being stepped.
constexpr float kSettled = 0.00001f;
// The unlocked picture's pulse grows to this scale.
constexpr float kUnlockPulse = 1.5f;
// The flames burn along a cross of two 16-unit strokes at plus and minus 30 degrees.
const b2Vec2 kStrokeA(6.9281983f, 4.0000086f);
const b2Vec2 kStrokeB(-6.9281983f, 4.0000086f);

// Null without a context, so the readers below test it before use.
Setting const* Save() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

// The context's save data as a record source; zeros without one.
int SavedKills() { return Save() != nullptr ? Save()->gunModeScore : 0; }
int SavedSurvival() { return Save() != nullptr ? Save()->meteorModeScore : 0; }

}  // namespace

GameMapItem::GameMapItem(SceneMapEnum itemMap, int itemIndex)
    : actionManager(new GameActionManager()),
      map(itemMap),
      mapPicture(WidgetSupport::MakeSprite(PictureName(itemMap))),
      lockPicture(WidgetSupport::MakeSprite("game_images/map/map_lock")),
      starPicture(WidgetSupport::MakeSprite("game_images/map/star")),
      facePicture(WidgetSupport::MakeSprite("game_images/info/defeat_face")),
      index(itemIndex)
{
    actionManager->runWhilePaused = true;
}

GameMapItem::~GameMapItem()
{
    // The manager goes first, since its tweens write into the alphas here and into lockPicture's
    // opacity.
    delete actionManager;
    delete mapPicture;
    delete lockPicture;
    delete starPicture;
    delete facePicture;
    // The flames and the pulse are null outside an unlock, which delete ignores.
    delete fireAura;
    delete unlockBlink;
}

char const* GameMapItem::PictureName(SceneMapEnum map)
{
    switch (map) {
    case SCENE_MAP_FLAT_SHIP: return "game_images/map/map_ship";
    case SCENE_MAP_GROUND_SHIP: return "game_images/map/map_ground";
    case SCENE_MAP_ROOM_SHIP: return "game_images/map/map_room";
    case SCENE_MAP_INFINITE_SHIP: return "game_images/map/map_infinite";
    default: break;
    }
    // A negative place means that the map has no row in the table; it then gets the blank picture.
    const int place = SceneryMapPlace(map);
    return place >= 0 ? kSceneryMapRows[place].menuPicture : "framework_images/blank";
}

bool GameMapItem::IsLocked() const
{
    // The answer depends on currentMode: the same item is open in the other modes, so SetMode has
    // to come before a question about the new mode.
    return currentMode == PLAY_MODE_STORY && !StoryRecords::IsOpen(StoryRecords::Scores(), index);
}

void GameMapItem::SetMode(GamePlayMode mode, bool animated)
{
    // Kept before currentMode is overwritten, as the animated path needs it for previousMode.
    const GamePlayMode shown = currentMode;
    currentMode = mode;
    // A cross-fade still running is replaced, not left writing the same alphas.
    modeFade.Stop(actionManager, modeFadeId);
    if (!animated) {
        previousMode = mode;
        currentRecordsAlpha = 1.0f;
        previousRecordsAlpha = 0.0f;
        return;
    }
    // What was shown fades out, also when an earlier fade had not ended.
    previousMode = shown;
    // Both tweens run between the fixed ends 0 and 1, so a change during a fade starts again from
    // the full swing. When the mode stays the same, Draw skips the outgoing records and they
    // simply fade in anew.
    const int fadeIn =
        actionManager->AddAction(currentRecordsAlpha, MenuSupport::Tween(0, 1, kModeFadeTime, 0.0f, 1.0f), this);
    modeFadeId = modeFade.Moved(
        fadeIn, actionManager->AddAction(previousRecordsAlpha, MenuSupport::Tween(0, 1, kModeFadeTime, 1.0f, 0.0f), this));
}

void GameMapItem::Draw(GameGraphic* graphic)
{
    graphic->PushColor();
    if (std::fabs(alpha - targetAlpha) < kSettled) {
        alpha = targetAlpha;
    } else {
        const float step = kWindowFadeStep * MenuSupport::FrameFactor();
        // The clamp stops the step at the target: with a frame factor of 1, 0.95 on its way to 1
        // would become 1.05 and is held at 1.
        alpha = alpha < targetAlpha ? std::fmin(alpha + step, targetAlpha) : std::fmax(alpha - step, targetAlpha);
    }
    // The three factors multiply: alpha 1, opacity 0.5 and a current alpha of 0.8 give 0.4. The
    // records below start from this value too.
    const float a = alpha * mapPicture->opacity * graphic->color.a;
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
    if (unlockBlink != nullptr) {
        // The pulse has a sprite of its own, so it takes over size and position on each draw;
        // otherwise it would stay behind when the strip scrolls.
        unlockBlink->baseSize = mapPicture->size;
        unlockBlink->sprite->size = mapPicture->size;
        unlockBlink->sprite->position = mapPicture->position;
        unlockBlink->Draw(graphic, false);
    } else {
        mapPicture->Draw(graphic);
    }

    // The level already counts as open during its unlock, so IsLocked alone would drop the lock
    // before its fade. The flag covers the wait for the map, the tween id the delay and the fade.
    const bool unlocking = willUnlock || unlockTweenId != 0;
    if (IsLocked() || unlocking) {
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a * lockPicture->opacity));
        // The lock shrinks and grows with the picture; a picture without a natural width keeps
        // scale 1 instead of dividing by zero.
        const float scale = mapPicture->naturalSize.x != 0.0f ? mapPicture->size.x / mapPicture->naturalSize.x : 1.0f;
        lockPicture->size = scale * lockPicture->naturalSize;
        lockPicture->position = mapPicture->position;
        lockPicture->Draw(graphic);
        if (unlocking && fireAura != nullptr) {
            const b2Vec2 p = mapPicture->position;
            // The strokes are set anew on each draw so that the flames follow the picture. At (0,
            // 2) the first one runs from about (6.9, 6) to (-6.9, -2), whatever the picture's
            // scale.
            fireAura->Update(p, {{p + kStrokeA, p - kStrokeA}, {p + kStrokeB, p - kStrokeB}});
            fireAura->Draw(graphic);
        }
    }

    DrawRecords(graphic, currentMode, a * currentRecordsAlpha);
    // With equal modes the same records would be drawn a second time over themselves.
    if (previousMode != currentMode)
        DrawRecords(graphic, previousMode, a * previousRecordsAlpha);
    graphic->PopColor();
}

void GameMapItem::DrawRecords(GameGraphic* graphic, GamePlayMode mode, float alphaShare)
{
    // The helpers read this alpha back from graphic->color. Each returns unless the mode is its
    // own, so a mode that none of them tests for leaves the picture bare.
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alphaShare));
    DrawStar(graphic, mode);
    DrawWave(graphic, mode);
    DrawKillCount(graphic, mode);
    DrawTime(graphic, mode);
}

void GameMapItem::DrawStar(GameGraphic* graphic, GamePlayMode mode)
{
    // A score of 0 is a level not yet won and shows no stars at all, not even faint ones.
    const int score = StoryRecords::Score(StoryRecords::Scores(), index);
    if (mode != PLAY_MODE_STORY || score == 0)
        return;
    graphic->PushColor();
    const float A = graphic->color.a;
    const float W = mapPicture->size.x;
    const float H = mapPicture->size.y;
    MenuSupport::SetWidth(starPicture, W / 10.0f);
    const float gap = W / 20.0f;
    const int k = StoryRecords::CurrentConfig().starsPerMap;
    // Centres the row on the picture. With W = 20 and three stars, a star is 2 wide and the gap 1,
    // the row is 8 long, and the first centre lies 4 - 1 = 3 left of the middle; steps of 3 then
    // give -3, 0 and 3.
    float x = mapPicture->position.x - ((W / 10.0f * k + gap * (k - 1)) / 2.0f - W / 20.0f);
    const float y = mapPicture->position.y + H / 2.0f + 0.6f * starPicture->size.y;
    for (int j = 0; j < k; ++j) {
        // score - 1 stars were won; the others show faintly.
        graphic->SetColor(j < score - 1 ? GameColor(1.0f, 1.0f, 0.0f, A) : GameColor(1.0f, 1.0f, 1.0f, 0.25f * A));
        starPicture->position.Set(x, y);
        starPicture->Draw(graphic);
        x += W / 10.0f + gap;
    }
    graphic->PopColor();
}

void GameMapItem::DrawWave(GameGraphic* graphic, GamePlayMode mode)
{
    if (mode != PLAY_MODE_WAVES)
        return;
    // The map's place in the campaign list, searched from the end; the first record for a map
    // that is not listed.
    std::vector<int> const& maps = StoryRecords::CurrentConfig().maps;
    size_t place = 0;
    for (size_t i = maps.size(); i-- > 0;) {
        if (maps[i] == map) {
            place = i;
            break;
        }
    }
    // The wave records go by place in the campaign list, not by the item's index, so items with
    // the same map in different cycles show the same number.
    const int wave = Save() != nullptr ? StoryRecords::Score(Save()->waveModeScores, static_cast<int>(place)) : 0;
    char text[32];
    std::snprintf(text, sizeof(text), "wave - %d", wave);
    graphic->PushColor();
    graphic->SetColor(GameColor(0.3f, 0.9f, 0.3f, graphic->color.a));
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(mapPicture->size.x / 12.0f);
    graphic->DrawString(text, mapPicture->position + b2Vec2(0.0f, mapPicture->size.y / 2.0f), 0.0f,
                        TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_BOTTOM, false, false, false);
    graphic->PopColor();
}

void GameMapItem::DrawKillCount(GameGraphic* graphic, GamePlayMode mode)
{
    if (mode != PLAY_MODE_SHOOTING)
        return;
    graphic->PushColor();
    // There is one kill record for the whole mode, so it fades away on pictures off the middle
    // instead of repeating along the strip.
    const float shown = NearMiddleAlpha(graphic);
    const int kills = SavedKills();
    const GameColor grey(0.75f, 0.75f, 0.75f, shown);
    const GameColor textColour = kills != 0 ? GameColor(0.3f, 0.9f, 0.3f, shown) : grey;
    // The row is measured in tenths of the picture's width. At width 20, u is 2: the number ends
    // 0.4 left of the middle, the "x" stands on it and the face begins 0.4 to the right.
    const float u = mapPicture->size.x / 10.0f;
    MenuSupport::SetWidth(facePicture, 0.9f * u);
    const float X = mapPicture->position.x;
    const float row = mapPicture->position.y + 0.55f * facePicture->size.y + mapPicture->size.y / 2.0f;
    graphic->SetColor(textColour);
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(0.6f * u);
    graphic->DrawString("x", b2Vec2(X, row), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, false, false, false);
    char text[16];
    std::snprintf(text, sizeof(text), "%d", kills);
    graphic->text.SetFontSize(u);
    graphic->DrawString(text, b2Vec2(X - 0.2f * u, row), 0.0f, TEXT_HALIGNMENT_RIGHT, TEXT_VALIGNMENT_CENTER, false,
                        false, false);
    // The face stays grey even when a record turns the text green.
    graphic->SetColor(grey);
    facePicture->position.Set(X + 0.2f * u + facePicture->size.x / 2.0f, row);
    facePicture->Draw(graphic);
    graphic->PopColor();
}

float GameMapItem::NearMiddleAlpha(GameGraphic const* graphic) const
{
    // The current alpha already holds the picture's opacity, so opacity counts twice here. With
    // everything else at 1, opacity 0.8 gives (0.64 - 0.5) * 2 = 0.28, and 0.7 gives 0.49 and so
    // nothing.
    return std::fmax(0.0f, mapPicture->opacity * graphic->color.a - 0.5f) * 2.0f;
}

void GameMapItem::FormatTime(int seconds, char* out, int size)
{
    // 75 gives "01:15", 599 gives "09:59" and 600 gives "10:00". From 100 minutes on the first
    // part simply grows to three digits; snprintf cuts off what does not fit in size.
    std::snprintf(out, static_cast<size_t>(size), "%s%d:%s%d", seconds <= 599 ? "0" : "", seconds / 60,
                  seconds % 60 <= 9 ? "0" : "", seconds % 60);
}

void GameMapItem::DrawTime(GameGraphic* graphic, GamePlayMode mode)
{
    if (mode != PLAY_MODE_METEOR)
        return;
    graphic->PushColor();
    const float shown = NearMiddleAlpha(graphic);
    // Like the kills, one record serves all maps; 0 shows as a grey "00:00".
    const int seconds = SavedSurvival();
    graphic->SetColor(seconds != 0 ? GameColor(0.3f, 0.9f, 0.3f, shown) : GameColor(0.7f, 0.7f, 0.7f, shown));
    char text[32];
    FormatTime(seconds, text, sizeof(text));
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(mapPicture->size.x / 10.0f);
    graphic->DrawString(text, mapPicture->position + b2Vec2(0.0f, mapPicture->size.y / 2.0f), 0.0f,
                        TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_BOTTOM, false, false, false);
    graphic->PopColor();
}

void GameMapItem::WillUnlock()
{
    willUnlock = true;
    // A second call before the first unlock has ended would otherwise leak the earlier flames.
    delete fireAura;
    fireAura = new FireAura();
    fireAura->colour[0] = 1.0f;
    fireAura->colour[1] = 0.3f;
    fireAura->colour[2] = 0.0f;
    fireAura->Start(mapPicture->position);
}

void GameMapItem::UnlockIfNeeded()
{
    if (!willUnlock)
        return;
    // Cleared first, so that a repeated call does nothing. From here on unlockTweenId keeps the
    // lock drawn.
    willUnlock = false;
    MenuSupport::StopTween(actionManager, unlockTweenId);
    // The wait of 30 and the fade of 60 end the unlock 90 frame units after this call.
    unlockTweenId = actionManager->AddAction(lockPicture->opacity,
                                             MenuSupport::Tween(0, 0, kUnlockTime, 1.0f, 0.0f, kUnlockDelay), this);
    MenuSupport::PlaySound("throw_fire");
    MenuSupport::PlaySound("unlock_map");
}

void GameMapItem::StopUnlock()
{
    MenuSupport::StopTween(actionManager, unlockTweenId);
    delete fireAura;
    fireAura = nullptr;
    delete unlockBlink;
    unlockBlink = nullptr;
    // A fade cut short would leave the lock faint the next time this item is locked.
    lockPicture->opacity = 1.0f;
}

void GameMapItem::DidFinishAction(int id)
{
    // Idle ids are 0, so an id of 0 would match an effect that is not running.
    if (id == 0)
        return;
    if (id == modeFadeId) {
        modeFadeId = 0;
        previousMode = currentMode;
    } else if (id == unlockTweenId) {
        unlockTweenId = 0;
        // This has to come before the new pulse is made, because StopUnlock deletes unlockBlink.
        // It also removes the flames and sets the lock's opacity back.
        StopUnlock();
        unlockBlink = new BlinkEffect(std::make_unique<GameSprite>(mapPicture), kUnlockPulse);
        unlockBlink->StartBlink();
    }
}
