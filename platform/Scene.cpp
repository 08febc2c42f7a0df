/*
 * Stores the layer without starting it, so running_ stays false here.
 */
#include "platform/Scene.h"

namespace platform {

Scene::Scene(std::unique_ptr<Layer> layer) : layer_(std::move(layer)) {}

Scene::~Scene() = default;

}  // namespace platform
