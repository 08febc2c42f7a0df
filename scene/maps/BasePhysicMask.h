#pragma once

#include "fighters/physics/Geometry.h"
#include "scene/maps/MaskEntity.h"

#include <vector>

class b2Body;
class b2World;

// The mask of a physics prop (types 2 to 8, 26, 27): a body whose picture follows it.
// Types 2, 3, 5, 6 and 26 keep their image's aspect: the last size set decides.
class BasePhysicMask : public MaskEntity {
public:
    int groupIndex = 0;            // collision group of the body
    bool isSolid = false;          // the body counts as ground (category 0x0002 only)
    std::vector<Geometry> shapes;  // body-space shapes in image units (types 2 and 5)

    using MaskEntity::MaskEntity;

    SceneEntity* Clone() override;
    void SetWidth(float width) override;
    void SetHeight(float height) override;
    void AddRangeToWidth(float delta) override;
    void AddRangeToHeight(float delta) override;
    void UpdateExtraInfo() override { isSolid = !isSolid; }
    bool CheckPoint(b2Vec2 p) override;
    // Builds the body in `world`. Types 2 to 7 return the prop; 8 an entity that draws
    // nothing; 26 and 27 none (the body is then the layer's to destroy). A size Box2D cannot
    // hold builds nothing.
    SceneEntity* GenerateSimpleEntity(PhysicWorld* world) override;

private:
    bool KeepsAspect() const;
};

// A prop of the running map: the picture follows the body, which goes with the entity.
class BasePhysicEntity : public SceneEntity {
public:
    GameSprite* sprite = nullptr;  // owned
    b2Body* body = nullptr;        // owned: destroyed with the entity
    b2World* world = nullptr;      // holds the body; not owned

    BasePhysicEntity(GameSprite* picture, b2Body* propBody, b2World* holder)
        : sprite(picture), body(propBody), world(holder)
    {
    }
    ~BasePhysicEntity() override;
    BasePhysicEntity(const BasePhysicEntity&) = delete;
    BasePhysicEntity& operator=(const BasePhysicEntity&) = delete;
    void Update() override;
    void Draw(GameGraphic* graphic) override;
};

// The entity of mask type 8: updates and draws nothing; its body is the layer's.
class BreakablePhysicEntity : public SceneEntity {
public:
    void Draw(GameGraphic*) override {}
};
