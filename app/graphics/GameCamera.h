#pragma once

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

#include <vector>

class GameImage;
class GameInput;

// The view transform from world units to screen points, with a stack of saved views.
// Screen point = world point * scale - origin; (0, 0) of the screen is its bottom-left corner.
class GameCamera {
public:
    // One saved view.
    struct Backup {
        float zoom;
        b2Vec2 centre;
        int screenWidth;
        int screenHeight;
        float baseScale;
    };

    // Zoom 1, centre (0, 0), screen size from SCREEN_WIDTH/SCREEN_HEIGHT, baseScale from
    // INVERT_WORLD_SCALE (so read the metrics first). No input record until one is bound.
    GameCamera();

    // Recomputes scale, origin and viewSize, then re-projects the input record's three finger
    // slots into camera space. Every writer of zoom, centre or baseScale calls it at once.
    void UpdateCamera();

    // Saves the current view on the backup stack.
    void BackupCamera();

    // Pops the last saved view and updates; nothing happens on an empty stack.
    void RestoreCamera();

    // While views are saved, overwrites the outermost saved view with the current one, so that
    // the last RestoreCamera of an overlay lands on the view the scene set meanwhile.
    void UpdateOutermostBackup();

    // Aims the view at an offscreen canvas: the given zoom and centre, the screen as large as the
    // canvas's pixels, baseScale 1, updated. Callers back the view up first and restore it after.
    void AimAtCanvas(GameImage const& canvas, float canvasZoom, b2Vec2 const& canvasCentre);

    // Zoom 1, centre (0, 0), no saved views, updated: the view of a freshly started screen.
    void ResetCamera();

    // world * scale - origin.
    b2Vec2 WorldToScreen(b2Vec2 const& world) const;

    // (screen + origin) / scale.
    b2Vec2 ScreenToWorld(b2Vec2 const& screen) const;

    // Notes a box of the view, in units of the view at zoom 1 from its centre, where the HUD
    // drew a button or a gauge in this frame. Widgets call it while they draw in screen space.
    void ReserveHudArea(b2Vec2 const& centre, b2Vec2 const& size);

    // Ends a drawn frame: the boxes reserved in it become `hudAreas` and the next frame starts
    // with none. The battle camera keeps the fighters out of `hudAreas`.
    void EndHudFrame();

    float zoom = 1.0f;
    b2Vec2 centre{0.0f, 0.0f};
    b2Vec2 viewSize{0.0f, 0.0f};
    int screenWidth = 0;
    int screenHeight = 0;
    float scale = 1.0f;
    b2Vec2 origin{0.0f, 0.0f};
    float baseScale = 1.0f;
    GameInput* input = nullptr;
    std::vector<Backup> backups;
    // What the last drawn frame's HUD covers, in units of the view at zoom 1 from its centre.
    std::vector<b2AABB> hudAreas;
    std::vector<b2AABB> pendingHudAreas;
};
