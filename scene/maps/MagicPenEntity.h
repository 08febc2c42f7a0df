#pragma once

#include "scene/maps/SceneEntity.h"

#include <box2d/b2_math.h>

#include <vector>

class GameSprite;
class b2Body;
class b2World;

// A drawn dotted line of the running map.
class MagicPenEntity : public SceneEntity {
public:
    GameSprite* sprite = nullptr;  // owned: the dot
    std::vector<b2Vec2> points;    // world positions
    float dotSize = 0.6f;
    float dotSpacing = 0.3f;

    MagicPenEntity(GameSprite* dot, std::vector<b2Vec2> line) : sprite(dot), points(std::move(line)) {}
    ~MagicPenEntity() override;
    MagicPenEntity(const MagicPenEntity&) = delete;
    MagicPenEntity& operator=(const MagicPenEntity&) = delete;
    void Draw(GameGraphic* graphic) override;
};

// A dotted line that is also a rigid body; the body goes with the entity.
class MagicPenBodyEntity : public SceneEntity {
public:
    GameSprite* sprite = nullptr;  // owned
    std::vector<b2Vec2> points;    // body space
    b2Body* body = nullptr;        // owned
    b2World* world = nullptr;      // not owned
    float dotSize = 0.6f;
    float dotSpacing = 0.3f;

    MagicPenBodyEntity(GameSprite* dot, std::vector<b2Vec2> line, b2Body* plank, b2World* holder)
        : sprite(dot), points(std::move(line)), body(plank), world(holder)
    {
    }
    ~MagicPenBodyEntity() override;
    MagicPenBodyEntity(const MagicPenBodyEntity&) = delete;
    MagicPenBodyEntity& operator=(const MagicPenBodyEntity&) = delete;
    void Draw(GameGraphic* graphic) override;
};

// A chain of link bodies drawn as a dotted line that parts where a joint broke. The links go
// with the entity; Box2D frees their joints with them and the world's destruction listener
// takes those joints off its breakable list.
class MagicPenChainEntity : public SceneEntity {
public:
    GameSprite* sprite = nullptr;  // owned
    std::vector<b2Body*> links;    // owned, in chain order
    b2World* world = nullptr;      // not owned
    float linkLength = 1.2f;
    float dotSize = 0.6f;
    float dotSpacing = 0.3f;
    float extraLength = 0.4f;

    MagicPenChainEntity(GameSprite* dot, std::vector<b2Body*> chain, b2World* holder)
        : sprite(dot), links(std::move(chain)), world(holder)
    {
    }
    ~MagicPenChainEntity() override;
    MagicPenChainEntity(const MagicPenChainEntity&) = delete;
    MagicPenChainEntity& operator=(const MagicPenChainEntity&) = delete;
    void Draw(GameGraphic* graphic) override;

    // The drawn pieces: one polyline per unbroken run of links.
    std::vector<std::vector<b2Vec2>> Pieces() const;
};
