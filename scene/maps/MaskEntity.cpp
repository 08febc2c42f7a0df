/*
 * Gives a mask its default behaviour, with the sprite as the store for position, size and angle.
 * The relative edits go through the virtual getters and setters, so a subclass that keeps its
 * geometry elsewhere inherits them unchanged. GenerateSimpleEntity turns the mask into a drawable
 * entity with a sprite of its own.
 */
#include "scene/maps/MaskEntity.h"

#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"

#include <cmath>

namespace {

constexpr float kMinEditSize = 0.5f;
constexpr float kMaxEditSize = 100.0f;

}  // namespace

MaskEntity::MaskEntity(int maskType, GameSprite* picture) : sprite(picture)
{
    type = maskType;
}

MaskEntity::~MaskEntity()
{
    delete sprite;
}

SceneEntity* MaskEntity::Clone()
{
    auto* copy = new MaskEntity(type, new GameSprite(sprite));
    copy->shapeOffset = shapeOffset;
    return copy;
}

void MaskEntity::Draw(GameGraphic* graphic)
{
    sprite->Draw(graphic);
}

b2Vec2 MaskEntity::ImageSize() const
{
    b2Vec2 size = sprite->naturalSize;
    // A natural size of 0 or NaN is replaced by 1, because GetScale divides by it.
    if (!(std::fabs(size.x) > 0.0f))
        size.x = 1.0f;
    if (!(std::fabs(size.y) > 0.0f))
        size.y = 1.0f;
    return size;
}

b2Vec2 MaskEntity::GetPosition()
{
    return sprite->position;
}

b2Vec2 MaskEntity::GetScale()
{
    const b2Vec2 image = ImageSize();
    // A picture 4 wide shown at width 6 has scale 1.5; SetScale is the inverse and turns 1.5 back
    // into 6.
    return b2Vec2(sprite->size.x / image.x, sprite->size.y / image.y);
}

float MaskEntity::GetAngle()
{
    return sprite->angle;
}

float MaskEntity::GetWidth()
{
    return sprite->size.x;
}

float MaskEntity::GetHeight()
{
    return sprite->size.y;
}

float MaskEntity::GetArea()
{
    // A negative width or height still gives a positive area.
    return std::fabs(GetWidth() * GetHeight());
}

void MaskEntity::SetPosition(b2Vec2 position)
{
    sprite->position = position;
}

void MaskEntity::SetAngle(float angle)
{
    sprite->angle = angle;
}

void MaskEntity::SetWidth(float width)
{
    sprite->size.x = width;
}

void MaskEntity::SetHeight(float height)
{
    sprite->size.y = height;
}

void MaskEntity::SetScale(float sx, float sy)
{
    const b2Vec2 image = ImageSize();
    sprite->size.Set(image.x * sx, image.y * sy);
}

void MaskEntity::AddRangeToWidth(float delta)
{
    const float w = GetWidth() + delta;
    // A step that would leave the range is ignored, not clamped: 0.6 less 0.2 stays 0.6. SetWidth
    // itself has no such bounds.
    if (w > kMinEditSize && w < kMaxEditSize)
        SetWidth(w);
}

void MaskEntity::AddRangeToHeight(float delta)
{
    const float h = GetHeight() + delta;
    if (h > kMinEditSize && h < kMaxEditSize)
        SetHeight(h);
}

void MaskEntity::AddRangeToPosition(b2Vec2 delta)
{
    SetPosition(GetPosition() + delta);
}

void MaskEntity::AddRangeToAngle(float delta)
{
    SetAngle(GetAngle() + delta);
}

bool MaskEntity::CheckPoint(b2Vec2 p)
{
    return sprite->CheckPointPixel(p);
}

bool MaskEntity::CheckOverlap(b2Vec2 a, b2Vec2 b)
{
    const b2Vec2 p = GetPosition();
    // Only the mask's position is tested, not its extent. The corners may come in either order,
    // and a point on the border is outside.
    return p.x > std::fmin(a.x, b.x) && p.x < std::fmax(a.x, b.x) && p.y > std::fmin(a.y, b.y) &&
           p.y < std::fmax(a.y, b.y);
}

SceneEntity* MaskEntity::GenerateSimpleEntity(PhysicWorld*)
{
    return new SimpleEntity(new GameSprite(sprite));
}

SimpleEntity::~SimpleEntity()
{
    delete sprite;
}

void SimpleEntity::Draw(GameGraphic* graphic)
{
    sprite->Draw(graphic);
}
