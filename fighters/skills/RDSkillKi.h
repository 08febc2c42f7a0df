#pragma once

#include "fighters/body/RDSkill.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

class GameSoundManager;
class GameSprite;

// The ki skill: flames of ki rise about the fighter and every strike of its body is
// stronger (the body's ki flag), unless it was made without the boost.
class RDSkillKi : public RDSkill {
public:
    // One rising ki flame.
    struct Particle {
        float alpha = 0.0f;
        float step = 0.0f;            // alpha change rate; negative once it is fading
        b2Vec2 position{0.0f, 0.0f};
        b2Vec2 velocity{0.0f, 0.0f};
        b2Vec2 scale{1.0f, 1.0f};
        bool flip = false;
        b2Vec2 anchor{0.0f, 0.0f};    // the fighter's centre when last updated
        float brightness = 1.0f;
    };

    GameSoundManager* soundManager = nullptr;  // not owned
    SoundText* soundText = nullptr;            // not owned
    std::unique_ptr<GameSprite> sprite;        // "ki_aura"
    bool active = false;
    float colour[3] = {0.8f, 0.8f, 0.2f};
    float intensity = 0.0f;
    std::vector<Particle> particles;
    float spawnTimer = 0.0f;
    bool noBoost = false;  // starting the skill leaves the ki flag alone

    explicit RDSkillKi(bool withoutBoost = false);
    // Clears the body's ki flag when still on.
    ~RDSkillKi() override;

    void SetGameSoundText(SoundText* words) override;
    bool IsActive() override;
    // On, with the ki flag unless made without the boost.
    void StartSkill() override;
    // Off; the ki flag is cleared even without the boost.
    void StopSkill() override;
    // Nothing: the ki flames live in Draw.
    void Update(GameContext* context) override;
    // The ki flames while on or fading.
    void Draw(GameGraphic* graphic) override;
    // Spawns, grows and fades the flames about the fighter's body.
    void AuraUpdate();
};
