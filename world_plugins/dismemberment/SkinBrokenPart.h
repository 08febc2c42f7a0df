#pragma once

#include "app/graphics/GameColor.h"
#include "fighters/body/BodyTypeEnum.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class CoverClothes;
class GameGraphic;
class GameSprite;
class Ragdoll;
class b2Body;
class b2World;

// A severed piece of a fighter: a chain of circle bodies at the joint points of the parts cut
// off, with the hand or foot block at its end, that meets nothing but the map's ground. It
// lives 120 frame units at the game speed and trembles in its last 20; its owner then
// replaces it by a cloud.
class SkinBrokenPart {
public:
    virtual ~SkinBrokenPart() = default;

    virtual bool IsActive() = 0;
    // The mean position of the circle bodies.
    virtual b2Vec2 GetPosition() = 0;
    // The copy of the pivot, where the stump bleeds.
    virtual b2Body* GetBleedingBody() = 0;
    virtual void Update() = 0;
    virtual void Draw(GameGraphic* graphic) = 0;
    // Throws the piece and sets it spinning, in a random sense.
    virtual void ApplyLinearImpulse(b2Vec2 impulse) = 0;
};

// The bodies, life and end block both kinds of piece share. The cut list has two or three
// entries (the pivot, then the parts cut off outward); the caller checks it.
class SkinBrokenPiece : public SkinBrokenPart {
public:
    ~SkinBrokenPiece() override;
    SkinBrokenPiece(const SkinBrokenPiece&) = delete;
    SkinBrokenPiece& operator=(const SkinBrokenPiece&) = delete;

    bool IsActive() override { return active; }
    b2Vec2 GetPosition() override;
    b2Body* GetBleedingBody() override { return bodies.empty() ? nullptr : bodies.front(); }
    void Update() override;
    // While active: the end block's picture, then the limbs, in the piece's colour and
    // trembling in its last frames.
    void Draw(GameGraphic* graphic) override;
    void ApplyLinearImpulse(b2Vec2 impulse) override;

    b2World* world = nullptr;     // the victim's; the piece's bodies live in it
    std::vector<b2Body*> bodies;  // one circle per list entry; owned
    b2Body* endBody = nullptr;    // owned; null when the piece ends before the hand or foot
    BodyTypeEnum endPart = BODY_NONE;
    std::unique_ptr<GameSprite> endSprite;
    GameColor colour;
    float life = 120.0f;  // frame units
    bool active = true;

protected:
    // Builds the circles and the end block from the victim's parts; `endModel` is the sprite
    // whose frames the end block shows (may be null).
    SkinBrokenPiece(Ragdoll* victim, std::vector<BodyTypeEnum> const& list, BodyTypeEnum end,
                    GameSprite* endModel);
    // The limbs between the circles, every position shifted by `offset`.
    virtual void DrawLimbs(GameGraphic* graphic, b2Vec2 offset) = 0;

private:
    b2Vec2 Tremble() const;
    void DrawEnd(GameGraphic* graphic, b2Vec2 offset);
};

// A piece of a fighter in cover clothes, drawn with the clothes' limb pictures.
class MeshSkinBrokenPart : public SkinBrokenPiece {
public:
    struct ClothesPart {
        b2Body* inner = nullptr;  // toward the pivot
        b2Body* outer = nullptr;
        std::unique_ptr<GameSprite> sprite;
        float overhang = 0.0f;         // world units the picture reaches past its joints
        int kind = 0;                  // 0-3: how the picture lies along the segment
    };

    MeshSkinBrokenPart(Ragdoll* victim, std::vector<BodyTypeEnum> const& list, BodyTypeEnum end);
    ~MeshSkinBrokenPart() override;

    // A new sprite sharing the frames of the clothes' limb picture that ends at `part`
    // (4-11), or null.
    static std::unique_ptr<GameSprite> GetClothesSprite(CoverClothes* clothes, BodyTypeEnum part);

    std::vector<ClothesPart> parts;

protected:
    void DrawLimbs(GameGraphic* graphic, b2Vec2 offset) override;
};

// A piece of a plain stickman: bars between the circles and a point at each.
class StickSkinBrokenPart : public SkinBrokenPiece {
public:
    StickSkinBrokenPart(Ragdoll* victim, std::vector<BodyTypeEnum> const& list, BodyTypeEnum end);
    ~StickSkinBrokenPart() override;

    std::unique_ptr<GameSprite> barSprite;
    std::unique_ptr<GameSprite> pointSprite;

protected:
    void DrawLimbs(GameGraphic* graphic, b2Vec2 offset) override;
};
