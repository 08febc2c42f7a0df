#pragma once

#include "app/graphics/GameColor.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;

// One snapshot of an after-image trail.
struct AttackEffectPart {
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 size{0.0f, 0.0f};
    GameSprite* source = nullptr;  // the sprite fed, to notice a change; not owned
    std::unique_ptr<GameSprite> copy;  // shares the fed sprite's frames
    GameColor color;               // tint; its alpha fades
    float time = 0.0f;             // trail time in seconds when taken
};

// An after-image trail: records at most one snapshot of the fed sprite per 1/60 s of game
// time and draws every snapshot tinted, translucent and slowly growing until it has faded.
// Owners feed it once a frame while it should grow and draw it every frame.
class AttackEffect {
public:
    std::vector<AttackEffectPart> parts;  // oldest first
    AttackEffectPart pending;             // this frame's snapshot
    float totalTime = 0.0f;               // seconds
    float sinceLast = 0.0f;               // seconds since the last recorded snapshot
    bool active = false;                  // fed since the last Draw
    bool restart = false;                 // the next recording starts a new stretch

    // Empty; the pending colour is opaque white.
    AttackEffect();
    ~AttackEffect();
    AttackEffect(const AttackEffect&) = delete;
    AttackEffect& operator=(const AttackEffect&) = delete;

    // Feeds this frame's snapshot of `sprite` (copied now) tinted `color`.
    void Add(GameSprite* sprite, GameColor color);
    // Records the pending snapshot when due, draws every snapshot and fades them.
    void Draw(GameGraphic* graphic);
    // Decides whether the pending snapshot is recorded this frame.
    void SyncDisplay();
};
