/*
 * Turns an edited prop mask into a Box2D body and, for most types, an entity that draws it. The
 * size setters and CheckPoint serve the mask while it is placed; GenerateSimpleEntity then reads
 * its position, angle and size to build the running prop. What it returns also settles who
 * destroys the body: a BasePhysicEntity does so itself, while for types 8, 26 and 27
 * EntityLayer::Generate finds the new body in the world's list and keeps it.
 */
#include "scene/maps/BasePhysicMask.h"

#include "app/graphics/GameSprite.h"
#include "fighters/body/BoneGeometry.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

constexpr uint16_t kSolidCategory = 0x0002;

// The finite test is needed beside the slop test, since an infinite size would pass the latter.
bool Buildable(float w, float h)
{
    return std::isfinite(w) && std::isfinite(h) && w > b2_linearSlop && h > b2_linearSlop;
}

}  // namespace

bool BasePhysicMask::KeepsAspect() const
{
    // These types get one scale factor or one radius, both taken from the width, so the height has
    // to follow it.
    return type == 2 || type == 3 || type == 5 || type == 6 || type == 26;
}

SceneEntity* BasePhysicMask::Clone()
{
    auto* copy = new BasePhysicMask(type, new GameSprite(sprite));
    copy->shapeOffset = shapeOffset;
    copy->groupIndex = groupIndex;
    copy->isSolid = isSolid;
    // Copied by value, so editing the clone leaves this mask alone. A new field of this class must
    // be copied here too, or clones get its default.
    copy->shapes = shapes;
    return copy;
}

void BasePhysicMask::SetWidth(float width)
{
    MaskEntity::SetWidth(width);
    if (KeepsAspect()) {
        // For a 4 x 2 image, a width of 6 gives k = 1.5 and so a height of 3.
        const float k = width / ImageSize().x;
        SetScale(k, k);
    }
}

void BasePhysicMask::SetHeight(float height)
{
    MaskEntity::SetHeight(height);
    if (KeepsAspect()) {
        const float k = height / ImageSize().y;
        SetScale(k, k);
    }
}

void BasePhysicMask::AddRangeToWidth(float delta)
{
    // A result outside the range is dropped, not clamped: 0.6 with a delta of -0.2 stays 0.6.
    const float w = GetWidth() + delta;
    if (w > 0.5f && w < 100.0f)
        SetWidth(w);
}

void BasePhysicMask::AddRangeToHeight(float delta)
{
    const float h = GetHeight() + delta;
    if (h > 0.5f && h < 100.0f)
        SetHeight(h);
}

bool BasePhysicMask::CheckPoint(b2Vec2 p)
{
    const b2Vec2 centre = GetPosition();
    if (type == 3 || type == 6)
        return b2Distance(p, centre) < GetWidth() * 0.5f;
    // Turning the point back by the mask's angle allows a plain box test. For a 4 x 1 mask turned
    // by 90 degrees, a point 1.5 above the centre becomes (1.5, 0), which is inside.
    const b2Vec2 local = BoneGeometry::Rotate(p - centre, -GetAngle());
    return std::fabs(local.x) < GetWidth() * 0.5f && std::fabs(local.y) < GetHeight() * 0.5f;
}

SceneEntity* BasePhysicMask::GenerateSimpleEntity(PhysicWorld* physics)
{
    b2World* world = physics->world;
    const b2Vec2 p = GetPosition();
    const float a = GetAngle();
    const float w = GetWidth();
    const float h = GetHeight();
    // Static from its creation where the map says static: a body made moving first gets its
    // mass and inertia computed from its shapes, which Box2D refuses for shapes far from its
    // origin, even though the body never moves.
    const b2BodyType bodyType = type == 5 || type == 6 || type == 7 ? b2_staticBody : b2_dynamicBody;
    b2Body* body = nullptr;
    switch (type) {
    case 2:
    case 5:
        if (!Buildable(w, h))
            return nullptr;
        body = CorePhysicUtility::CreateCustomBody(world, p, a, w / ImageSize().x, shapes, shapeOffset, groupIndex,
                                                   bodyType);
        // A body without fixtures is removed at once, so the layer finds no new body for this
        // mask.
        if (body->GetFixtureList() == nullptr) {
            world->DestroyBody(body);
            return nullptr;
        }
        break;
    case 3:
    case 6:
    case 26: {
        if (!Buildable(w, w))
            return nullptr;
        b2BodyDef def;
        def.type = bodyType;
        def.position = p;
        def.angle = a;
        body = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = w * 0.5f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.friction = 0.3f;
        fixture.density = 1.0f;
        fixture.filter.groupIndex = static_cast<int16>(groupIndex);
        body->CreateFixture(&fixture);
        break;
    }
    case 4:
    case 7:
    case 8:
    case 27:
        if (!Buildable(w, h))
            return nullptr;
        body = CorePhysicUtility::CreateRectBody(world, w * 0.5f, h * 0.5f, p, a, groupIndex, bodyType);
        break;
    default:
        return nullptr;
    }
    if (isSolid)
        CorePhysicUtility::SetCategory(body, kSolidCategory);

    if (type == 8)
        return new BreakablePhysicEntity();
    if (type == 26 || type == 27)
        return nullptr;
    // The entity deletes its picture, so it gets a copy and the mask keeps its own.
    auto* picture = new GameSprite(sprite);
    picture->anchor = shapeOffset;
    picture->position += BoneGeometry::Rotate(shapeOffset, a);
    return new BasePhysicEntity(picture, body, world);
}

BasePhysicEntity::~BasePhysicEntity()
{
    delete sprite;
    // The world must still exist here; EntityLayer deletes its entities before its own world.
    world->DestroyBody(body);
}

void BasePhysicEntity::Update()
{
    // EntityLayer::Update steps its own world before its entities, so the picture shows the new
    // transform.
    sprite->position = body->GetPosition();
    sprite->angle = body->GetAngle();
}

void BasePhysicEntity::Draw(GameGraphic* graphic)
{
    sprite->Draw(graphic);
}
