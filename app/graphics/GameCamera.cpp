/*
 * Maps world units to screen points and back, and keeps a stack of saved views for drawing that
 * needs another view for a while. The public view fields are the input; UpdateCamera derives
 * scale, origin and viewSize from them, and both conversions read those derived values, so a
 * changed field has no effect on them until it runs. HUD boxes are gathered separately and change
 * hands at the end of a frame.
 */
#include "app/graphics/GameCamera.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameImage.h"
#include "app/ui/GameInput.h"

GameCamera::GameCamera()
    : screenWidth(static_cast<int>(SCREEN_WIDTH)),
      screenHeight(static_cast<int>(SCREEN_HEIGHT)),
      baseScale(INVERT_WORLD_SCALE) {}

void GameCamera::UpdateCamera() {
    scale = zoom * INVERT_WORLD_RATIO * baseScale;
    const b2Vec2 halfScreen(screenWidth * 0.5f, screenHeight * 0.5f);
    // This origin puts the centre in the middle of the screen: with scale 2, centre (10, 0) and an
    // 800 x 600 screen it is (-380, -300), and WorldToScreen(centre) gives (400, 300).
    origin = scale * centre - halfScreen;
    viewSize.Set(screenWidth / scale, screenHeight / scale);
    if (input == nullptr) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        Finger& finger = input->fingers[i];
        finger.camX = (origin.x + finger.x) / scale;
        finger.camY = (origin.y + finger.y) / scale;
    }
}

void GameCamera::BackupCamera() {
    backups.push_back(Backup{zoom, centre, screenWidth, screenHeight, baseScale});
}

void GameCamera::RestoreCamera() {
    if (backups.empty()) {
        return;
    }
    // Copied before the pop, which destroys the stack's own element.
    const Backup saved = backups.back();
    backups.pop_back();
    zoom = saved.zoom;
    centre = saved.centre;
    screenWidth = saved.screenWidth;
    screenHeight = saved.screenHeight;
    baseScale = saved.baseScale;
    UpdateCamera();
}

void GameCamera::UpdateOutermostBackup() {
    if (backups.empty()) {
        return;
    }
    // The front is the oldest entry, so it is the one the last RestoreCamera pops.
    backups.front() = Backup{zoom, centre, screenWidth, screenHeight, baseScale};
}

void GameCamera::AimAtCanvas(GameImage const& canvas, float canvasZoom, b2Vec2 const& canvasCentre) {
    zoom = canvasZoom;
    centre = canvasCentre;
    screenWidth = canvas.pixelWidth;
    screenHeight = canvas.pixelHeight;
    baseScale = 1.0f;
    UpdateCamera();
}

void GameCamera::ResetCamera() {
    zoom = 1.0f;
    centre.SetZero();
    backups.clear();
    UpdateCamera();
}

void GameCamera::ReserveHudArea(b2Vec2 const& areaCentre, b2Vec2 const& size) {
    // A frame that is drawn without ever ending (a test's canvas, say) does not grow for ever.
    constexpr size_t kMostAreas = 64;
    // Written as !(x > 0) so that a NaN size is turned away along with zero and negative ones.
    if (pendingHudAreas.size() >= kMostAreas || !(size.x > 0.0f) || !(size.y > 0.0f))
        return;
    b2AABB box;
    box.lowerBound = areaCentre - 0.5f * size;
    box.upperBound = areaCentre + 0.5f * size;
    pendingHudAreas.push_back(box);
}

void GameCamera::EndHudFrame() {
    // Swapping and then clearing lets the two lists trade their storage instead of copying boxes.
    hudAreas.swap(pendingHudAreas);
    pendingHudAreas.clear();
}

b2Vec2 GameCamera::WorldToScreen(b2Vec2 const& world) const {
    return scale * world - origin;
}

b2Vec2 GameCamera::ScreenToWorld(b2Vec2 const& screen) const {
    const b2Vec2 shifted = screen + origin;
    return b2Vec2(shifted.x / scale, shifted.y / scale);
}
