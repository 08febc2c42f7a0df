#pragma once

#include "scene/maps/SceneEntity.h"

#include <box2d/b2_math.h>

class GameSprite;
class PhysicWorld;

// One "body" record of a fighting-map file: its picture and values. A mask lives only
// while its layer is built; GenerateSimpleEntity makes what stays in the running map.
// This class itself is a still picture (mask types 1, 25 and the tiled 30 to 32).
class MaskEntity : public SceneEntity {
public:
    GameSprite* sprite = nullptr;    // owned: the record's picture
    b2Vec2 shapeOffset{0.0f, 0.0f};  // anchor fraction for props and grass, shape origin for 2 and 5

    // Takes ownership of `picture` (not null).
    MaskEntity(int maskType, GameSprite* picture);
    ~MaskEntity() override;
    MaskEntity(const MaskEntity&) = delete;
    MaskEntity& operator=(const MaskEntity&) = delete;

    SceneEntity* Clone() override;
    void Draw(GameGraphic* graphic) override;

    virtual b2Vec2 GetPosition();
    // The picture's size over its image's size.
    virtual b2Vec2 GetScale();
    virtual float GetAngle();
    virtual float GetWidth();
    virtual float GetHeight();
    virtual float GetArea();
    virtual void SetPosition(b2Vec2 position);
    virtual void SetAngle(float angle);
    virtual void SetWidth(float width);
    virtual void SetHeight(float height);
    // Size = image size x the two factors.
    virtual void SetScale(float sx, float sy);
    // Editing steps; a width or height only changes while it stays strictly inside 0.5..100.
    virtual void AddRangeToWidth(float delta);
    virtual void AddRangeToHeight(float delta);
    virtual void AddRangeToPosition(b2Vec2 delta);
    virtual void AddRangeToAngle(float delta);
    virtual void UpdateExtraInfo() {}
    // Whether the picture's pixel under p is not transparent.
    virtual bool CheckPoint(b2Vec2 p);
    // Whether the picture's position lies strictly inside the rectangle from a to b.
    virtual bool CheckOverlap(b2Vec2 a, b2Vec2 b);
    // The entity of the running map (owned by the caller), or null when the mask makes none.
    // `world` is the mask's layer world.
    virtual SceneEntity* GenerateSimpleEntity(PhysicWorld* world);

protected:
    // The image's own world size, never 0 in a component (1 stands in), so that ratios stay finite.
    b2Vec2 ImageSize() const;
};

// A still picture of the running map.
class SimpleEntity : public SceneEntity {
public:
    GameSprite* sprite = nullptr;  // owned

    explicit SimpleEntity(GameSprite* picture) : sprite(picture) {}
    ~SimpleEntity() override;
    SimpleEntity(const SimpleEntity&) = delete;
    SimpleEntity& operator=(const SimpleEntity&) = delete;
    void Draw(GameGraphic* graphic) override;
};
