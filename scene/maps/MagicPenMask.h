#pragma once

#include "scene/maps/MaskEntity.h"

#include <vector>

// The mask of a magic-pen line (type 22): the record's points, scaled to the record's size
// and turned by its angle about the points' own origin, which lands on `position`.
class MagicPenMask : public MaskEntity {
public:
    std::vector<b2Vec2> sourcePoints;  // as read
    std::vector<b2Vec2> points;        // scaled and turned, relative to position
    b2Vec2 baseSize{0.0f, 0.0f};       // bounding box of sourcePoints
    b2Vec2 lineSize{0.0f, 0.0f};       // wanted width and height
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    float dotSize = 0.6f;
    float dotSpacing = 0.3f;
    float extraLength = 0.4f;  // overlap of the pieces of a pen body or chain

    using MaskEntity::MaskEntity;

    // Takes the record's points: both point lists and both sizes from their bounding box.
    void SetPoints(const std::vector<b2Vec2>& source);

    SceneEntity* Clone() override;
    void Draw(GameGraphic* graphic) override;
    b2Vec2 GetPosition() override { return position; }
    float GetAngle() override { return angle; }
    float GetWidth() override { return lineSize.x; }
    float GetHeight() override { return lineSize.y; }
    float GetArea() override { return dotSize * dotSize; }
    void SetPosition(b2Vec2 p) override { position = p; }
    void SetAngle(float a) override;
    void SetWidth(float width) override;
    void SetHeight(float height) override;
    void AddRangeToWidth(float delta) override;
    void AddRangeToHeight(float delta) override;
    void AddRangeToAngle(float delta) override;
    bool CheckPoint(b2Vec2 p) override;
    SceneEntity* GenerateSimpleEntity(PhysicWorld* world) override;

    // Draws `sprite` as dots `spacing` apart along the polyline, the first on the first
    // point; at most kMaxDots dots.
    static void DrawDottedLine(GameGraphic* graphic, GameSprite* sprite, const std::vector<b2Vec2>& line,
                               float dotSize, float spacing);
    static constexpr int kMaxDots = 20000;

protected:
    void CopyInto(MagicPenMask* copy) const;

private:
    void RecomputePoints();
};

// A magic-pen plank (type 23): a rigid dynamic body along the line.
class MagicPenBodyMask : public MagicPenMask {
public:
    int groupIndex = 0;
    bool isSolid = false;

    using MagicPenMask::MagicPenMask;
    SceneEntity* Clone() override;
    void UpdateExtraInfo() override { isSolid = !isSolid; }
    SceneEntity* GenerateSimpleEntity(PhysicWorld* world) override;
};

// A magic-pen chain (type 24): links along the line whose joints break when pulled apart.
class MagicPenChainMask : public MagicPenMask {
public:
    float linkLength = 1.2f;
    bool isSolid = false;

    using MagicPenMask::MagicPenMask;
    SceneEntity* Clone() override;
    void UpdateExtraInfo() override { isSolid = !isSolid; }
    SceneEntity* GenerateSimpleEntity(PhysicWorld* world) override;
};
