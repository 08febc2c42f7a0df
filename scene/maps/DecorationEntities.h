#pragma once

#include "scene/maps/SceneEntity.h"

#include <box2d/b2_math.h>

class GameSprite;

// The animated decorations of a map layer. They move only their own picture, in frame units
// scaled by the frame factor and the world speed, so slow motion slows them too. Rain and
// snow fill the game camera's view wherever it is, so they belong on a layer of the physics
// layer's size. Each owns its picture.

// A picture that one decoration owns and draws.
class DecorationEntity : public SceneEntity {
public:
    explicit DecorationEntity(GameSprite* picture) : sprite(picture) {}
    ~DecorationEntity() override;
    DecorationEntity(const DecorationEntity&) = delete;
    DecorationEntity& operator=(const DecorationEntity&) = delete;
    void Draw(GameGraphic* graphic) override;

    GameSprite* sprite = nullptr;  // owned

protected:
    // Frame units this update advances: frame factor x world speed.
    static float Step();
    // The game camera's centre and zoom now ((0, 0) and 1 without a context).
    static b2Vec2 CameraCentre();
    static float CameraZoom();
    // Half the view at the camera's zoom.
    static b2Vec2 HalfView();
};

// Up to 15 streaks falling across the view at the picture's angle.
class RainEntity : public DecorationEntity {
public:
    static constexpr int kDrops = 15;
    struct Drop {
        b2Vec2 position{0.0f, 0.0f};
        float angle = 0.0f;
        b2Vec2 velocity{0.0f, 0.0f};
        float length = 0.0f;
    };

    explicit RainEntity(GameSprite* picture);
    void Update() override;
    void Draw(GameGraphic* graphic) override;

    Drop drops[kDrops];
    float rainAngle = 0.0f;
    b2Vec2 halfView{0.0f, 0.0f};
    int dropCount = 0;
    float spawnTimer = 0.0f;

private:
    void Spawn(Drop& drop, b2Vec2 centre);
    b2Vec2 baseSize{0.0f, 0.0f};  // the picture's size as placed: drawing stretches its height
};

// Nine flakes drifting down across the view.
class SnowEntity : public DecorationEntity {
public:
    static constexpr int kFlakes = 9;
    struct Flake {
        b2Vec2 position{0.0f, 0.0f};
        float swayTimer = 0.0f;
        float angle = 0.0f;
        float spin = 0.0f;
        b2Vec2 velocity{0.0f, 0.0f};
        float sway = 0.0f;
    };

    explicit SnowEntity(GameSprite* picture);
    void Update() override;
    void Draw(GameGraphic* graphic) override;

    Flake flakes[kFlakes];
    b2Vec2 halfView{0.0f, 0.0f};
};

// One falling leaf of a FallingLeafEntity.
struct StructLeaf {
    bool active = false;
    int turnTimer = 0;  // updates, not frame units
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 velocity{0.0f, 0.0f};
    float drift = 0.0f;
    float angle = 0.0f;
    float spin = 0.0f;
    float opacity = 0.0f;
    float fade = 0.0f;
    float size = 0.0f;
};

// Three leaves that fade in along a line, tumble down and fade out.
class FallingLeafEntity : public DecorationEntity {
public:
    static constexpr int kLeaves = 3;

    explicit FallingLeafEntity(GameSprite* picture);
    void Update() override;
    void Draw(GameGraphic* graphic) override;

    StructLeaf leaves[kLeaves];
    b2Vec2 lineDirection{1.0f, 0.0f};
    float halfLength = 0.0f;
    b2Vec2 lineCentre{0.0f, 0.0f};
    float maxSize = 0.0f;
    float spawnTimer = -1.0f;

private:
    void Activate(StructLeaf& leaf);
};

// A cloud drifting left that loops across the layer's width.
class CloudEntity : public DecorationEntity {
public:
    CloudEntity(GameSprite* picture, float halfWidth) : DecorationEntity(picture), halfLayerWidth(halfWidth) {}
    void Update() override;
    void Draw(GameGraphic* graphic) override;

    float speed = -0.03f;  // units per frame unit
    float halfLayerWidth = 0.0f;
};

// A sun that turns slowly and pulses in size.
class SunEntity : public DecorationEntity {
public:
    explicit SunEntity(GameSprite* picture) : DecorationEntity(picture) {}
    void Update() override;

    int direction = 1;
    float timer = 0.0f;
    float period = 60.0f;
};

// A tuft that sways about its pivot while stretching one way and squashing the other.
class GrassEntity : public DecorationEntity {
public:
    // `offset` is the pivot as a fraction of the picture's size.
    GrassEntity(GameSprite* picture, b2Vec2 offset);
    void Update() override;

    double phase = 0.0;
    float baseAngle = 0.0f;
    float swaySpeed = 0.0f;
    b2Vec2 scale{1.0f, 1.0f};
    b2Vec2 maxScale{1.0f, 1.0f};
    b2Vec2 minScale{1.0f, 1.0f};
    b2Vec2 growth{0.0f, 0.0f};

private:
    b2Vec2 imageSize{1.0f, 1.0f};
};
