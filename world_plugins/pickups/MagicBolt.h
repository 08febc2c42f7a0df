#pragma once

#include "app/graphics/GameColor.h"
#include "world_plugins/pickups/MagicAura.h"

#include <box2d/b2_math.h>
#include <memory>

class GameGraphic;
class GameSprite;
class Ragdoll;

// Who hears of a bolt reaching its target.
class MagicBoltDelegate {
public:
    virtual ~MagicBoltDelegate() = default;
    // Once per bolt, at the strike.
    virtual void DidStruckTarget(Ragdoll* target, int kind) = 0;
};

// A gift from the sky: an aura gathers on the target's chest, then a lightning bolt falls
// from the source height straight above the target, following it sideways, and strikes;
// a widening beam and the bolt fade out over 50 frame units. Plain frames throughout.
class MagicBolt {
public:
    static constexpr float kFallSpeed = 5.0f;  // world units per frame unit

    // Not yet started; `boltDelegate` (not owned) hears of the strike.
    explicit MagicBolt(MagicBoltDelegate* boltDelegate);
    ~MagicBolt();
    MagicBolt(const MagicBolt&) = delete;
    MagicBolt& operator=(const MagicBolt&) = delete;

    // Starts a bolt of `kind` in `colour` for `target` (not owned) at `source`'s height, with
    // the sounds "magic" and "thunder".
    void Struck(Ragdoll* target, b2Vec2 const& source, GameColor const& colour, int kind);
    // One frame: gathering, then falling and fading; nothing once inactive.
    void Update();
    // New bends for the bolt between its start and its head.
    void UpdateLightningPoint();
    // The aura while it gathers, else the beam and the bolt; in the modes' pre-layer pass.
    void PreDraw(GameGraphic* graphic);
    // The vertical band over the target, more opaque as the head comes down.
    void DrawMagicBeam(GameGraphic* graphic);
    // The bolt in four jittered pieces, and its glow at the head.
    void DrawMagicLighting(GameGraphic* graphic);
    // How far down the head has come, 0 at the source height to 1 at the target's chest.
    float BeamRatio() const;

    MagicBoltDelegate* delegate = nullptr;  // not owned
    Ragdoll* target = nullptr;              // not owned
    std::unique_ptr<GameSprite> lightning;
    std::unique_ptr<GameSprite> particle;
    std::unique_ptr<GameSprite> beam;
    b2Vec2 start{0.0f, 0.0f};
    b2Vec2 head{0.0f, 0.0f};                // the bolt's lower end
    b2Vec2 drawStart{0.0f, 0.0f};
    b2Vec2 bends[3] = {};
    MagicAura aura;
    GameColor colour{1.0f, 1.0f, 1.0f, 1.0f};
    int bendTimer = -1;
    bool struck = false;
    float fade = 1.0f;
    float fallSpeed = kFallSpeed;
    int kind = 0;                           // 0 life, 1 level
    bool active = false;
};
