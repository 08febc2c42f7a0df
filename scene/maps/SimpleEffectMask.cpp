/*
 * Copies a decoration mask and turns it into the entity a map shows: a moving one picked by type
 * when animated, otherwise the still picture of the base class.
 */
#include "scene/maps/SimpleEffectMask.h"

#include "app/graphics/GameSprite.h"
#include "scene/maps/DecorationEntities.h"

SceneEntity* SimpleEffectMask::Clone()
{
    auto* copy = new SimpleEffectMask(type, new GameSprite(sprite));
    copy->shapeOffset = shapeOffset;
    copy->isAnimated = isAnimated;
    return copy;
}

SceneEntity* SimpleEffectMask::GenerateSimpleEntity(PhysicWorld* world)
{
    if (!isAnimated)
        return MaskEntity::GenerateSimpleEntity(world);
    auto* picture = new GameSprite(sprite);
    switch (type) {
    case 16:
        return new RainEntity(picture);
    case 17:
        return new SnowEntity(picture);
    case 18:
        return new FallingLeafEntity(picture);
    case 19:
        return new CloudEntity(picture, halfLayerWidth);
    case 20:
        return new SunEntity(picture);
    case 21:
        return new GrassEntity(picture, shapeOffset);
    default:
        // The picture was copied before the type was matched, so an unlisted type must free it
        // here; the base class is not given it.
        delete picture;
        return MaskEntity::GenerateSimpleEntity(world);
    }
}
