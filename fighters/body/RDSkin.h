#pragma once

#include "app/graphics/GameColor.h"
#include "app/graphics/GameCustomImage.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class AttackEffect;
class GameGraphic;
class GameSprite;
class RDBone;
class RDClothes;

// The fighter as its skin sees it.
class RDSkinDelegate {
public:
    virtual ~RDSkinDelegate() = default;

    // The body to draw.
    virtual RDBone* GetBone() = 0;
    // Frame units of dying left (the death tremble grows as it runs out).
    virtual float GetDyingTime() = 0;
};

// A fighter's look: a stickman of bars between its joints, joint points, hand and foot
// pictures and a layered head, with clothes drawn over it and an after-image trail of its
// strikes. Can also draw the head alone as an avatar, and the whole figure translucent
// through an off-screen canvas.
class RDSkin {
public:
    RDSkinDelegate* delegate = nullptr;  // the fighter; not owned
    GameColor bodyColor{0.0f, 0.0f, 0.0f, 1.0f};
    GameColor eyeColor;
    GameColor faceColor;
    std::unique_ptr<GameSprite> headSprite;
    std::unique_ptr<GameSprite> faceSprite;  // frame 0 alive, 1 dead
    std::unique_ptr<GameSprite> skinSprite;  // the look's head picture
    bool customSkin = false;                 // skinSprite replaces the whole head
    std::unique_ptr<GameSprite> leftHandSprite;
    std::unique_ptr<GameSprite> rightHandSprite;
    std::unique_ptr<GameSprite> leftFootSprite;
    std::unique_ptr<GameSprite> rightFootSprite;
    std::unique_ptr<GameSprite> barSprite;
    std::unique_ptr<GameSprite> pointSprite;
    std::unique_ptr<RDClothes> clothes;
    bool plainHead = false;        // the clothes do not draw the head
    std::unique_ptr<AttackEffect> trail;
    float lookTimer = 0.0f;
    b2Vec2 shakeOffset{0.0f, 0.0f};
    float alpha = 1.0f;
    std::unique_ptr<GameCustomImage> canvas;  // back to the pool with the skin

    // Stock colours and pictures, plain clothes, an empty trail.
    RDSkin();
    // The canvas goes back to the pool.
    ~RDSkin();
    RDSkin(const RDSkin&) = delete;
    RDSkin& operator=(const RDSkin&) = delete;

    // Takes `sprite` as the head picture, facing as the face does; the old one is deleted.
    void SetFace(std::unique_ptr<GameSprite> sprite, bool custom);
    // Takes another skin's colours, head picture (frames shared) and a clone of its clothes;
    // the trail starts empty.
    void Copy(RDSkin* other);
    // A spare 150 x 150 canvas from the pool shared by all skins, or a new one. The caller
    // hands it to a skin, which returns it to the pool when deleted.
    static std::unique_ptr<GameCustomImage> GetCanvas();
    // How many spare canvases the pool holds.
    static size_t CanvasPoolSize();
    // Frees every spare canvas (end of the run).
    static void ClearCanvasPool();

    // The fighter's look for this frame: stickman (translucent through the canvas when
    // alpha < 0.99999 and a canvas is set), then the trail.
    void Draw(GameGraphic* graphic);
    // The stickman itself in the current colour.
    void DrawSkin(GameGraphic* graphic);
    // Feeds the trail while the fighter strikes, and draws it.
    void DrawAttackEffect(GameGraphic* graphic);
    // The head alone, `size` wide at `position`, optionally upright.
    void DrawAvartar(GameGraphic* graphic, float size, b2Vec2 const& position, bool upright);

private:
    void SetFlip(int flip);
    void Limb(GameGraphic* graphic, b2Vec2 a, b2Vec2 b, bool covered);
    void Point(GameGraphic* graphic, b2Vec2 at);
    void Head(GameGraphic* graphic);
};
