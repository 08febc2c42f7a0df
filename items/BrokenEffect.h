#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;
class PhysicWorld;

// Shatters one convex polygon body into flying fragments that carry its picture: three cuts
// through a point, found by ray casts, split the body and the fragments again; each fragment
// becomes a body of its own, thrown outward with a random speed and spin, and is drawn as
// the part of the picture it covers or as a small whole copy of one of `pieceSprites`.
// The effect owns the fragments' bodies and pictures; its owner breaks it once, draws it
// every frame under a fading colour and deletes it when done.
class BrokenEffect : public b2RayCastCallback {
public:
    // One fragment shown.
    struct StructBreakBody {
        // Takes the body and copies its polygon (first fixture) and signed area.
        explicit StructBreakBody(b2Body* piece);
        b2Body* body = nullptr;              // owned by the effect
        GameSprite* pieceSprite = nullptr;   // one of pieceSprites, or null
        std::vector<b2Vec2> vertices;        // body frame
        float area = 0.0f;
        float alpha = 1.0f;
        b2Vec2 boxCentre{0.0f, 0.0f};        // of the picture drawn for it, body frame
        b2Vec2 boxSize{0.0f, 0.0f};
        float boxAngle = 0.0f;
    };
    // One result of a split.
    struct StructSplitBodyInfo {
        // Takes the body and copies its polygon and signed area.
        explicit StructSplitBodyInfo(b2Body* piece);
        b2Body* body = nullptr;
        float area = 0.0f;
        std::vector<b2Vec2> vertices;
    };
    // A fragment of a break in progress, a candidate for the next cut.
    struct StructSplitData {
        b2Body* body = nullptr;
        float area = 0.0f;
        std::vector<b2Vec2> vertices;
        b2Vec2 entryPoint{0.0f, 0.0f};  // where the current cut line entered it (world)
        bool entered = false;
    };

    std::unique_ptr<GameSprite> sprite;  // the picture of the whole body
    PhysicWorld* world = nullptr;  // not owned
    std::vector<StructBreakBody> pieces;
    std::vector<StructSplitData> pending;
    std::vector<b2Body*> toDestroy;
    b2Filter filter;               // every fragment gets the filter of the first body
    float minArea = 0.1f;          // smaller fragments are not made
    std::vector<std::unique_ptr<GameSprite>> pieceSprites;  // appended by the owner after construction

    // Takes `picture` and `body` (owned from now on: split and destroyed, or kept as a
    // fragment) in `physics`. The body's first fixture must be a polygon.
    BrokenEffect(std::unique_ptr<GameSprite> picture, b2Body* body, PhysicWorld* physics);
    // Deletes the pictures and destroys every fragment's body.
    ~BrokenEffect() override;
    BrokenEffect(const BrokenEffect&) = delete;
    BrokenEffect& operator=(const BrokenEffect&) = delete;

    // Shatters the first fragment around `point` (world) and throws the fragments.
    void BreakBody(b2Vec2 point);
    // The three cuts through `point` of `body`; afterwards `pending` holds the fragments.
    void BreakBody(b2Body* body, b2Vec2 point);
    // The ray-cast callback: records where a cut enters a pending fragment and splits it
    // where the reverse cast leaves it. Always 1, so every fixture on the line is reported.
    float ReportFixture(b2Fixture* fixture, b2Vec2 const& point, b2Vec2 const& normal, float fraction) override;
    // One straight cut of `body` from `from` to `to` (world): both sides as new bodies, or
    // nothing when the cut does not divide it.
    std::vector<StructSplitBodyInfo> SplitBody(b2Body* body, b2Vec2 from, b2Vec2 to);
    // Bodies for one side of a cut (points in the old body's frame, counter-clockwise), at
    // the old body's place; eight or more points make two bodies split along a diagonal.
    // Parts too small or not a valid polygon are dropped.
    std::vector<StructSplitBodyInfo> CreateSliceBody(std::vector<b2Vec2> const& vertices, b2Vec2 position, float angle);
    // Every fragment in the current colour times its alpha.
    void Draw(GameGraphic* graphic);

    // The polygon of the body's first fixture, or nothing when it is not a polygon.
    static std::vector<b2Vec2> PolygonOf(b2Body* body);
    // Signed area, positive counter-clockwise.
    static float AreaOf(std::vector<b2Vec2> const& vertices);
};
