// The battle drawn in its full order: background picture, the fight layer (map passes, the
// owner's fighters between and after them), the overlays, and the optional effect pass.

#include "scene/BattleScene.h"

#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameEffect.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "scene/BattleSceneDelegate.h"
#include "scene/CameraScope.h"
#include "scene/SceneMap.h"
#include "scene/SceneMessage.h"
#include "scene/SpaceMessage.h"
#include "scene/decorations/CheerFirework.h"
#include "scene/decorations/SpaceAstronauts.h"
#include "scene/decorations/SpaceFireworks.h"
#include "scene/decorations/SpaceMeteors.h"
#include "scene/decorations/SpaceSatellites.h"
#include "scene/decorations/SpaceStars.h"

#include <algorithm>
#include <cmath>

namespace {

// The scenery maps' background drifts slower than the map.
constexpr float kParallax = 0.9f;
constexpr float kHazeAlpha = 0.35f;
constexpr float kFilmMaskAlpha = 0.7f;
constexpr float kFilmAlpha = 0.3f;
constexpr float kFrameAlpha = 0.3f;
constexpr float kHurtDecay = 0.005f;
// The sky's stars and passers-by lie half see-through behind everything.
constexpr float kSkyAlpha = 0.5f;
// Scene messages are laid out in a view this far below the screen's centre, per unit of zoom.
constexpr float kMessageViewDrop = 7.0f;

// Draws in the colour for the length of a scope.
class ScopedColour {
public:
    ScopedColour(GameGraphic* graphic, GameColor const& colour) : graphic_(graphic)
    {
        graphic_->PushColor();
        graphic_->SetColor(colour);
    }
    ~ScopedColour() { graphic_->PopColor(); }
    ScopedColour(ScopedColour const&) = delete;
    ScopedColour& operator=(ScopedColour const&) = delete;

private:
    GameGraphic* graphic_;
};

template <class Item>
void DrawAll(GameGraphic* graphic, std::vector<Item*> const& items)
{
    for (Item* item : items)
        item->Draw(graphic);
}

}  // namespace

void BattleScene::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr || camera == nullptr)
        return;
    const bool throughEffect = effect != nullptr && renderImage != nullptr;
    if (throughEffect)
        graphic->PushTarget(renderImage);
    // The whole scene is kept too: the frame decoration and the film cover rest on the screen, so
    // where nothing under them moved the renderer shows them from that picture, and draws them
    // again only over what moved (the fighters). The film's pictures follow one another every
    // few frames and differ all over the screen, so that the kept scene would be drawn whole
    // again for each: where the film shows, the kept scene ends with the mask that darkens it,
    // and the film and the frame over it are drawn as usual.
    graphic->BeginCachedLayers();
    DrawScene(graphic);
    const bool film = FilmLevel() > 0.0f;
    DrawFilmMask(graphic);
    if (film)
        graphic->EndCachedLayers();
    DrawFilmPictures(graphic);
    DrawFrameDeco(graphic);
    if (!film)
        graphic->EndCachedLayers();
    if (!throughEffect)
        return;
    graphic->PopTarget();
    graphic->SetProgram(effect->GetProgram());
    graphic->drawing.Draw(renderImage, camera->centre, camera->viewSize.x, camera->viewSize.y, 0.0f,
                          b2Vec2(0.0f, 0.0f), 0.0f, FLIP_NONE);
    graphic->ResetProgram();
}

void BattleScene::DrawScene(GameGraphic* graphic)
{
    const bool space = IsSpaceMap();
    {
        CameraScope saveA(camera);
        if (!shakeSamples.empty())
            saveA.Set(camera->centre + ShakeStep(FrameFactor()), camera->zoom);
        // From the backdrop to the haze nothing moves while the camera rests: the renderer may
        // show these layers from the picture it kept of them.
        graphic->BeginCachedLayers();
        DrawBackground(graphic);
        {
            CameraScope saveB(camera);
            if (space && isFloating)
                saveB.Set(camera->centre - b2Vec2(0.0f, floatingOffset), camera->zoom);
            DrawSpaceItems(graphic);
            if (sceneMap != nullptr)
                sceneMap->DrawBackground(graphic);
            cheerFirework->Draw(graphic);
            DrawSceneMessage(graphic);
            DrawFadeScene(graphic, kHazeAlpha);
            graphic->EndCachedLayers();
            if (sceneDelegate != nullptr)
                sceneDelegate->PreDrawLayer(graphic);
            if (sceneMap != nullptr)
                sceneMap->DrawForceground(graphic);
            if (sceneDelegate != nullptr)
                sceneDelegate->SufDrawLayer(graphic);
        }
        DrawFadeBackgroundIfNeeded(graphic);
    }
}

b2Vec2 BattleScene::BackgroundViewCentre(bool raisedWhileFloating) const
{
    b2Vec2 centre = camera->centre;
    if (IsSpaceMap()) {
        centre.y += flightDistance;
        if (raisedWhileFloating && isFloating)
            centre.y += floatingOffset;
    } else {
        centre.x *= kParallax;
    }
    return centre;
}

void BattleScene::DrawTiledBackground(GameGraphic* graphic, b2Vec2 viewCentre)
{
    CameraScope saved(camera);
    saved.Set(viewCentre, camera->zoom);
    const b2Vec2 tile = background->tileSize;
    if (tile.x <= 0.0f || tile.y <= 0.0f)
        return;
    const b2Vec2 view = camera->viewSize;
    // Whole tiles reaching past the view on every side, on the tile grid nearest the centre,
    // so that the picture never shows an edge and does not swim as the camera moves.
    background->size.Set(tile.x * (2.0f * std::trunc(view.x / 2.0f / tile.x) + 3.0f),
                         tile.y * (2.0f * std::trunc(view.y / 2.0f / tile.y) + 3.0f));
    const b2Vec2 home = background->position;
    background->position.x += tile.x * std::round((viewCentre.x - home.x) / tile.x);
    background->position.y += tile.y * std::round((viewCentre.y - home.y) / tile.y);
    background->Draw(graphic);
    background->position = home;
}

void BattleScene::DrawBackground(GameGraphic* graphic) { DrawTiledBackground(graphic, BackgroundViewCentre(false)); }

void BattleScene::DrawSpaceItems(GameGraphic* graphic)
{
    CameraScope saved(camera);
    b2Vec2 centre = camera->centre;
    centre.y += flightDistance + (IsSpaceMap() && isFloating ? floatingOffset : 0.0f);
    centre.x *= kParallax;
    saved.Set(centre, camera->zoom);
    {
        ScopedColour colour(graphic, GameColor(1.0f, 1.0f, 1.0f, kSkyAlpha));
        DrawAll(graphic, spaceStars->items);
        DrawAll(graphic, spacePlanets->items);
        DrawAll(graphic, spaceMeteors->items);
        DrawAll(graphic, spaceSatellites->items);
        DrawAll(graphic, spaceAstronauts->items);
    }
    DrawAll(graphic, spaceFireworks->ships);
    DrawAll(graphic, spaceFireworks->fireworks);
    for (std::unique_ptr<SpaceMessage> const& message : spaceMessages->items) {
        if (message != nullptr)
            message->Draw(graphic);
    }
}

void BattleScene::DrawSceneMessage(GameGraphic* graphic) { DrawSceneMessages(graphic, 0.0f); }

void BattleScene::DrawSceneMessages(GameGraphic* graphic, float darkening)
{
    CameraScope saved(camera);
    saved.Set(b2Vec2(0.0f, -kMessageViewDrop * zoom), 1.0f);
    const float shown = 1.0f - std::min(std::max(menuOverlay, 0.0f), 1.0f);
    if (shown <= 0.0f)
        return;
    for (std::unique_ptr<SceneMessage> const& message : sceneMessages->items) {
        if (message == nullptr)
            continue;
        message->uncovered = shown;
        if (darkening > 0.0f)
            message->DrawOverDarkening(graphic, darkening * shown);
        else
            message->Draw(graphic);
    }
}

void BattleScene::DrawFadeScene(GameGraphic* graphic, float alpha)
{
    ScopedColour colour(graphic, GameColor(1.0f, 1.0f, 1.0f, alpha));
    DrawTiledBackground(graphic, BackgroundViewCentre(true));
}

void BattleScene::DrawFadeBackgroundIfNeeded(GameGraphic* graphic)
{
    if (mapFadeAction == 0)
        return;
    ScopedColour colour(graphic, GameColor(1.0f, 1.0f, 1.0f, FadeLevel()));
    DrawTiledBackground(graphic, BackgroundViewCentre(true));
}

void BattleScene::DrawFilmMask(GameGraphic* graphic)
{
    CameraScope saved(camera);
    saved.Set(b2Vec2(0.0f, 0.0f), 1.0f);
    ScopedColour colour(graphic, GameColor(0.0f, 0.0f, 0.0f, kFilmMaskAlpha * FilmLevel()));
    filmMask->Draw(graphic);
}

void BattleScene::DrawFilmPictures(GameGraphic* graphic)
{
    CameraScope saved(camera);
    saved.Set(b2Vec2(0.0f, 0.0f), 1.0f);
    const float level = FilmLevel();
    // The level's title stays readable behind the pause menu.
    if (level > 0.0f)
        DrawSceneMessages(graphic, level);
    ScopedColour colour(graphic, GameColor(1.0f, 1.0f, 1.0f, kFilmAlpha * level));
    filmCover->Draw(graphic);
}

void BattleScene::DrawFrameDeco(GameGraphic* graphic)
{
    CameraScope saved(camera);
    saved.Set(b2Vec2(0.0f, 0.0f), 1.0f);
    hurtFlash = std::max(0.0f, std::min(hurtFlash, 1.0f) - kHurtDecay * FrameFactor());
    ScopedColour colour(graphic, GameColor(1.0f, 1.0f - hurtFlash, 1.0f - hurtFlash, kFrameAlpha));
    backgroundCover->Draw(graphic);
}
