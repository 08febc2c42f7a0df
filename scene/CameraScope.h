#pragma once

#include "app/graphics/GameCamera.h"

#include <box2d/b2_math.h>

// The game camera saved for the length of a scope and restored at its end; between the two
// the scene sets the views it draws or measures in.
class CameraScope {
public:
    // Saves the camera's view; a null camera makes the scope do nothing.
    explicit CameraScope(GameCamera* camera) : camera_(camera)
    {
        if (camera_ != nullptr)
            camera_->BackupCamera();
    }
    ~CameraScope()
    {
        if (camera_ != nullptr)
            camera_->RestoreCamera();
    }
    CameraScope(CameraScope const&) = delete;
    CameraScope& operator=(CameraScope const&) = delete;

    // Sets and applies a view (which re-projects the fingers, as every camera change does).
    void Set(b2Vec2 centre, float zoom)
    {
        if (camera_ == nullptr)
            return;
        camera_->centre = centre;
        camera_->zoom = zoom;
        camera_->UpdateCamera();
    }

private:
    GameCamera* camera_;
};
