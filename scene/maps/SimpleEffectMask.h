#pragma once

#include "scene/maps/MaskEntity.h"

// The mask of weather and decoration (types 16 to 21): rain, snow, falling leaves, a
// drifting cloud, a pulsing sun, swaying grass. Not animated it is a still picture.
class SimpleEffectMask : public MaskEntity {
public:
    bool isAnimated = false;
    float halfLayerWidth = 0.0f;  // where a cloud loops round

    using MaskEntity::MaskEntity;

    SceneEntity* Clone() override;
    void UpdateExtraInfo() override { isAnimated = !isAnimated; }
    // The animated entity of the type, each with a copy of the picture; a still picture when
    // not animated.
    SceneEntity* GenerateSimpleEntity(PhysicWorld* world) override;
};
