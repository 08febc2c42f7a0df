#pragma once

#include "platform/Layer.h"

#include <memory>

namespace platform {

// A scene holding exactly one layer, which it owns and destroys with itself.
class Scene {
public:
    explicit Scene(std::unique_ptr<Layer> layer);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The layer; null only for a scene made without one.
    Layer* GetLayer() const { return layer_.get(); }
    // True once the layer's Init returned true.
    bool IsRunning() const { return running_; }

private:
    friend class Director;
    std::unique_ptr<Layer> layer_;
    bool running_ = false;
};

}  // namespace platform
